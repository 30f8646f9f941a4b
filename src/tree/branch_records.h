#pragma once

// Small helpers of the branch operations: reaching an item's NoteRecord through the
// store its tree is bound to, and the item images a note gets.

#include "storage/note_store.h"
#include "tree/note_tree.h"

namespace brenmoor::branch {

// A copy of the item's record (a default record without a store or item).
inline NoteRecord recordOf(const NoteTree& tree, const TreeItem* item)
{
    if (!item || !tree.store())
        return NoteRecord();
    return tree.store()->get(item->data());
}

// Images 0/1 for a text note, 2/3 for a picture note.
inline int imageFor(const NoteRecord& record)
{
    return record.isPicture == 1 ? 2 : 0;
}
inline int selectedImageFor(const NoteRecord& record)
{
    return imageFor(record) + 1;
}

// The top-level item above item (item itself at the top level).
inline TreeItem* topLevelAncestor(TreeItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

} // namespace brenmoor::branch
