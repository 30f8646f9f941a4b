#include "tree/tree_clipboard.h"

#include "common/ports.h"
#include "common/program.h"
#include "storage/note_store.h"
#include "storage/notes_format.h"
#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/edit_history.h"
#include "tree/note_tree.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace brenmoor {

namespace {

// The file holds at most 10,000 notes and depths 0..19; a paste beyond them would
// not survive a save and a load.
const QString kTooManyToPaste =
    QStringLiteral("The clipboard cannot be pasted: a database can hold at most 10,000 notes.");
const QString kTooDeepToPaste =
    QStringLiteral("The clipboard cannot be pasted there: notes can be nested at most 20 levels deep.");

// Expands the new items once the whole branch is in place, last added first.
void ExpandCollected(NoteTree& tree, const std::vector<TreeItem*>& items)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        tree.expand(*it);
}

} // namespace

TreeClipboard::TreeClipboard(CoreContext& context, std::function<void()> reapplyHiding)
    : context_(context), reapplyHiding_(std::move(reapplyHiding))
{
}

NotesDocument& TreeClipboard::document() const
{
    return context_.document();
}

NoteTree& TreeClipboard::visibleTree() const
{
    return context_.document().visibleTree();
}

std::optional<int> TreeClipboard::displayFilterCategory() const
{
    if (context_.display().filterIndex <= 0)
        return std::nullopt;
    return context_.filterCategory();
}

void TreeClipboard::removeBranch(TreeItem* item)
{
    DisplayState& display = context_.display();
    const bool wasBusy = display.treeBusy;
    display.treeBusy = true;
    document().RemoveBranch(visibleTree(), item);
    display.treeBusy = wasBusy;
    context_.showSelectedNote();
}

bool TreeClipboard::isEmpty() const
{
    return document().clipboardTree().isEmpty();
}

NoteRecord TreeClipboard::copyOf(const NoteStore& store, const TreeItem* item) const
{
    // Every field stays; the picture bytes become a block of the copy's own.
    return store.get(item->data()).duplicated();
}

void TreeClipboard::ClearClipboard(bool ask)
{
    if (document().clipboardStore().size() == 0)
        return;
    if (ask && context_.ui().message(QStringLiteral("Clear contents of Tree Clipboard ?"),
                                     QStringLiteral("Clear Clipboard"), Ui::Icon::None,
                                     Ui::Buttons::YesNo) != Ui::Answer::Yes)
        return;
    document().EmptyClipboard();
}

TreeItem* TreeClipboard::CopyToClipboard(TreeItem* item, TreeItem* clipboardParent,
                                         std::vector<TreeItem*>& expanded)
{
    NoteTree& visible = visibleTree();
    if (!visible.contains(item))
        return nullptr;
    TreeItem* copy = document().RestoreNote(document().clipboardTree(), clipboardParent,
                                            copyOf(document().mainStore(), item));
    if (!copy)
        return nullptr;
    if (item->isExpanded())
        expanded.push_back(copy);
    for (int row = 0; row < item->childCount(); ++row)
        CopyToClipboard(item->child(row), copy, expanded);
    return copy;
}

TreeItem* TreeClipboard::PasteBranch(TreeItem* clipboardItem, TreeItem* parent,
                                     std::vector<TreeItem*>& expanded)
{
    if (!clipboardItem)
        clipboardItem = document().clipboardTree().root();
    if (!clipboardItem)
        return nullptr;
    // The document gives the note its new slot and noteId, and parentId names the new
    // parent, so the children pasted below get the new noteId as their parentId.
    TreeItem* pasted =
        document().InsertNote(visibleTree(), parent, copyOf(document().clipboardStore(), clipboardItem));
    if (!pasted)
        return nullptr;
    if (clipboardItem->isExpanded())
        expanded.push_back(pasted);
    for (int row = 0; row < clipboardItem->childCount(); ++row)
        PasteBranch(clipboardItem->child(row), pasted, expanded);
    return pasted;
}

