// The note tree's commands: creating notes, deleting a branch with its question,
// expanding and collapsing, and the drop that ends a drag.

#include "app/workspace.h"
#include "common/message_format.h"
#include "tree/branch_records.h"

namespace brenmoor {

namespace {

const QString kProgramName = QStringLiteral("Brenmoor");

// The file format holds depths 0..19 and at most 10,000 notes; refusing them at the
// source keeps every note through a save and a load.
const QString kTooDeepToCreate =
    QStringLiteral("This note cannot be created: notes can be nested at most 20 levels deep.");
const QString kTooManyToCreate =
    QStringLiteral("This note cannot be created: a database can hold at most 10,000 notes.");
const QString kTooDeepToMove =
    QStringLiteral("This branch cannot be moved there: notes can be nested at most 20 levels deep.");

void warnLimit(Ui& ui, const QString& text)
{
    ui.message(text, kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
}

// One warning line of the delete question for a count of flagged sub-notes.
QString flagLine(int count, const char* noun, const char* moreThan250)
{
    if (count == 0)
        return QString();
    if (count > 250)
        return FormatMessage(u"%1!s!", {moreThan250});
    return FormatMessage(u"%1!s! %2!d! %3!s!%4!s! %5!s!",
                         {"WARNING : ", count, noun, count > 1 ? "s" : "", "detected!\n"});
}

} // namespace

TreeItem* Workspace::AddNote(TreeItem* parent, qint32 anchorOrder)
{
    const int depth = parent ? NoteTree::depth(parent) + 1 : 0;
    if (depth >= kMaxLevels) {
        warnLimit(ui(), kTooDeepToCreate);
        return nullptr;
    }
    if (noteCount() >= kMaxNotes) {
        warnLimit(ui(), kTooManyToCreate);
        return nullptr;
    }

    NoteRecord record;
    if (parent) {
        const NoteRecord parentRecord = mainStore.get(parent->data());
        record.isPrivate = parentRecord.isPrivate;
        record.category = mainStore.get(branch::topLevelAncestor(parent)->data()).category;
        record.parentId = parentRecord.noteId;
    } else {
        record.category = categories.displaySlot(displayFilterIndex);
    }
    record.inUse = 1;
    record.title = QByteArrayLiteral("<Untitled Note>");
    record.noteId = nextNoteId++;
    record.siblingOrder = anchorOrder + 5;
    mainStore.setWithGrowth(nextIndex, record);

    TreeItem* item = visibleTree.insertItem(parent, record.title, 0, 1, nextIndex);
    if (!item) {
        ui().message(QStringLiteral("Fatal error occurred while trying to add a new note !"),
                     QStringLiteral("Fatal Error"), Ui::Icon::Exclamation, Ui::Buttons::Ok);
        Q_EMIT fatalError(1);
        return nullptr;
    }
    ++nextIndex;
    if (currentDatabase)
        ++currentDatabase->entryCount;

    PlaceItem(item, anchorOrder + 5);
    visibleTree.selectItem(item);
    Q_EMIT focusNoteEditor();
    SetModified(true);
    return item;
}

void Workspace::NewNote()
{
    TreeItem* selected = visibleTree.selectedItem();
    const qint32 anchor = selected ? mainStore.get(selected->data()).siblingOrder : 0;
    AddNote(selected ? selected->parent() : nullptr, anchor);
}

void Workspace::NewSubNote()
{
    AddNote(visibleTree.selectedItem(), 0);
}

void Workspace::NewSuperNote()
{
    TreeItem* top = branch::topLevelAncestor(visibleTree.selectedItem());
    AddNote(nullptr, top ? mainStore.get(top->data()).siblingOrder : 0);
}

void Workspace::DeleteBranch(bool ask, bool includeHidden)
{
    DeleteBranch(visibleTree, ask, includeHidden);
}

void Workspace::DeleteBranch(NoteTree& tree, bool ask, bool includeHidden)
{
    TreeItem* selected = tree.selectedItem();
    if (!selected)
        return;
    TreeItem* first = selected->hasChildren() ? selected->child(0) : nullptr;
    const WalkCounts counts =
        first ? WalkBranch(tree, first, WalkAction::CountFlags, 0, false) : WalkCounts();

    const QString readOnlyLine = flagLine(counts.readOnly, " Readonly Sub-Note",
                                          "WARNING :  More than 250 Readonly Sub-Notes detected!\n");
    const QString privateLine = flagLine(counts.privateCount, " Private Sub-Note",
                                         "WARNING :  More than 250 Private Sub-Notes detected!\n");
    QString hiddenLine;
    if (includeHidden) {
        int hidden = first ? WalkBranch(tree, first, WalkAction::CountHiddenChildren, 0, false).hidden : 0;
        const qint32 noteId = branch::recordOf(tree, selected).noteId;
        for (TreeItem* item = privateTree.root(); item; item = privateTree.nextSibling(item))
            if (branch::recordOf(privateTree, item).parentId == noteId)
                ++hidden;
        if (hidden > 0)
            hiddenLine = QStringLiteral("WARNING : Hidden Sub-Notes detected!\n");
    }

    QString question;
    QString title;
    if (counts.items == 0) {
        question = FormatMessage(u"%1!s! \n\n %2!s!\n", {"WARNING\n\nDelete this note ??", hiddenLine});
        title = QStringLiteral("DELETE NOTE");
    } else {
        question = FormatMessage(u"%1!s! %2!d! %3!s! \n\n %4!s! %5!s! %6!s!\n",
                                 {"WARNING\n\nDelete this note and", counts.items,
                                  counts.items == 1 ? "sub-note ??" : "sub-notes ??", readOnlyLine,
                                  privateLine, hiddenLine});
        title = QStringLiteral("DELETE NOTE AND ALL SUB-NOTES");
    }
    if (ask && ui().message(question, title, Ui::Icon::None, Ui::Buttons::OkCancel) != Ui::Answer::Ok)
        return;

    {
        // The pane follows the caret once the branch is gone, not while items are
        // still going: showing "the first note" while the last one is being deleted
        // would put the caret back on the doomed item.
        const bool wasBusy = treeBusy;
        treeBusy = treeBusy || &tree == &visibleTree;
        if (first) {
            if (includeHidden)
                WalkBranch(tree, first, WalkAction::DeleteHiddenChildren, 0, false);
            WalkBranch(tree, first, WalkAction::Delete, 0, false);
        }
        if (includeHidden)
            WalkBranch(tree, selected, WalkAction::DeleteHiddenChildren, 0, true);
        WalkBranch(tree, selected, WalkAction::Delete, 0, true);
        treeBusy = wasBusy;
    }
    if (&tree == &visibleTree)
        ShowSelectedNote();
}

void Workspace::DeleteBranchCommand()
{
    DeleteBranch(true, true);
    SetModified(true);
}

void Workspace::ExpandAll()
{
    WalkBranch(visibleTree, visibleTree.root(), WalkAction::Expand, 0, false);
    if (TreeItem* selected = visibleTree.selectedItem())
        visibleTree.setFirstVisible(selected);
}

void Workspace::ExpandCurrent()
{
    TreeItem* selected = visibleTree.selectedItem();
    if (!selected)
        return;
    if (selected->hasChildren())
        visibleTree.expand(selected);
    WalkBranch(visibleTree, visibleTree.firstChild(selected), WalkAction::Expand, 0, false);
    visibleTree.setFirstVisible(selected);
}

void Workspace::CollapseAll()
{
    if (visibleTree.isEmpty())
        return;
    WalkBranch(visibleTree, visibleTree.root(), WalkAction::Collapse, 0, false);
    // Collapsing may have moved the caret up to a collapsed ancestor.
    ShowSelectedNote();
}

void Workspace::CollapseCurrent()
{
    TreeItem* selected = visibleTree.selectedItem();
    if (!selected)
        return;
    visibleTree.collapse(selected);
    WalkBranch(visibleTree, visibleTree.firstChild(selected), WalkAction::Collapse, 0, false);
    visibleTree.setFirstVisible(selected);
}

void Workspace::DropBranch(TreeItem* source, TreeItem* target, bool dropAfter)
{
    // Whatever happens, the drag is over.
    struct EndDrag {
        NoteTree& tree;
        ~EndDrag() { tree.setDropHighlight(nullptr); }
    } endDrag{visibleTree};

    if (!source || !target)
        return;
    if (NoteTree::isSelfOrAncestor(source, target)) {
        ui().beep();
        return;
    }
    TreeItem* newParent = dropAfter ? target->parent() : target;
    if (!dropAfter && source->parent() == target) {
        ui().beep();
        return;
    }
    const int newDepth = newParent ? NoteTree::depth(newParent) + 1 : 0;
    if (newDepth + BranchHeight(visibleTree, source) >= kMaxLevels) {
        warnLimit(ui(), kTooDeepToMove);
        return;
    }

    const qint32 order = mainStore.get(target->data()).siblingOrder + 5;
    TreeItem* moved = MoveBranch(visibleTree, source, newParent);
    if (!moved) {
        ui().message(QStringLiteral("Internal Error while trying to move selected item"),
                     QStringLiteral("Error"), Ui::Icon::None, Ui::Buttons::Ok);
        return;
    }
    SetModified(true);
    visibleTree.deleteItem(source);

    const qint32 index = moved->data();
    if (dropAfter) {
        NoteRecord record = mainStore.get(index);
        record.siblingOrder = order;
        mainStore.set(index, record);
    }
    // A sub-note carries its top-level ancestor's category; at the top level the
    // branch keeps its own, re-applied to every note below it.
    const qint32 category = mainStore.get(newParent ? newParent->data() : index).category;
    SetBranchCategory(visibleTree, moved, category);
    if (newParent && mainStore.get(newParent->data()).isPrivate == 1)
        SetBranchPrivate(moved, 1, 0);

    NoteRecord record = mainStore.get(index);
    record.parentId = newParent ? mainStore.get(newParent->data()).noteId : 0;
    mainStore.set(index, record);

    if (dropAfter)
        SortChildren(visibleTree, newParent);
    RenumberChildren(visibleTree, newParent);
}

} // namespace brenmoor
