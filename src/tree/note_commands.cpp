// The note tree's commands: creating notes, deleting a branch with its question,
// expanding and collapsing, and the drop that ends a drag.

#include "tree/tree_commands.h"

#include "common/message_format.h"
#include "common/program.h"
#include "tree/branch_records.h"
#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

namespace brenmoor {

namespace {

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
    // An empty string leaves no trace of this flag in the question.
    if (count == 0)
        return QString();
    // Exactly 250 is still reported as a number; from 251 on the caller's ready-made line is used,
    // which brings its own line break.
    if (count > 250)
        return FormatMessage(u"%1!s!", {moreThan250});
    // The plural s follows the noun without a space: a count of 2 ends in "Sub-Notes detected!", a
    // count of 1 in "Sub-Note detected!".
    return FormatMessage(u"%1!s! %2!d! %3!s!%4!s! %5!s!",
                         {"WARNING : ", count, noun, count > 1 ? "s" : "", "detected!\n"});
}

} // namespace

TreeCommands::TreeCommands(NotesDocument& document, DisplayState& display, CoreContext& context,
                           QObject* parent)
    : QObject(parent), document_(document), display_(display), context_(context)
{
}

Ui& TreeCommands::ui() const
{
    return context_.ui();
}

// Adds an untitled note below parent, or at the top level when parent is null, and selects it. Its
// sibling order is anchorOrder plus 5: after an anchor of 20 it gets 25, which sorts ahead of a
// next sibling at 30. Returns null, after a message, when the document refuses the note.
TreeItem* TreeCommands::AddNote(TreeItem* parent, qint32 anchorOrder)
{
    NoteTree& tree = document_.visibleTree();
    NoteRecord record;
    if (parent) {
        const NoteRecord parentRecord = document_.recordOf(tree, parent);
        // The private flag comes from the direct parent, the category from the top-level ancestor,
        // as DropBranch also keeps one category through a branch.
        record.isPrivate = parentRecord.isPrivate;
        record.category = document_.recordOf(tree, branch::topLevelAncestor(parent)).category;
    } else {
        record.category = context_.filterCategory();
    }
    record.title = QByteArrayLiteral("<Untitled Note>");
    record.siblingOrder = anchorOrder + 5;

    // Starts as None so that a failure without a stated reason falls through to the fatal error
    // below.
    InsertRefusal refusal = InsertRefusal::None;
    TreeItem* item = document_.InsertNote(tree, parent, record, &refusal);
    if (!item) {
        if (refusal == InsertRefusal::TooDeep) {
            warnLimit(ui(), kTooDeepToCreate);
        } else if (refusal == InsertRefusal::TooMany) {
            warnLimit(ui(), kTooManyToCreate);
        } else {
            ui().message(QStringLiteral("Fatal error occurred while trying to add a new note !"),
                         QStringLiteral("Fatal Error"), Ui::Icon::Exclamation, Ui::Buttons::Ok);
            Q_EMIT fatalError(1);
        }
        return nullptr;
    }

    PlaceItem(item, anchorOrder + 5);
    // Selected before the focus signal goes out, so its receivers already find the new note as the
    // selection.
    tree.selectItem(item);
    Q_EMIT focusNoteEditor();
    document_.SetModified(true);
    return item;
}

void TreeCommands::NewNote()
{
    TreeItem* selected = document_.visibleTree().selectedItem();
    // Without a selection the anchor is 0 and the parent null, so the note goes to the top level
    // with order 5.
    const qint32 anchor = selected ? document_.mainStore().get(selected->data()).siblingOrder : 0;
    AddNote(selected ? selected->parent() : nullptr, anchor);
}

void TreeCommands::NewSubNote()
{
    AddNote(document_.visibleTree().selectedItem(), 0);
}

void TreeCommands::NewSuperNote()
{
    // Climbs to the top level first: from a note three levels down, the new note still follows the
    // whole branch and not the selected note.
    TreeItem* top = branch::topLevelAncestor(document_.visibleTree().selectedItem());
    AddNote(nullptr, top ? document_.mainStore().get(top->data()).siblingOrder : 0);
}

void TreeCommands::DeleteBranch(bool ask, bool includeHidden)
{
    DeleteBranch(document_.visibleTree(), ask, includeHidden);
}

void TreeCommands::DeleteBranch(NoteTree& tree, bool ask, bool includeHidden)
{
    TreeItem* selected = tree.selectedItem();
    if (!selected)
        return;
    TreeItem* first = selected->hasChildren() ? selected->child(0) : nullptr;
    // The walk starts at the first child, so the selected note is not in the counts: items is the
    // number of sub-notes.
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
        // Hidden notes can also sit at the top level of the private tree, tied to the selected
        // note only by their parentId, so that level is searched as well.
        for (TreeItem* item = document_.privateTree().root(); item;
             item = document_.privateTree().nextSibling(item))
            if (branch::recordOf(document_.privateTree(), item).parentId == noteId)
                ++hidden;
        if (hidden > 0)
            hiddenLine = QStringLiteral("WARNING : Hidden Sub-Notes detected!\n");
    }

    QString question;
    QString title;
    // Hidden sub-notes are not part of items: a note that has nothing but hidden ones gets the
    // short question, with the hidden line as the only hint.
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
    // Up to here the branch has only been counted, so a cancel leaves it as it was. With ask false
    // no question is shown.
    if (ask && ui().message(question, title, Ui::Icon::None, Ui::Buttons::OkCancel) != Ui::Answer::Ok)
        return;

    {
        // The pane follows the caret once the branch is gone, not while items are
        // still going: showing "the first note" while the last one is being deleted
        // would put the caret back on the doomed item.
        const bool wasBusy = display_.treeBusy;
        // Set only for the visible tree, and an already busy tree stays busy: the saved value is
        // put back after the walks.
        display_.treeBusy = display_.treeBusy || &tree == &document_.visibleTree();
        if (first) {
            if (includeHidden)
                WalkBranch(tree, first, WalkAction::DeleteHiddenChildren, 0, false);
            // Hidden sub-notes go before the notes they hang below, since their link is the
            // parent's note id. After this walk first points to a deleted item and must not be
            // used.
            WalkBranch(tree, first, WalkAction::Delete, 0, false);
        }
        if (includeHidden)
            WalkBranch(tree, selected, WalkAction::DeleteHiddenChildren, 0, true);
        // The selected note goes last, once nothing is left below it.
        WalkBranch(tree, selected, WalkAction::Delete, 0, true);
        display_.treeBusy = wasBusy;
    }
    if (&tree == &document_.visibleTree())
        context_.showSelectedNote();
}

