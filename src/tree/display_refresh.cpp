#include "tree/display_refresh.h"

#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/edit_history.h"
#include "tree/lifted_notes.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <algorithm>

namespace brenmoor {

DisplayRefresh::DisplayRefresh(NotesDocument& document, DisplayState& display, TreeCommands& commands,
                               CoreContext& context, QObject* parent)
    : QObject(parent), document_(document), display_(display), commands_(commands), context_(context)
{
}

namespace {

// Expands the items collected during a move once the move is complete, so that the
// expanded state of every note survives however many times it is moved.
void ExpandItems(NoteTree& tree, const std::vector<TreeItem*>& items)
{
    for (TreeItem* item : items)
        tree.expand(item);
}

// Brackets the rebuild of the three main trees so that each view resets once.
class BulkRebuild {
public:
    explicit BulkRebuild(std::initializer_list<NoteTree*> trees) : trees_(trees)
    {
        for (NoteTree* tree : trees_)
            tree->beginBulkUpdate();
    }
    ~BulkRebuild()
    {
        for (auto it = trees_.rbegin(); it != trees_.rend(); ++it)
            (*it)->endBulkUpdate();
    }
    BulkRebuild(const BulkRebuild&) = delete;
    BulkRebuild& operator=(const BulkRebuild&) = delete;

private:
    std::vector<NoteTree*> trees_;
};

// What an item whose record is unknown gets for its text when it is set from the store.
enum class UnknownRecord { KeepsItsText, GetsNoTitle };

// Texts and images of the items of branches set from their records, as re-creating the
// items would set them: after a move of whole items between trees (an unknown record
// leaves the text as it is), and before items are dealt out as they are (an unknown
// record is an empty one). SetItemFromStore does it for one item.
void SetItemFromStore(NoteTree& tree, const NoteStore& store, TreeItem* item, UnknownRecord unknown)
{
    static const QByteArray noTitle;
    const qint32 index = item->data();
    const bool known = index >= 0 && index < store.size();
    if (known)
        tree.setText(item, store.at(index).title);
    else if (unknown == UnknownRecord::GetsNoTitle)
        tree.setText(item, noTitle);
    const int image = known && store.at(index).isPicture == 1 ? 2 : 0;
    tree.setImages(item, image, image + 1);
}

void SetFromStore(NoteTree& tree, const NoteStore& store, const std::vector<TreeItem*>& branches,
                  UnknownRecord unknown)
{
    std::vector<TreeItem*> pending(branches.rbegin(), branches.rend());
    while (!pending.empty()) {
        TreeItem* item = pending.back();
        pending.pop_back();
        SetItemFromStore(tree, store, item, unknown);
        for (int row = item->childCount() - 1; row >= 0; --row)
            pending.push_back(item->child(row));
    }
}

std::vector<TreeItem*> TopLevelItems(const NoteTree& tree)
{
    std::vector<TreeItem*> items;
    items.reserve(size_t(tree.topLevelCount()));
    for (int row = 0; row < tree.topLevelCount(); ++row)
        items.push_back(tree.topLevelItem(row));
    return items;
}

// Whether every top-level item's record is known and has the sibling order of its row
// as renumbering gives it (16, 32, ...).
bool NumberedInOrder(const NoteTree& tree, const NoteStore& store)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const qint32 index = tree.topLevelItem(row)->data();
        if (index < 0 || index >= store.size() || store.at(index).siblingOrder != 16 * (row + 1))
            return false;
    }
    return true;
}

// Deletes the given top-level items, last first: removing from the end of the top
// level costs nothing, so dealing out thousands of branches stays linear.
void DeleteTopLevelItems(NoteTree& tree, const std::vector<TreeItem*>& items)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        tree.deleteItem(*it);
}

