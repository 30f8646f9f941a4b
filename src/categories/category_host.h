#pragma once

// What the category editor asks of the window it edits for, beyond the category table
// and the document: the Display filter, the note pane's category choice and the change
// of a branch's category (the tree operation that sets it note by note through the
// document's category mutator).

namespace brenmoor {

class NoteTree;
class TreeItem;

class CategoryHost {
public:
    virtual ~CategoryHost() = default;

    // The Display combo's current entry; setting it does not refresh the trees.
    virtual int displayFilterIndex() const = 0;
    virtual void setDisplayFilterIndex(int index) = 0;
    // The refresh of the trees by the Display filter.
    virtual void RefreshTree() = 0;
    // Sets the category of the note of item and of every note below it in tree.
    virtual void SetBranchCategory(NoteTree& tree, TreeItem* item, int slot) = 0;
    // The entry of the item-category combo shown for the selected note.
    virtual void setCategoryChoice(int index) = 0;
};

} // namespace brenmoor
