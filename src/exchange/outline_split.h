#pragma once

// Fits an imported outline to what a note can hold, as the text import does: a note
// takes at most 27,648 bytes, title included, so a longer body is split into parts,
// each a note of its own following the one before it, cut after the last line feed
// in a part's final 255 bytes when there is one. The parts' titles end with
// " - Part k of n"; the first part keeps the note's sub-notes. A title so long that
// it would leave less than half a note for the text (over 13,824 bytes) is cut there
// and the rest of it begins the body.

#include "exchange/outline_model.h"

namespace brenmoor {

inline constexpr int kImportPartSize = 27648;
inline constexpr int kImportLineFeedWindow = 255;
inline constexpr int kImportMaxTitle = kImportPartSize / 2;

struct SplitCounts {
    int splitNotes = 0; // notes whose body was split into parts
    int cutTitles = 0;  // titles whose rest moved into the body
};

SplitCounts SplitLongNotes(Outline& outline);

// The lengths of the parts body is split into under title (one part when it fits).
// Exposed for tests.
std::vector<qsizetype> SplitPartLengths(const QByteArray& title, const QByteArray& body);

} // namespace brenmoor
