#pragma once

// Builds the outline of the notes an export range takes (exchange/export_range.h:
// the selected note or the top-level notes, with or without sub-notes, private notes
// only when the range takes them). The outline keeps the tree's nesting: a private
// note that is left out does not take its sub-notes with it; they stand in its place
// among its siblings.

#include "exchange/export_range.h"
#include "exchange/outline_model.h"

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;

// The outline of range from start (see RangeStartItem); empty without a start.
Outline BuildOutline(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                     const ExportRange& range);

} // namespace brenmoor
