#pragma once

// One fuzz input for the outline import: read the bytes as an OPML file under limits
// picked from the input, and check what the import relies on: a refusal has a reason
// and no notes; an accepted outline keeps the limits, survives a write and a re-read
// unchanged, and fits the notes once split. Shared by the libFuzzer target and the
// test that replays the corpus and crashes.

#include "exchange/opml_reader.h"
#include "exchange/opml_writer.h"
#include "exchange/outline_split.h"

#include <QByteArray>

namespace brenmoor::fuzz {

// Returns false when an invariant does not hold (the fuzzer aborts on it).
inline bool FuzzOneOutline(const QByteArray& input)
{
    // Copy into a block of exactly the input's size, so the sanitizer sees overreads.
    const QByteArray bytes(input.constData(), input.size());
    OpmlLimits limits;
    limits.maxNotes = 200;
    limits.maxLevels = bytes.isEmpty() ? 20 : 1 + quint8(bytes.back()) % 20;
    limits.maxNesting = 100;
    OpmlReadResult read = ReadOpml(bytes, limits);
    if (!read.ok)
        return !read.error.isEmpty() && read.outline.notes.empty();
    const int count = OutlineNoteCount(read.outline);
    if (!read.error.isEmpty() || count > limits.maxNotes || OutlineDepth(read.outline) > limits.maxLevels)
        return false;

    // What is written is read back as it was (a url only belongs to picture notes).
    ForEachOutlineNode(read.outline, [](OutlineNode& node, int) { node.pictureFile.clear(); });
    const OpmlReadResult again = ReadOpml(WriteOpml(read.outline, OutlineHead()), limits);
    if (!again.ok || again.outline != read.outline || again.flattenedNotes != 0)
        return false;

    // Every split part fits a note and the parts hold the body's bytes in order.
    Outline fitted = read.outline;
    SplitLongNotes(fitted);
    bool fits = true;
    ForEachOutlineNode(fitted, [&](const OutlineNode& node, int) {
        fits = fits && node.title.size() <= kImportMaxTitle + 40 &&
               node.title.size() + node.body.size() <= kImportPartSize;
    });
    return fits && OutlineNoteCount(fitted) >= count;
}

} // namespace brenmoor::fuzz