void TreeCommands::DeleteBranchCommand()
{
    DeleteBranch(true, true);
    document_.SetModified(true);
}

void TreeCommands::ExpandAll()
{
    WalkBranch(document_.visibleTree(), document_.visibleTree().root(), WalkAction::Expand, 0, false);
    if (TreeItem* selected = document_.visibleTree().selectedItem())
        document_.visibleTree().setFirstVisible(selected);
}

void TreeCommands::ExpandCurrent()
{
    TreeItem* selected = document_.visibleTree().selectedItem();
    // This return matters: firstChild of null is the tree's root, so the walk below would expand
    // the whole tree instead of nothing.
    if (!selected)
        return;
    if (selected->hasChildren())
        document_.visibleTree().expand(selected);
    WalkBranch(document_.visibleTree(), document_.visibleTree().firstChild(selected), WalkAction::Expand, 0,
               false);
    document_.visibleTree().setFirstVisible(selected);
}

void TreeCommands::CollapseAll()
{
    if (document_.visibleTree().isEmpty())
        return;
    WalkBranch(document_.visibleTree(), document_.visibleTree().root(), WalkAction::Collapse, 0, false);
    // Collapsing may have moved the caret up to a collapsed ancestor.
    context_.showSelectedNote();
}

void TreeCommands::CollapseCurrent()
{
    TreeItem* selected = document_.visibleTree().selectedItem();
    if (!selected)
        return;
    // The caret is already on the note being collapsed, so neither this nor a collapse below it
    // moves the selection, and the pane needs no refresh as in CollapseAll.
    document_.visibleTree().collapse(selected);
    WalkBranch(document_.visibleTree(), document_.visibleTree().firstChild(selected), WalkAction::Collapse, 0,
               false);
    document_.visibleTree().setFirstVisible(selected);
}

void TreeCommands::DropBranch(TreeItem* source, TreeItem* target, bool dropAfter)
{
    // Whatever happens, the drag is over.
    struct EndDrag {
        NoteTree& tree;
        ~EndDrag() { tree.setDropHighlight(nullptr); }
    } endDrag{document_.visibleTree()};

    if (!source || !target)
        return;
    // A target inside the source's own branch would make the branch its own ancestor.
    if (NoteTree::isSelfOrAncestor(source, target)) {
        ui().beep();
        return;
    }
    TreeItem* newParent = dropAfter ? target->parent() : target;
    // Dropping onto the present parent would change nothing. Dropping after a sibling is let
    // through, because that reorders the children.
    if (!dropAfter && source->parent() == target) {
        ui().beep();
        return;
    }
    const int newDepth = newParent ? NoteTree::depth(newParent) + 1 : 0;
    // The deepest note of the branch decides. With 20 levels and a new depth of 18, a branch one
    // level high ends at depth 19 and passes; one two levels high would reach 20 and is refused.
    if (newDepth + BranchHeight(document_.visibleTree(), source) >= NotesDocument::kMaxLevels) {
        warnLimit(ui(), kTooDeepToMove);
        return;
    }

    NoteTree& tree = document_.visibleTree();
    // With the target at 20 the branch gets 25, so the sort below puts it between the target and a
    // next sibling at 30.
    const qint32 order = document_.recordOf(tree, target).siblingOrder + 5;
    TreeItem* moved = document_.MoveBranch(tree, source, newParent);
    if (!moved) {
        ui().message(QStringLiteral("Internal Error while trying to move selected item"),
                     QStringLiteral("Error"), Ui::Icon::None, Ui::Buttons::Ok);
        return;
    }
    // Set only after a successful move: KeyboardMoves::drop compares this mark, the parent and the
    // row to tell a refused drop.
    document_.SetModified(true);

    if (dropAfter)
        document_.SetSiblingOrder(tree, moved, order);
    // A sub-note carries its top-level ancestor's category; at the top level the
    // branch keeps its own, re-applied to every note below it.
    const qint32 category = document_.recordOf(tree, newParent ? newParent : moved).category;
    SetBranchCategory(tree, moved, category);
    // The flag is only ever added here: a private branch moved out of a private parent stays
    // private.
    if (newParent && document_.recordOf(tree, newParent).isPrivate == 1)
        SetBranchPrivate(moved, 1, 0);

    // A drop onto a note skips the sort, and the branch stays where MoveBranch put it among the
    // children.
    if (dropAfter)
        SortChildren(document_.visibleTree(), newParent);
    // Has to follow the sort, which still needs the order set above to find the branch's place.
    RenumberChildren(document_.visibleTree(), newParent);
}

} // namespace brenmoor
