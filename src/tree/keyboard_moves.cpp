/*
 * Turns a keyboard step into a drop: StepBranch picks a source and a target from the selected
 * note's neighbours, and drop hands them to TreeCommands::DropBranch. Around that call drop
 * remembers note ids, looks the notes up again afterwards, reopens what was expanded and selects
 * the note that was selected before. All of it runs inside one EditHistory::Step, so a single undo
 * takes the whole move back.
 */
#include "tree/keyboard_moves.h"

#include "common/ports.h"
#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/edit_history.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <QString>

#include <set>
#include <vector>

namespace brenmoor {

namespace {

// The step's name: the command's menu text.
QString StepName(BranchStep step)
{
    switch (step) {
    case BranchStep::Up:
        return QStringLiteral("Move Branch Up");
    case BranchStep::Down:
        return QStringLiteral("Move Branch Down");
    case BranchStep::Outdent:
        return QStringLiteral("Move Branch Left");
    case BranchStep::Indent:
        return QStringLiteral("Move Branch Right");
    }
    return QString();
}

// The note ids of the expanded notes of a branch.
std::set<qint32> ExpandedIds(const NotesDocument& document, const NoteTree& tree, const TreeItem* top)
{
    // Ids and not item pointers, because drop compares them with the notes it finds again after
    // the move.
    std::set<qint32> ids;
    std::vector<const TreeItem*> pending{top};
    while (!pending.empty()) {
        const TreeItem* at = pending.back();
        pending.pop_back();
        if (at->isExpanded())
            ids.insert(document.recordOf(tree, at).noteId);
        for (int row = 0; row < at->childCount(); ++row)
            pending.push_back(at->child(row));
    }
    return ids;
}

} // namespace

bool KeyboardMoves::StepBranch(BranchStep step)
{
    NotesDocument& document = context_.document();
    NoteTree& tree = document.visibleTree();
    TreeItem* selected = tree.selectedItem();
    if (!selected || context_.display().treeBusy) {
        context_.ui().beep();
        return false;
    }
    // One step with the drop inside it and the branch opened again as it was.
    EditHistory::Step edit(document.history(), StepName(step));
    document.history().SetStepNote(document.recordOf(tree, selected).noteId);
    TreeItem* previous = tree.previousSibling(selected);
    TreeItem* next = tree.nextSibling(selected);
    switch (step) {
    case BranchStep::Up:
        if (!previous)
            break;
        // After the sibling two up; the first sibling has none, so the one above
        // goes below it instead.
        if (TreeItem* before = tree.previousSibling(previous))
            return drop(selected, before, true, selected);
        // With siblings A, B and B selected, A is dropped after B, which gives B, A. A drop can
        // only land after or inside its target, so there is no direct way to put B first.
        return drop(previous, selected, true, selected);
    case BranchStep::Down:
        if (!next)
            break;
        return drop(selected, next, true, selected);
    case BranchStep::Outdent:
        if (!selected->parent())
            break;
        // The new parent becomes the old parent's own parent, so the branch lands among the old
        // parent's siblings, right below it.
        return drop(selected, selected->parent(), true, selected);
    case BranchStep::Indent:
        if (!previous)
            break;
        return drop(selected, previous, false, selected);
    }
    // Reached only through a break above, when the neighbour or parent the step needs is missing.
    context_.ui().beep();
    return false;
}

bool KeyboardMoves::drop(TreeItem* source, TreeItem* target, bool after, TreeItem* selected)
{
    NotesDocument& document = context_.document();
    NoteTree& tree = document.visibleTree();
    const qint32 movedId = document.recordOf(tree, source).noteId;
    const qint32 selectedId = document.recordOf(tree, selected).noteId;
    const std::set<qint32> expanded = ExpandedIds(document, tree, source);
    const bool wasModified = document.isModified();
    const qint32 parentBefore = document.recordOf(tree, source).parentId;
    const int rowBefore = source->row();

    TreeCommands& commands = context_.treeCommands();
    commands.DropBranch(source, target, after);

    TreeItem* moved = commands.FindByNoteId(tree, movedId, nullptr);
    if (!moved)
        return false;
    // A refused drop leaves the branch where it was, unmoved and unmarked.
    const bool changed = document.recordOf(tree, moved).parentId != parentBefore ||
                         moved->row() != rowBefore || document.isModified() != wasModified;
    // Only opens notes and never closes one, so a note the drop itself expanded stays open.
    std::vector<TreeItem*> pending{moved};
    while (!pending.empty()) {
        TreeItem* at = pending.back();
        pending.pop_back();
        if (expanded.count(document.recordOf(tree, at).noteId) && !at->isExpanded())
            tree.expand(at);
        for (int row = 0; row < at->childCount(); ++row)
            pending.push_back(at->child(row));
    }
    // After an upward step past the first sibling this is another note than the moved one.
    // selectItem also expands the ancestors, so an indented branch shows even when its new parent
    // was collapsed.
    if (TreeItem* keep = commands.FindByNoteId(tree, selectedId, nullptr))
        tree.selectItem(keep);
    return changed;
}

} // namespace brenmoor
