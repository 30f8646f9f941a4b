#pragma once

// While private notes are hidden, a note that is not private but lies below a private
// note is shown under its nearest ancestor that stayed visible; its parentId still
// names its own parent. When the hidden branches are back, such notes have to return
// below that parent, or showing (and saving) would change the outline.

#include <vector>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;

// Inside a bulk update of tree: every note that is not private and hangs below
// another note than the private note its parentId names goes back below that note,
// with its branch and expanded states. The notes that received children are added to
// parents, for the caller to order by siblingOrder once.
void ReturnLiftedNotes(NoteTree& tree, const NoteStore& store, std::vector<TreeItem*>& parents);

} // namespace brenmoor
