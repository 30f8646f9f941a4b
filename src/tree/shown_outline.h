#pragma once

// The outline as a refresh with every note shown (Display "ALL", private notes shown)
// would leave it, worked out from the visible tree, holdingTree and privateTree as
// they stand, without changing them. A save walks it instead of dealing every note
// out for the walk and back again, so the views see nothing of a save.
//
// It follows DisplayRefresh::RefreshTree step by step: holdingTree's top level, then
// the visible tree's; each hidden private branch, in privateTree's order, last below
// the note its parentId names when that note is there already (else at the top
// level); then, when a branch came back, every note shown in place of a hidden private
// parent back below that parent; each parent that received notes and the top level
// ordered by sibling order (stably) and renumbered.

#include "storage/stored_notes.h"

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace brenmoor {

class NotesDocument;
class TreeItem;

struct ShownOutline {
    // Every note depth-first, with the depth and the expanded and visible bits a walk of
    // the visible tree would give after that refresh.
    std::vector<NoteToWrite> notes;
    // The sibling orders the refresh would renumber (a note's item in whichever of the
    // three trees holds it, and its new order). The file does not hold them, but later
    // refreshes order notes by them.
    std::vector<std::pair<const TreeItem*, qint32>> orders;
};

// Empty for a state this does not cover, which the caller refreshes for instead: an
// item whose data names no record, two items of one record or one note id.
std::optional<ShownOutline> PlanShownOutline(const NotesDocument& document);

// Sets the orders of outline.orders through the document, unrecorded (a refresh's
// renumbering is no step).
void AdoptShownOrders(NotesDocument& document, const ShownOutline& outline);

} // namespace brenmoor
