/*
 * Gives clipboard operations access to a Workspace's visible tree, clipboard tree and their
 * stores. Copies go into the clipboard tree with their ids kept, while pasted notes enter the
 * visible tree as new ones. Note changes are passed on to the document or the Workspace, so this
 * adapter holds no note data of its own, just the reference and the callback that reapplies
 * hiding.
 */
#include "app/workspace_clipboard.h"

#include "app/workspace.h"

#include <utility>

namespace brenmoor {

WorkspaceClipboardDocument::WorkspaceClipboardDocument(Workspace& workspace,
                                                       std::function<void()> reapplyHiding)
    : ws_(workspace), reapplyHiding_(std::move(reapplyHiding))
{
}

NoteTree& WorkspaceClipboardDocument::visibleTree()
{
    return ws_.document().visibleTree();
}

const NoteStore& WorkspaceClipboardDocument::mainStore() const
{
    return ws_.document().mainStore();
}

NoteTree& WorkspaceClipboardDocument::clipboardTree()
{
    return ws_.document().clipboardTree();
}

const NoteStore& WorkspaceClipboardDocument::clipboardStore() const
{
    return ws_.document().clipboardStore();
}

TreeItem* WorkspaceClipboardDocument::insertClipboardNote(TreeItem* clipboardParent, NoteRecord record)
{
    // The copy keeps every field of its note, its noteId and parentId included.
    return ws_.document().RestoreNote(ws_.document().clipboardTree(), clipboardParent, std::move(record));
}

void WorkspaceClipboardDocument::clearClipboard()
{
    ws_.document().EmptyClipboard();
}

int WorkspaceClipboardDocument::roomForNotes() const
{
    // Counts down from the document's limit: with three notes fewer than kMaxNotes the result is
    // 3, and at the limit it is 0.
    return NotesDocument::kMaxNotes - ws_.document().noteCount();
}

TreeItem* WorkspaceClipboardDocument::insertNote(TreeItem* parent, NoteRecord record)
{
    // A new note: the document gives it its slot, a new noteId and the parent's id.
    return ws_.document().InsertNote(ws_.document().visibleTree(), parent, std::move(record));
}

void WorkspaceClipboardDocument::removeBranch(TreeItem* item)
{
    // The pane follows the caret once the branch is gone, not while it goes.
    const bool wasBusy = ws_.treeBusy;
    ws_.treeBusy = true;
    ws_.document().RemoveBranch(ws_.document().visibleTree(), item);
    // Puts back the earlier value instead of false, so a caller that had already marked the trees
    // busy stays in that state. It comes before ShowSelectedNote because the pane ignores the
    // selection while the trees are busy.
    ws_.treeBusy = wasBusy;
    ws_.ShowSelectedNote();
}

void WorkspaceClipboardDocument::setBranchCategory(TreeItem* item, int category)
{
    ws_.SetBranchCategory(ws_.document().visibleTree(), item, category);
}

void WorkspaceClipboardDocument::markBranchPrivate(TreeItem* item)
{
    // Sets the private value to 1 with ask at 0.
    ws_.SetBranchPrivate(item, 1, 0);
}

void WorkspaceClipboardDocument::placeItem(TreeItem* item, qint32 order)
{
    ws_.PlaceItem(item, order);
}

std::optional<int> WorkspaceClipboardDocument::displayFilterCategory() const
{
    const int index = ws_.displayFilterIndex;
    // Index 0 and entries without a category yield no filter category. The upper bound guards the
    // lookup: with three entries, index 2 is the last one read and 3 gives nullopt. The result is
    // the category's slot, not its position in the list.
    if (index <= 0 || index >= int(ws_.displayEntries.size()) || !ws_.displayEntries[size_t(index)].entry)
        return std::nullopt;
    return ws_.displayEntries[size_t(index)].entry->slot;
}

bool WorkspaceClipboardDocument::privateHidden() const
{
    return ws_.privateHidden;
}

void WorkspaceClipboardDocument::reapplyHiding()
{
    // The callback is optional; calling an empty std::function would throw, so without one this
    // does nothing.
    if (reapplyHiding_)
        reapplyHiding_();
}

void WorkspaceClipboardDocument::setModified()
{
    ws_.SetModified(true);
}

} // namespace brenmoor
