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
    return ws_.visibleTree;
}

const NoteStore& WorkspaceClipboardDocument::mainStore() const
{
    return ws_.mainStore;
}

NoteTree& WorkspaceClipboardDocument::clipboardTree()
{
    return ws_.clipboardTree;
}

const NoteStore& WorkspaceClipboardDocument::clipboardStore() const
{
    return ws_.clipboardStore;
}

TreeItem* WorkspaceClipboardDocument::insertClipboardNote(TreeItem* clipboardParent, NoteRecord record)
{
    const QByteArray title = record.title;
    const int image = record.isPicture == 1 ? 2 : 0;
    const int index = ws_.nextClipboardIndex;
    ws_.clipboardStore.setWithGrowth(index, std::move(record));
    TreeItem* item = ws_.clipboardTree.insertItem(clipboardParent, title, image, image + 1, index);
    if (item)
        ++ws_.nextClipboardIndex;
    return item;
}

void WorkspaceClipboardDocument::clearClipboard()
{
    NoteStore& store = ws_.clipboardStore;
    ws_.clipboardTree.forEach([&store](TreeItem* item) {
        NoteRecord record = store.get(item->data());
        record.inUse = 0;
        record.releasePicture();
        store.set(item->data(), record);
        return true;
    });
    ws_.clipboardTree.deleteAllItems();
    store.empty();
    ws_.nextClipboardIndex = 0;
}

int WorkspaceClipboardDocument::roomForNotes() const
{
    return Workspace::kMaxNotes - ws_.noteCount();
}

TreeItem* WorkspaceClipboardDocument::insertNote(TreeItem* parent, NoteRecord record)
{
    record.inUse = 1;
    record.noteId = ws_.nextNoteId++;
    record.parentId = parent ? ws_.mainStore.get(parent->data()).noteId : 0;
    const QByteArray title = record.title;
    const int image = record.isPicture == 1 ? 2 : 0;
    const int index = ws_.nextIndex;
    ws_.mainStore.setWithGrowth(index, std::move(record));
    TreeItem* item = ws_.visibleTree.insertItem(parent, title, image, image + 1, index);
    if (!item) {
        ws_.mainStore.set(index, NoteRecord());
        return nullptr;
    }
    ++ws_.nextIndex;
    if (ws_.currentDatabase)
        ++ws_.currentDatabase->entryCount;
    return item;
}

void WorkspaceClipboardDocument::removeBranch(TreeItem* item)
{
    // The pane follows the caret once the branch is gone, not while it goes.
    const bool wasBusy = ws_.treeBusy;
    ws_.treeBusy = true;
    ws_.WalkBranch(ws_.visibleTree, item, WalkAction::Delete, 0, true);
    ws_.treeBusy = wasBusy;
    ws_.ShowSelectedNote();
}

void WorkspaceClipboardDocument::setBranchCategory(TreeItem* item, int category)
{
    ws_.SetBranchCategory(ws_.visibleTree, item, category);
}

void WorkspaceClipboardDocument::markBranchPrivate(TreeItem* item)
{
    ws_.SetBranchPrivate(item, 1, 0);
}

void WorkspaceClipboardDocument::placeItem(TreeItem* item, qint32 order)
{
    ws_.PlaceItem(item, order);
}

std::optional<int> WorkspaceClipboardDocument::displayFilterCategory() const
{
    const int index = ws_.displayFilterIndex;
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
    if (reapplyHiding_)
        reapplyHiding_();
}

void WorkspaceClipboardDocument::setModified()
{
    ws_.SetModified(true);
}

} // namespace brenmoor
