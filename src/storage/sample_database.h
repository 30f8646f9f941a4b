#pragma once

// Whole notes database images built through the container and the record codec:
// a small demo for first runs and tests, and a deterministic generator of large,
// realistic databases for benchmarks.

#include "storage/note_record.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace brenmoor {

// One note of a database to build, in depth-first order.
struct SampleNote {
    NoteRecord note; // title, text ("\r\n" breaks), flags, category, picture fields
    int depth = 0;
    bool expanded = false;
};

// The template's header and application information with the notes as records.
// Returns a null QByteArray when the notes are not in a valid depth-first order
// (first depth 0, each depth at most one more than the previous, none above 19)
// or there are more than the container can count.
QByteArray BuildDatabase(const std::vector<SampleNote>& notes);

// A small tree showing every kind of note: nested branches, all three categories,
// private and read-only notes, expanded and collapsed branches, a 160 x 125 picture.
QByteArray DemoDatabase();

// The outline of a generated database.
enum class OutlineShape {
    Mixed, // a random outline, one of its branches down to the deepest level
    Flat,  // every note at the top level
    Deep,  // branches of 20 notes, each a sub-note of the one before, down to depth 19
};

// notes notes drawn from seed (the same arguments give the same bytes): depths up to
// 19, titles and bodies of 20 to 2,000 characters, about 3% 160 x 125 pictures,
// categories 0 to 2, some private, read-only and expanded notes.
QByteArray GenerateDatabase(int notes, quint32 seed, OutlineShape shape = OutlineShape::Mixed);

// Unpacked picture rows (ceil(width / 8) bytes each, record polarity) in the packed
// run-length form a picture record stores.
QByteArray PackSampleRows(const QByteArray& rows);

} // namespace brenmoor