// Indexes a tree's items by note id (with one tree walk per hidden branch put back, a
// refresh with many hidden branches would grow with their product). The index gives
// up (empties itself) on a repeated id, so that the caller's search decides then.
void IndexByNoteId(const NoteTree& tree, const NoteStore& store, const TreeItem* item,
                   QHash<qint32, TreeItem*>& index, bool& usable)
{
    for (int row = 0; usable && row < tree.childCount(item); ++row) {
        TreeItem* child = tree.childAt(item, row);
        IndexByNoteId(tree, store, child, index, usable);
        const qint32 slot = child->data();
        if (!usable || slot < 0 || slot >= store.size())
            continue;
        if (index.contains(store.at(slot).noteId)) {
            usable = false;
            index.clear();
            return;
        }
        index.insert(store.at(slot).noteId, child);
    }
}

} // namespace

TreeItem* DisplayRefresh::MoveBranchAcross(NoteTree& source, NoteTree& destination, TreeItem* item,
                                           TreeItem* parent, std::vector<TreeItem*>& expanded)
{
    if (!item)
        return nullptr;
    const qint32 index = item->data();
    const bool known = index >= 0 && index < document_.mainStore().size();
    const QByteArray& text = known ? document_.mainStore().at(index).title : item->text();
    const int image = known && document_.mainStore().at(index).isPicture == 1 ? 2 : 0;

    TreeItem* moved = destination.insertItem(parent, text, image, image + 1, index);
    if (!moved)
        return nullptr;
    if (item->isExpanded())
        expanded.push_back(moved);

    // The children are copied in order; the caller's deletion of the old top item
    // takes the whole old subtree with it in one go.
    const int children = source.childCount(item);
    for (int row = 0; row < children; ++row)
        MoveBranchAcross(source, destination, source.childAt(item, row), moved, expanded);
    return moved;
}

TreeItem* DisplayRefresh::ReattachBranch(TreeItem* item, std::vector<TreeItem*>& expanded,
                                         QHash<qint32, TreeItem*>* parents)
{
    if (!item)
        return nullptr;
    const qint32 parentId = document_.mainStore().get(item->data()).parentId;
    const bool indexed = parents && !parents->isEmpty();
    TreeItem* parent = nullptr;
    if (parentId != 0)
        parent = indexed ? parents->value(parentId, nullptr)
                         : commands_.FindByNoteId(document_.holdingTree(), parentId, nullptr);

    // The caller orders the parent's children once every hidden branch is back:
    // renumbering after each one would put a later hidden sibling after notes that
    // were renumbered meanwhile.
    TreeItem* moved =
        MoveBranchAcross(document_.privateTree(), document_.holdingTree(), item, parent, expanded);
    if (moved && indexed) {
        // The branch's own notes may be the parents of later hidden branches.
        QHash<qint32, TreeItem*> branch;
        bool usable = true;
        const NoteStore& store = document_.mainStore();
        IndexByNoteId(document_.holdingTree(), store, moved, branch, usable);
        const qint32 slot = moved->data();
        if (usable && slot >= 0 && slot < store.size())
            branch.insert(store.at(slot).noteId, moved);
        for (auto it = branch.cbegin(); usable && it != branch.cend(); ++it)
            usable = !parents->contains(it.key());
        if (usable)
            parents->insert(branch);
        else
            parents->clear();
    }
    return moved;
}

