// The branch walk: one post-order traversal that every branch-wide change and
// count of the note tree goes through.

#include "app/workspace.h"
#include "tree/branch_records.h"

#include <algorithm>

namespace brenmoor {

namespace {

void addCounts(WalkCounts& total, const WalkCounts& part)
{
    total.items += part.items;
    total.readOnly += part.readOnly;
    total.privateCount += part.privateCount;
    total.hidden += part.hidden;
}

} // namespace

WalkCounts Workspace::WalkBranch(NoteTree& tree, TreeItem* first, WalkAction action, int value, bool single)
{
    WalkCounts counts;
    NoteStore* store = tree.store();
    TreeItem* item = first;
    while (item) {
        // Expanding and collapsing happen before the children are visited. A note
        // without sub-notes cannot be expanded (a tree control refuses it), so Expand
        // All leaves no expanded mark on the leaves it would save.
        if (action == WalkAction::Expand && item->hasChildren())
            tree.expand(item);
        else if (action == WalkAction::Collapse)
            tree.collapse(item);

        if (item->hasChildren())
            addCounts(counts, WalkBranch(tree, item->child(0), action, value, false));
        ++counts.items;

        // Taken now: the Delete action removes the item.
        TreeItem* next = single ? nullptr : tree.nextSibling(item);
        const qint32 index = item->data();

        switch (action) {
        case WalkAction::Expand:
        case WalkAction::Collapse:
        case WalkAction::Count:
            break;
        case WalkAction::Delete: {
            if (store) {
                NoteRecord record = store->get(index);
                record.inUse = 0;
                if (record.isPicture == 1)
                    record.releasePicture();
                store->set(index, record);
            }
            tree.deleteItem(item);
            // Only notes of the database count; the clipboard's store keeps no record count.
            if (store == &mainStore && currentDatabase)
                currentDatabase->entryCount = std::max(0, currentDatabase->entryCount - 1);
            break;
        }
        case WalkAction::MarkPrivate:
        case WalkAction::ClearPrivate:
        case WalkAction::SetCategory:
            if (store) {
                NoteRecord record = store->get(index);
                if (action == WalkAction::MarkPrivate)
                    record.isPrivate = 1;
                else if (action == WalkAction::ClearPrivate)
                    record.isPrivate = 0;
                else
                    record.category = value;
                store->set(index, record);
            }
            break;
        case WalkAction::CountFlags:
        case WalkAction::CountPrivate:
            if (store && index >= 0 && index < store->size()) {
                const NoteRecord& record = store->at(index);
                if (action == WalkAction::CountFlags && record.isReadOnly == 1)
                    ++counts.readOnly;
                if (record.isPrivate == 1)
                    ++counts.privateCount;
            }
            break;
        case WalkAction::CountHiddenChildren:
        case WalkAction::DeleteHiddenChildren: {
            const qint32 noteId = branch::recordOf(tree, item).noteId;
            NoteStore* hiddenStore = privateTree.store();
            TreeItem* hidden = privateTree.root();
            while (hidden) {
                TreeItem* nextHidden = privateTree.nextSibling(hidden);
                const bool hangsHere =
                    hiddenStore && branch::recordOf(privateTree, hidden).parentId == noteId;
                if (hangsHere) {
                    if (action == WalkAction::CountHiddenChildren)
                        ++counts.hidden;
                    else
                        WalkBranch(privateTree, hidden, WalkAction::Delete, 0, true);
                }
                hidden = nextHidden;
            }
            break;
        }
        }
        item = next;
    }
    return counts;
}

} // namespace brenmoor
