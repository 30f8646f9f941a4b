#pragma once

// Dialog 189, "Edit Categories": the sorted list of the categories with New, Rename,
// Delete and Done. The buttons run the core's category editor, which asks for names
// through the small category dialogs.

#include "gui/help_dialog.h"

class QListWidget;
class QPushButton;

namespace brenmoor {

class CategoryEditor;

class EditCategoriesDialog : public HelpDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 0x10000 + 1014;

    explicit EditCategoriesDialog(CategoryEditor& editor, QWidget* parent = nullptr);

    // The name of the entry selected when a button was last pressed.
    QString selectedName() const { return selected_; }

    QListWidget* list() const { return list_; }
    QPushButton* doneButton() const { return doneButton_; }
    QPushButton* newButton() const { return newButton_; }
    QPushButton* renameButton() const { return renameButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }

private:
    void FillCategoryList();
    void takeSelection();
    void onNew();
    void onRename();
    void onDelete();
    // After a button's dialogs: the list again, and the focus back in this dialog.
    void finishCommand();
    void forwardHelp(int context) { Q_EMIT helpRequested(context); }

    CategoryEditor& editor_;
    QString selected_;
    QListWidget* list_ = nullptr;         // 1088
    QPushButton* doneButton_ = nullptr;   // 1087
    QPushButton* newButton_ = nullptr;    // 1011
    QPushButton* renameButton_ = nullptr; // 1013
    QPushButton* deleteButton_ = nullptr; // 1012
};

} // namespace brenmoor
