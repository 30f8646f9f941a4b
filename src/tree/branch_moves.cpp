// Moving, ordering and finding notes inside one tree, and the flags and category
// that a branch carries with it.

#include "app/workspace.h"
#include "tree/branch_records.h"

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

TreeItem* Workspace::MoveBranch(NoteTree& tree, TreeItem* item, TreeItem* newParent)
{
    // Moving a branch into itself would never end; callers refuse such drops.
    if (!item || (newParent && NoteTree::isSelfOrAncestor(item, newParent)))
        return nullptr;
    const NoteRecord record = branch::recordOf(tree, item);
    TreeItem* moved = tree.insertItem(newParent, record.title, branch::imageFor(record),
                                      branch::selectedImageFor(record), item->data());
    if (!moved)
        return nullptr;
    // The tree refuses no insert (limits are checked before a move starts), so a
    // child move cannot fail; should it ever, the rest stays below the old item
    // rather than looping.
    while (TreeItem* child = tree.firstChild(item)) {
        if (!MoveBranch(tree, child, moved))
            break;
        tree.deleteItem(child);
    }
    return moved;
}

void Workspace::RenumberChildren(NoteTree& tree, TreeItem* parent)
{
    const int count = tree.childCount(parent);
    for (int row = 0; row < count; ++row) {
        TreeItem* child = tree.childAt(parent, row);
        NoteRecord record = branch::recordOf(tree, child);
        record.siblingOrder = 16 * (row + 1);
        branch::writeRecord(tree, child, record);
    }
}

TreeItem* Workspace::FindByNoteId(NoteTree& tree, qint32 noteId, TreeItem* start)
{
    NoteStore* store = tree.store();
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

int Workspace::CompareSiblingOrder(qint32 indexA, qint32 indexB) const
{
    return compareOrders(mainStore.get(indexA).siblingOrder, mainStore.get(indexB).siblingOrder);
}

void Workspace::SortChildren(NoteTree& tree, TreeItem* parent)
{
    // The three main trees index the main store; the clipboard tree its own store,
    // whose records must be compared instead.
    NoteStore* store = tree.store();
    if (!store || store == &mainStore) {
        tree.sortChildren(parent, [this](qint32 a, qint32 b) { return CompareSiblingOrder(a, b); });
        return;
    }
    tree.sortChildren(parent, [store](qint32 a, qint32 b) {
        return compareOrders(store->get(a).siblingOrder, store->get(b).siblingOrder);
    });
}

void Workspace::SetBranchCategory(NoteTree& tree, TreeItem* item, int slot)
{
    if (!item)
        return;
    NoteRecord record = branch::recordOf(tree, item);
    record.category = slot;
    branch::writeRecord(tree, item, record);
    if (item->hasChildren())
        WalkBranch(tree, item->child(0), WalkAction::SetCategory, slot, false);
}

void Workspace::SetBranchPrivate(TreeItem* item, int value, int ask)
{
    if (!item)
        return;
    // The item may belong to any of the three main trees (they share the main store);
    // the walk has to run in the one that holds it.
    NoteTree& tree =
        holdingTree.contains(item) ? holdingTree : (privateTree.contains(item) ? privateTree : visibleTree);
    TreeItem* firstChild = item->hasChildren() ? item->child(0) : nullptr;
    const int subNotes = firstChild ? WalkBranch(tree, firstChild, WalkAction::Count, 0, false).items : 0;

    NoteRecord record = mainStore.get(item->data());
    if (value == 1) {
        record.isPrivate = 1;
        mainStore.set(item->data(), record);
        if (subNotes > 0)
            WalkBranch(tree, firstChild, WalkAction::MarkPrivate, 0, false);
        return;
    }
    record.isPrivate = 0;
    mainStore.set(item->data(), record);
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

void Workspace::PlaceItem(TreeItem* item, qint32 order)
{
    if (!item)
        return;
    NoteRecord record = mainStore.get(item->data());
    record.siblingOrder = order;
    mainStore.set(item->data(), record);
    TreeItem* parent = item->parent();
    SortChildren(visibleTree, parent);
    RenumberChildren(visibleTree, parent);
}

int Workspace::BranchHeight(const NoteTree& /*tree*/, const TreeItem* item) const
{
    if (!item)
        return 0;
    // Iterative, so that no depth of a tree read from elsewhere can exhaust the stack.
    int height = 0;
    std::vector<std::pair<const TreeItem*, int>> pending{{item, 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        height = std::max(height, depth);
        for (int row = 0; row < current->childCount(); ++row)
            pending.emplace_back(current->child(row), depth + 1);
    }
    return height;
}

int Workspace::noteCount() const
{
    // The notes in use in the main store: exact whatever the record count of the
    // file said, and unaffected by notes parked in the clipboard's own store.
    const int used = std::min(nextIndex, mainStore.size());
    int count = 0;
    for (int index = 0; index < used; ++index)
        if (mainStore.at(index).inUse == 1)
            ++count;
    return count;
}

} // namespace brenmoor
