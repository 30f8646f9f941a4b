#pragma once

// The tree clipboard's view of the Workspace: its visible tree and main store, and
// the Workspace operations each change of a paste or cut goes through.

#include "tree/clipboard_document.h"

#include <functional>

namespace brenmoor {

class Workspace;

class WorkspaceClipboardDocument final : public ClipboardDocument {
public:
    // reapplyHiding rebuilds the trees with private notes kept hidden (the privacy
    // feature's ReapplyHiding).
    WorkspaceClipboardDocument(Workspace& workspace, std::function<void()> reapplyHiding);

    NoteTree& visibleTree() override;
    const NoteStore& mainStore() const override;
    NoteTree& clipboardTree() override;
    const NoteStore& clipboardStore() const override;
    TreeItem* insertClipboardNote(TreeItem* clipboardParent, NoteRecord record) override;
    void clearClipboard() override;
    int roomForNotes() const override;
    TreeItem* insertNote(TreeItem* parent, NoteRecord record) override;
    void removeBranch(TreeItem* item) override;
    void setBranchCategory(TreeItem* item, int category) override;
    void markBranchPrivate(TreeItem* item) override;
    void placeItem(TreeItem* item, qint32 order) override;
    std::optional<int> displayFilterCategory() const override;
    bool privateHidden() const override;
    void reapplyHiding() override;
    void setModified() override;

private:
    Workspace& ws_;
    std::function<void()> reapplyHiding_;
};

} // namespace brenmoor