TreeItem* DisplayRefresh::SplitBranch(TreeItem* item, TreeItem* visibleParent, TreeItem* privateParent,
                                      std::vector<TreeItem*>& visibleList,
                                      std::vector<TreeItem*>& privateList)
{
    if (!item)
        return nullptr;
    const NoteRecord record = document_.mainStore().get(item->data());
    const int image = record.isPicture == 1 ? 2 : 0;
    const int children = document_.holdingTree().childCount(item);

    if (record.isPrivate == 0) {
        TreeItem* shown =
            document_.visibleTree().insertItem(visibleParent, record.title, image, image + 1, item->data());
        if (!shown)
            return nullptr;
        if (item->isExpanded())
            visibleList.push_back(shown);
        for (int row = 0; row < children; ++row)
            SplitBranch(document_.holdingTree().childAt(item, row), shown, privateParent, visibleList,
                        privateList);
        return shown;
    }

    // A private note whose parent stays visible starts a branch of its own in
    // privateTree; its parentId still names the note it hangs below.
    TreeItem* holdingParent = document_.holdingTree().parentOf(item);
    if (!holdingParent || document_.mainStore().get(holdingParent->data()).isPrivate == 0)
        privateParent = nullptr;
    TreeItem* hidden =
        document_.privateTree().insertItem(privateParent, record.title, image, image + 1, item->data());
    if (!hidden)
        return nullptr;
    if (item->isExpanded())
        privateList.push_back(hidden);
    for (int row = 0; row < children; ++row)
        SplitBranch(document_.holdingTree().childAt(item, row), visibleParent, hidden, visibleList,
                    privateList);
    return hidden;
}

