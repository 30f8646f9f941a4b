// Moving, ordering and finding notes inside one tree, and the flags and category
// that a branch carries with it.

#include "tree/tree_commands.h"

#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brenmoor {

namespace {

int compareOrders(qint32 a, qint32 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

void TreeCommands::RenumberChildren(NoteTree& tree, TreeItem* parent)
{
    // A note shown here while its own parent is a hidden private note (lifted) keeps
    // its order: it counts among that parent's children, where it goes back.
    const bool mainTree = tree.store() == &document_.mainStore();
    const qint32 parentId = parent && mainTree ? document_.recordOf(tree, parent).noteId : 0;
    // The records are read in place: a copy of each would also touch its title's and
    // text's bytes, cache misses all over memory when a refresh renumbers every note.
    static const NoteRecord unknown;
    const NoteStore* store = document_.storeOf(tree);
    const int count = tree.childCount(parent);
    for (int row = 0; row < count; ++row) {
        TreeItem* child = tree.childAt(parent, row);
        const qint32 index = child->data();
        const NoteRecord& record = store && index >= 0 && index < store->size() ? store->at(index) : unknown;
        if (mainTree && record.parentId != parentId)
            continue;
        // A refresh renumbers thousands of notes that mostly have their order already
        // (every one after a load): those need no change.
        const qint32 order = 16 * (row + 1);
        if (record.siblingOrder != order)
            document_.SetSiblingOrder(tree, child, order);
    }
}

TreeItem* TreeCommands::FindByNoteId(NoteTree& tree, qint32 noteId, TreeItem* start)
{
    const NoteStore* store = tree.store();
    if (!store)
        return nullptr;
    for (TreeItem* item = start ? start : tree.root(); item; item = tree.nextSibling(item)) {
        if (item->hasChildren())
            if (TreeItem* hit = FindByNoteId(tree, noteId, item->child(0)))
                return hit;
        const qint32 index = item->data();
        if (index >= 0 && index < store->size() && store->at(index).noteId == noteId)
            return item;
    }
    return nullptr;
}

int TreeCommands::CompareSiblingOrder(qint32 indexA, qint32 indexB) const
{
    return compareOrders(document_.mainStore().get(indexA).siblingOrder,
                         document_.mainStore().get(indexB).siblingOrder);
}

void TreeCommands::SortChildren(NoteTree& tree, TreeItem* parent)
{
    // The three main trees index the main store; the clipboard tree its own store,
    // whose records must be compared instead.
    const NoteStore* store = tree.store();
    if (!store || store == &document_.mainStore()) {
        tree.sortChildren(parent, [this](qint32 a, qint32 b) { return CompareSiblingOrder(a, b); });
        return;
    }
    tree.sortChildren(parent, [store](qint32 a, qint32 b) {
        return compareOrders(store->get(a).siblingOrder, store->get(b).siblingOrder);
    });
}

void TreeCommands::SetBranchCategory(NoteTree& tree, TreeItem* item, int slot)
{
    if (!item)
        return;
    document_.SetCategory(tree, item, slot);
    if (item->hasChildren())
        WalkBranch(tree, item->child(0), WalkAction::SetCategory, slot, false);
}

void TreeCommands::SetBranchPrivate(TreeItem* item, int value, int ask)
{
    if (!item)
        return;
    // The item may belong to any of the three main trees (they share the main store);
    // the walk has to run in the one that holds it.
    NoteTree& tree = document_.mainTreeHolding(item);
    TreeItem* firstChild = item->hasChildren() ? item->child(0) : nullptr;
    const int subNotes = firstChild ? WalkBranch(tree, firstChild, WalkAction::Count, 0, false).items : 0;

    if (value == 1) {
        document_.SetFlags(tree, item, 1, -1);
        if (subNotes > 0)
            WalkBranch(tree, firstChild, WalkAction::MarkPrivate, 0, false);
        return;
    }
    document_.SetFlags(tree, item, 0, -1);
    if (subNotes == 0)
        return;
    bool clearSubNotes = true;
    if (ask == 1) {
        const Ui::Answer answer = ui().message(
            QStringLiteral("Do you want to turn off the\nPrivate option in all sub-notes, too ?\n"),
            QStringLiteral("Change Private Status"), Ui::Icon::None, Ui::Buttons::YesNo);
        clearSubNotes = answer == Ui::Answer::Yes;
    }
    if (clearSubNotes)
        WalkBranch(tree, firstChild, WalkAction::ClearPrivate, 0, false);
}

void TreeCommands::PlaceItem(TreeItem* item, qint32 order)
{
    if (!item)
        return;
    document_.SetSiblingOrder(document_.visibleTree(), item, order);
    TreeItem* parent = item->parent();
    SortChildren(document_.visibleTree(), parent);
    RenumberChildren(document_.visibleTree(), parent);
}

int TreeCommands::BranchHeight(const NoteTree& /*tree*/, const TreeItem* item) const
{
    return NoteTree::height(item);
}

} // namespace brenmoor
