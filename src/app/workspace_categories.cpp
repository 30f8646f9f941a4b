/*
 * Lets the category editor work on a Workspace: the editor gets the category table and document
 * directly, and reaches the filter, trees and note pane through the host calls forwarded here.
 */
#include "app/workspace_categories.h"

#include "app/workspace.h"

namespace brenmoor {

WorkspaceCategories::WorkspaceCategories(Workspace& workspace)
    : WorkspaceCategories(workspace, workspace.ui())
{
}

WorkspaceCategories::WorkspaceCategories(Workspace& workspace, Ui& ui)
    : workspace_(workspace), editor_(workspace.categories, workspace.document(), ui, *this)
{
}

int WorkspaceCategories::displayFilterIndex() const
{
    return workspace_.display().filterIndex;
}

void WorkspaceCategories::setDisplayFilterIndex(int index)
{
    // An unchanged index emits no signal. A changed one is stored before the signal, so slots
    // already read the new filter; the trees are refreshed separately through RefreshTree.
    if (index == workspace_.display().filterIndex)
        return;
    workspace_.display().filterIndex = index;
    Q_EMIT workspace_.displayFilterChanged(index);
}

void WorkspaceCategories::RefreshTree()
{
    workspace_.RefreshTree();
}

void WorkspaceCategories::SetBranchCategory(NoteTree& tree, TreeItem* item, int slot)
{
    // The tree operation sets every note of the branch through the document's mutator.
    workspace_.treeCommands().SetBranchCategory(tree, item, slot);
}

void WorkspaceCategories::setCategoryChoice(int index)
{
    workspace_.pane.categoryChoice = index;
}

} // namespace brenmoor
