#pragma once

// The category editor bound to a Workspace: its category table and notes document,
// with the Workspace as the editor's host (Display filter, the note pane's category
// choice, branch categories).

#include "categories/category_editor.h"
#include "categories/category_host.h"

namespace brenmoor {

class Ui;
class Workspace;

class WorkspaceCategories final : public CategoryHost {
public:
    // ui receives the editor's messages and questions (the Workspace's own by default).
    explicit WorkspaceCategories(Workspace& workspace);
    WorkspaceCategories(Workspace& workspace, Ui& ui);

    CategoryEditor& editor() { return editor_; }

    int displayFilterIndex() const override;
    void setDisplayFilterIndex(int index) override;
    void RefreshTree() override;
    void SetBranchCategory(NoteTree& tree, TreeItem* item, int slot) override;
    void setCategoryChoice(int index) override;

private:
    Workspace& workspace_;
    CategoryEditor editor_;
};

} // namespace brenmoor
