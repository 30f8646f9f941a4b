#pragma once

// Fits an imported outline to what a note can hold, as the text import does
// (SplitImportText): a note takes at most kImportPartSize bytes, title included, so a
// longer body is split into parts, each a note of its own following the one before
// it, titled with " - Part k of n". The first part keeps the note's sub-notes. A title
// so long that it would leave less than half a note for the text is cut there and the
// rest of it begins the body.

#include "exchange/outline_model.h"
#include "exchange/text_import.h"

namespace brenmoor {

inline constexpr int kImportMaxTitle = kImportPartSize / 2;

struct SplitCounts {
    int splitNotes = 0; // notes whose body was split into parts
    int cutTitles = 0;  // titles whose rest moved into the body
};

SplitCounts SplitLongNotes(Outline& outline);

} // namespace brenmoor
