// The branch walk: one post-order traversal that every branch-wide change and
// count of the note tree goes through.

#include "tree/tree_commands.h"

#include "tree/branch_records.h"
#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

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

WalkCounts TreeCommands::WalkBranch(NoteTree& tree, TreeItem* first, WalkAction action, int value,
                                    bool single)
{
    WalkCounts counts;
    const NoteStore* store = tree.store();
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
        case WalkAction::Delete:
            // The children are gone already: this removes the note alone.
            document_.RemoveBranch(tree, item);
            break;
        case WalkAction::MarkPrivate:
        case WalkAction::ClearPrivate:
            document_.SetFlags(tree, item, action == WalkAction::MarkPrivate ? 1 : 0, -1);
            break;
        case WalkAction::SetCategory:
            document_.SetCategory(tree, item, value);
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
            const NoteStore* hiddenStore = document_.privateTree().store();
            TreeItem* hidden = document_.privateTree().root();
            while (hidden) {
                TreeItem* nextHidden = document_.privateTree().nextSibling(hidden);
                const bool hangsHere =
                    hiddenStore && branch::recordOf(document_.privateTree(), hidden).parentId == noteId;
                if (hangsHere) {
                    if (action == WalkAction::CountHiddenChildren)
                        ++counts.hidden;
                    else
                        WalkBranch(document_.privateTree(), hidden, WalkAction::Delete, 0, true);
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