void DisplayRefresh::RefreshTree()
{
    // The display is the view: renumbering sibling orders here is no step.
    EditHistory::Unrecorded view(document_.history());
    display_.treeBusy = true;
    {
        BulkRebuild bulk({&document_.visibleTree(), &document_.holdingTree(), &document_.privateTree()});

        const bool filtering = display_.filterIndex != 0;
        const int filterCategory = context_.filterCategory();

        // Gather the visible tree into holdingTree. The items move as they are, with
        // their expanded states. Unfiltered, every note is dealt out again below and
        // set from the store there (nothing before that reads texts or images).
        const std::vector<TreeItem*> gathered =
            filtering ? TopLevelItems(document_.visibleTree()) : std::vector<TreeItem*>();
        document_.visibleTree().moveAllItemsTo(document_.holdingTree());
        if (filtering)
            SetFromStore(document_.holdingTree(), document_.mainStore(), gathered,
                         UnknownRecord::KeepsItsText);

        // Put the hidden private branches back under their parents.
        std::vector<TreeItem*> reattached;
        std::vector<TreeItem*> receivedNotes;
        NoteTree& holdingTree = document_.holdingTree();
        NoteTree& privateTree = document_.privateTree();
        QHash<qint32, TreeItem*> parents;
        if (privateTree.topLevelCount() > 0) {
            bool usable = true;
            IndexByNoteId(holdingTree, document_.mainStore(), nullptr, parents, usable);
        }
        for (int row = 0; row < privateTree.topLevelCount(); ++row) {
            if (TreeItem* back = ReattachBranch(privateTree.topLevelItem(row), reattached, &parents))
                receivedNotes.push_back(back->parent());
        }
        privateTree.deleteAllItems();
        ExpandItems(holdingTree, reattached);
        // Notes that were shown under a visible ancestor go back below their own
        // private parent (only hidden notes have such notes); then each parent that
        // received notes is ordered once.
        if (!receivedNotes.empty())
            ReturnLiftedNotes(holdingTree, document_.mainStore(), receivedNotes);
        std::sort(receivedNotes.begin(), receivedNotes.end(), std::less<TreeItem*>());
        receivedNotes.erase(std::unique(receivedNotes.begin(), receivedNotes.end()), receivedNotes.end());
        for (TreeItem* parent : receivedNotes) {
            if (parent) { // the top level is ordered below
                commands_.SortChildren(holdingTree, parent);
                commands_.RenumberChildren(holdingTree, parent);
            }
        }

        // Top-level notes that have their orders already, 16 per row (every one after a
        // load), are in order and keep them: then one look at each does for the sort
        // and the renumbering, which would change nothing.
        if (!NumberedInOrder(holdingTree, document_.mainStore())) {
            // CompareSiblingOrder's order, read in place (a refresh sorts thousands of items).
            document_.holdingTree().sortChildren(nullptr, [this](qint32 a, qint32 b) {
                const auto order = [this](qint32 index) {
                    return index >= 0 && index < document_.mainStore().size()
                               ? document_.mainStore().at(index).siblingOrder
                               : 0;
                };
                const qint32 orderA = order(a);
                const qint32 orderB = order(b);
                return orderA < orderB ? -1 : (orderA > orderB ? 1 : 0);
            });
            commands_.RenumberChildren(document_.holdingTree(), nullptr);
        }

        // Deal out the branches the filter lets through.
        const auto passes = [&](const TreeItem* branch) {
            if (!filtering)
                return true;
            const qint32 index = branch->data();
            const int category = index >= 0 && index < document_.mainStore().size()
                                     ? document_.mainStore().at(index).category
                                     : 0;
            return category == filterCategory;
        };
        std::vector<TreeItem*> passing;
        for (int row = 0; row < document_.holdingTree().topLevelCount(); ++row) {
            if (passes(document_.holdingTree().topLevelItem(row)))
                passing.push_back(document_.holdingTree().topLevelItem(row));
        }
        // The items move as they are: whole branches, or with private notes hidden
        // item by item, the private ones to privateTree and the others to the visible
        // tree below their nearest visible ancestor, where SplitBranch would re-create
        // them. Only when holdingTree has a caret or similar of its own to carry along
        // are they re-created.
        const NoteStore& store = document_.mainStore();
        const auto isPrivate = [&store](qint32 index) {
            return index >= 0 && index < store.size() && store.at(index).isPrivate != 0;
        };
        bool dealt = false;
        if (display_.privateHidden) {
            // Each item is set from the store where it lands, in the walk that deals it.
            dealt = holdingTree.splitTopLevelItemsTo(document_.visibleTree(), privateTree, passes, isPrivate,
                                                     [&store](NoteTree& tree, TreeItem* item) {
                                                         SetItemFromStore(tree, store, item,
                                                                          UnknownRecord::GetsNoTitle);
                                                     });
        } else if (holdingTree.moveTopLevelItemsTo(document_.visibleTree(), passes)) {
            SetFromStore(document_.visibleTree(), store, passing, UnknownRecord::KeepsItsText);
            dealt = true;
        }
        if (!dealt) {
            std::vector<TreeItem*> visibleExpanded;
            std::vector<TreeItem*> privateExpanded;
            for (TreeItem* branch : passing) {
                if (display_.privateHidden)
                    SplitBranch(branch, nullptr, nullptr, visibleExpanded, privateExpanded);
                else
                    MoveBranchAcross(document_.holdingTree(), document_.visibleTree(), branch, nullptr,
                                     visibleExpanded);
            }
            DeleteTopLevelItems(document_.holdingTree(), passing);
            ExpandItems(document_.visibleTree(), visibleExpanded);
            ExpandItems(document_.privateTree(), privateExpanded);
        }
    }
    display_.treeBusy = false;
    ShowFirstNote();
}

void DisplayRefresh::DistributeAfterLoad()
{
    {
        BulkRebuild bulk({&document_.visibleTree(), &document_.holdingTree()});
        document_.visibleTree().deleteAllItems();
        // Every branch moves, so the items themselves change trees: texts, images
        // and expanded states are already those a copy would get.
        document_.holdingTree().moveAllItemsTo(document_.visibleTree());
    }
}

void DisplayRefresh::ShowFirstNote()
{
    TreeItem* first = document_.visibleTree().root();
    if (first && document_.visibleTree().selectedItem() != first) {
        // The selection change shows the note in the pane.
        document_.visibleTree().selectItem(first);
        return;
    }
    // Already selected, or the tree is empty: the pane shows it (or clears itself).
    context_.showSelectedNote();
}

void DisplayRefresh::SetDisplayFilter(int index)
{
    display_.filterIndex = index;
    Q_EMIT displayFilterChanged(index);
    RefreshTree();
}

} // namespace brenmoor
