// MainWindow: the item-category combo 1008 and the "Edit &Categories" button 1014,
// bound to the core's category editor.

#include "gui/main_window.h"

#include "app/workspace.h"
#include "app/workspace_categories.h"
#include "gui/edit_categories_dialog.h"

#include <QComboBox>
#include <QPushButton>

namespace brenmoor {

void MainWindow::installCategoryCommands()
{
    categories_ = std::make_unique<WorkspaceCategories>(workspace());
    connect(static_cast<QPushButton*>(control(1014)), &QPushButton::clicked, this,
            [this] { runCommand(1014); });
    setCommandHandler(1008, [this] { applyItemCategory(); });
    setCommandHandler(1014, [this] { editCategories(); });
}

void MainWindow::applyItemCategory()
{
    // The combo's choice goes to the window first; without one, the first entry.
    const int choice = categoryCombo_->currentIndex();
    categories_->editor().ApplyItemCategory(choice < 0 ? 0 : choice);
}

void MainWindow::editCategories()
{
    EditCategoriesDialog dialog(categories_->editor(), this);
    // Only the main window waits, so that a help window opened from the dialog stays usable.
    dialog.setWindowModality(Qt::WindowModal);
    connect(&dialog, &EditCategoriesDialog::helpRequested, this, &MainWindow::HelpRequested);
    dialog.exec();
}

} // namespace brenmoor
