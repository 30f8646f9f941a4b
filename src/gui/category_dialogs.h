#pragma once

// The small dialogs of the Edit Categories dialog: New Category (190), Rename
// Category (192) and Delete Category (191). F1 in each asks for the help of the
// "Edit &Categories" button.

#include "gui/help_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace brenmoor {

// What the three dialogs share: OK and Cancel, the help topic.
class CategoryNameDialog : public HelpDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 0x10000 + 1014;

    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    CategoryNameDialog(const QString& objectName, const QString& caption, QWidget* parent);
    // Places OK and Cancel side by side at the dialog-unit row top of a dialog width wide.
    void placeButtons(int width, int top);
    // Runs the dialog modally over parent; F1 goes to onHelp.
    bool run(const std::function<void(int)>& onHelp);

private:
    QPushButton* okButton_ = nullptr;     // 1
    QPushButton* cancelButton_ = nullptr; // 2
};

// Dialog 190: the name of a new category.
class NewCategoryDialog : public CategoryNameDialog {
    Q_OBJECT
public:
    explicit NewCategoryDialog(QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return nameEdit_; }
    // The name typed, or nothing on Cancel.
    static std::optional<QString> ask(QWidget* parent, const std::function<void(int)>& onHelp = {});

private:
    QLineEdit* nameEdit_ = nullptr; // 1089
};

// Dialog 192: the new name of the selected category.
class RenameCategoryDialog : public CategoryNameDialog {
    Q_OBJECT
public:
    RenameCategoryDialog(const QString& selected, QWidget* parent = nullptr);
    QLineEdit* selectedEdit() const { return selectedEdit_; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    static std::optional<QString> ask(const QString& selected, QWidget* parent,
                                      const std::function<void(int)>& onHelp = {});

private:
    QLineEdit* selectedEdit_ = nullptr; // 1091
    QLineEdit* nameEdit_ = nullptr;     // 1089
};

// Dialog 191: confirms the deletion of the selected category.
class DeleteCategoryDialog : public CategoryNameDialog {
    Q_OBJECT
public:
    DeleteCategoryDialog(const QString& selected, QWidget* parent = nullptr);
    QLineEdit* selectedEdit() const { return selectedEdit_; }
    // Whether the user chose OK.
    static bool confirm(const QString& selected, QWidget* parent,
                        const std::function<void(int)>& onHelp = {});

private:
    QLineEdit* selectedEdit_ = nullptr; // 1092
};

} // namespace brenmoor