TreeItem* TreeClipboard::PasteClipboard(TreeItem* parent)
{
    NoteTree& clipboardTree = document().clipboardTree();
    TreeItem* root = clipboardTree.root();
    if (!root)
        return nullptr;
    // The limits are checked before anything changes: a paste happens whole or not at all.
    if (clipboardTree.count() > NotesDocument::kMaxNotes - document().noteCount()) {
        context_.ui().message(kTooManyToPaste, kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        return nullptr;
    }
    const int depth = parent ? NoteTree::depth(parent) + 1 : 0;
    int height = 0;
    for (TreeItem* top = root; top; top = clipboardTree.nextSibling(top))
        height = std::max(height, NoteTree::height(top));
    if (depth + height > kMaxDepth) {
        context_.ui().message(kTooDeepToPaste, kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        return nullptr;
    }

    std::vector<TreeItem*> expanded;
    TreeItem* pasted = PasteBranch(nullptr, parent, expanded);
    if (!pasted)
        return nullptr;
    ExpandCollected(visibleTree(), expanded);

    const NoteStore& store = document().mainStore();
    std::optional<int> category;
    if (parent)
        category = store.get(parent->data()).category;
    else
        category = displayFilterCategory();
    if (category)
        context_.treeCommands().SetBranchCategory(visibleTree(), pasted, *category);
    if (parent && store.get(parent->data()).isPrivate == 1)
        context_.treeCommands().SetBranchPrivate(parent, 1, 0);
    document().SetModified(true);
    return pasted;
}

void TreeClipboard::CopyBranch()
{
    ClearClipboard(false);
    TreeItem* selected = visibleTree().selectedItem();
    if (!selected)
        return;
    std::vector<TreeItem*> expanded;
    CopyToClipboard(selected, nullptr, expanded);
    ExpandCollected(document().clipboardTree(), expanded);
}

void TreeClipboard::CopyItem()
{
    ClearClipboard(false);
    TreeItem* selected = visibleTree().selectedItem();
    if (!selected)
        return;
    document().RestoreNote(document().clipboardTree(), nullptr, copyOf(document().mainStore(), selected));
}

void TreeClipboard::CutBranch()
{
    CopyBranch();
    // Only the removal is a step: undoing it brings the notes back and leaves the
    // clipboard's copy as it is.
    if (TreeItem* selected = visibleTree().selectedItem()) {
        EditHistory::Step step(document().history(), QStringLiteral("Cut Branch"));
        keepHiddenBranches(selected);
        removeBranch(selected);
        document().SetModified(true);
    }
}

void TreeClipboard::keepHiddenBranches(const TreeItem* branch)
{
    // Hidden private branches below the cut branch are neither copied nor deleted. They
    // stay hidden, at the top of the private tree where they already are, as notes of
    // their own: the parent they named is gone, and a save writes them at the top level
    // anyway. Moving them there inside the step lets undo put them back below it, and
    // keeps a redo, which replays over every note shown, from taking them along.
    const NoteStore& store = document().mainStore();
    std::unordered_set<qint32> inBranch;
    std::vector<const TreeItem*> pending{branch};
    while (!pending.empty()) {
        const TreeItem* item = pending.back();
        pending.pop_back();
        inBranch.insert(store.get(item->data()).noteId);
        for (int row = 0; row < item->childCount(); ++row)
            pending.push_back(item->child(row));
    }
    NoteTree& hidden = document().privateTree();
    std::vector<qint32> lifted;
    std::unordered_map<qint32, qint32> liftedFrom; // lifted note id -> the parent it named
    for (int row = 0; row < hidden.topLevelCount(); ++row) {
        const NoteRecord& record = store.at(hidden.topLevelItem(row)->data());
        if (record.parentId != 0 && inBranch.count(record.parentId)) {
            lifted.push_back(record.noteId);
            liftedFrom[record.noteId] = record.parentId;
        }
    }
    // The notes shown in the branch in place of a lifted note (its sub-notes that are not
    // private) are cut with the branch. They go first, each on its own: a replay shows
    // every note, and would otherwise find them below the lifted note and keep them.
    const std::unordered_set<qint32> liftedIds(lifted.begin(), lifted.end());
    std::vector<qint32> shownInPlace;
    std::unordered_set<qint32> inShown; // the notes of those branches
    std::vector<std::pair<const TreeItem*, bool>> walk{{branch, false}};
    while (!walk.empty()) {
        const auto [item, shown] = walk.back();
        walk.pop_back();
        const NoteRecord& record = store.get(item->data());
        const bool startsShown = !shown && item != branch && liftedIds.count(record.parentId) > 0;
        if (startsShown)
            shownInPlace.push_back(record.noteId);
        if (shown || startsShown)
            inShown.insert(record.noteId);
        for (int row = 0; row < item->childCount(); ++row)
            walk.emplace_back(item->child(row), shown || startsShown);
    }
    // Each move re-creates items: every branch is found again by its note id.
    const auto lift = [&](qint32 noteId) {
        for (int row = 0; row < hidden.topLevelCount(); ++row) {
            TreeItem* top = hidden.topLevelItem(row);
            if (store.at(top->data()).noteId == noteId) {
                document().MoveBranch(hidden, top, nullptr);
                return;
            }
        }
    };
    // A hidden note below one of those is lifted before its parent goes, the others
    // after, so that undo finds every parent in place again.
    for (const qint32 noteId : lifted)
        if (inShown.count(liftedFrom.at(noteId)))
            lift(noteId);
    for (const qint32 noteId : shownInPlace)
        removeBranch(context_.treeCommands().FindByNoteId(visibleTree(), noteId, nullptr));
    for (const qint32 noteId : lifted)
        if (!inShown.count(liftedFrom.at(noteId)))
            lift(noteId);
}

void TreeClipboard::PasteAfterCurrent()
{
    EditHistory::Step step(document().history(), QStringLiteral("Paste After Current"));
    TreeItem* selected = visibleTree().selectedItem();
    const qint32 order = selected ? document().mainStore().get(selected->data()).siblingOrder + 5 : 5;
    TreeItem* pasted = PasteClipboard(selected ? selected->parent() : nullptr);
    if (!pasted)
        return;
    context_.treeCommands().PlaceItem(pasted, order);
    finishPaste(pasted);
}

void TreeClipboard::PasteIntoCurrent()
{
    EditHistory::Step step(document().history(), QStringLiteral("Paste Into Current"));
    NoteTree& visible = visibleTree();
    TreeItem* pasted = PasteClipboard(visible.selectedItem());
    if (!pasted)
        return;
    const TreeItem* previous = visible.previousSibling(pasted);
    const qint32 order = previous ? document().mainStore().get(previous->data()).siblingOrder + 5 : 5;
    context_.treeCommands().PlaceItem(pasted, order);
    finishPaste(pasted);
}

void TreeClipboard::PasteAsSuper()
{
    EditHistory::Step step(document().history(), QStringLiteral("Paste As Super"));
    TreeItem* pasted = PasteClipboard(nullptr);
    if (!pasted)
        return;
    // After every top-level note numbered below 4095: the last place with up to 255
    // top-level notes, else directly after the 255th.
    context_.treeCommands().PlaceItem(pasted, 4095);
    finishPaste(pasted);
}

int TreeClipboard::privateNotesIn(const TreeItem* branch) const
{
    const NoteStore& store = document().mainStore();
    int count = 0;
    std::vector<const TreeItem*> pending{branch};
    while (!pending.empty()) {
        const TreeItem* item = pending.back();
        pending.pop_back();
        if (store.get(item->data()).isPrivate == 1)
            ++count;
        for (int row = 0; row < item->childCount(); ++row)
            pending.push_back(item->child(row));
    }
    return count;
}

void TreeClipboard::finishPaste(TreeItem* pasted)
{
    if (privateNotesIn(pasted) > 0 && context_.display().privateHidden) {
        if (reapplyHiding_)
            reapplyHiding_();
        context_.ui().message(QStringLiteral("Warning : Some Private notes were pasted and are now hidden"),
                              kProgramName, Ui::Icon::Warning, Ui::Buttons::Ok);
        return;
    }
    visibleTree().selectItem(pasted);
}

} // namespace brenmoor
