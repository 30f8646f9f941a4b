/*
 * Shows the categories in a list and passes New, Rename and Delete on to the category editor. Each
 * command runs the same way: note the selected name, call the editor with a function that opens
 * the matching small dialog, then rebuild the list. The dialog changes no category itself; what it
 * shows comes from the editor.
 */
#include "gui/edit_categories_dialog.h"

#include "categories/category_editor.h"
#include "gui/category_dialogs.h"
#include "gui/dialog_units.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace brenmoor {

namespace {

QPushButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
    // take Enter away from Done.
    button->setAutoDefault(false);
    return button;
}

} // namespace

EditCategoriesDialog::EditCategoriesDialog(CategoryEditor& editor, QWidget* parent)
    : HelpDialog(kHelpContext, parent), editor_(editor)
{
    setObjectName(QStringLiteral("dialog189"));
    setWindowTitle(QStringLiteral("Edit Categories"));
    const DialogUnits units(font());
    // The fixed size fits the controls with a margin of 7 units: 105 + 50 + 7 = 162 across and 17
    // + 106 + 7 = 130 down.
    setFixedSize(units.size(162, 130));

    auto* label = new QLabel(QStringLiteral("&Categories :"), this);
    label->setGeometry(units.rect(7, 7, 90, 8));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ctl1088"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setGeometry(units.rect(7, 17, 90, 106));
    label->setBuddy(list_);

    doneButton_ = Button(this, 1087, QStringLiteral("D&one"));
    doneButton_->setDefault(true);
    doneButton_->setGeometry(units.rect(105, 17, 50, 14));
    newButton_ = Button(this, 1011, QStringLiteral("&New"));
    newButton_->setGeometry(units.rect(105, 41, 50, 14));
    renameButton_ = Button(this, 1013, QStringLiteral("&Rename"));
    renameButton_->setGeometry(units.rect(105, 59, 50, 14));
    deleteButton_ = Button(this, 1012, QStringLiteral("&Delete"));
    deleteButton_->setGeometry(units.rect(105, 77, 50, 14));

    connect(doneButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(newButton_, &QPushButton::clicked, this, &EditCategoriesDialog::onNew);
    connect(renameButton_, &QPushButton::clicked, this, &EditCategoriesDialog::onRename);
    connect(deleteButton_, &QPushButton::clicked, this, &EditCategoriesDialog::onDelete);
    FillCategoryList();
    list_->setFocus();
}

void EditCategoriesDialog::FillCategoryList()
{
    // addItems appends, so the old entries must go first; the selection goes with them.
    list_->clear();
    list_->addItems(editor_.FillCategoryList());
}

void EditCategoriesDialog::takeSelection()
{
    const QListWidgetItem* item = list_->currentItem();
    // A list can have a current item that is not selected, for example after gaining the focus by
    // keyboard, so both are tested. No selection gives an empty name, which still goes to the
    // editor.
    selected_ = item && item->isSelected() ? item->text() : QString();
}

void EditCategoriesDialog::onNew()
{
    takeSelection();
    // The editor gets a function instead of a name and calls it when it needs one. Help requests
    // from the small dialog leave through this dialog's own signal.
    editor_.NewCommand(
        [this] { return NewCategoryDialog::ask(this, [this](int context) { forwardHelp(context); }); });
    finishCommand();
}

void EditCategoriesDialog::onRename()
{
    takeSelection();
    editor_.RenameCommand(selected_, [this](const QString& name) {
        return RenameCategoryDialog::ask(name, this, [this](int context) { forwardHelp(context); });
    });
    finishCommand();
}

void EditCategoriesDialog::onDelete()
{
    takeSelection();
    editor_.DeleteCommand(selected_, [this](const QString& name) {
        return DeleteCategoryDialog::confirm(name, this, [this](int context) { forwardHelp(context); });
    });
    finishCommand();
}

void EditCategoriesDialog::finishCommand()
{
    // Runs after a cancelled command too, so the selection is lost either way.
    FillCategoryList();
    activateWindow();
    list_->setFocus(Qt::OtherFocusReason);
}

} // namespace brenmoor
