/*
 * Implements three small modal dialogs that ask for a new category name, a replacement name or a
 * confirmation. The base class creates OK and Cancel and runs the dialog; each subclass adds its
 * labels and edits, then calls placeButtons(), which also fixes the window size. The static ask()
 * and confirm() functions build a dialog, run it and return the user's answer; changing the
 * categories is left to the caller.
 */
#include "gui/category_dialogs.h"

#include "gui/dialog_units.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brenmoor {

namespace {

constexpr int kWidth = 170;

QLineEdit* NameEdit(QWidget* parent, int id, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

CategoryNameDialog::CategoryNameDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : HelpDialog(kHelpContext, parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    okButton_ = new QPushButton(QStringLiteral("&OK"), this);
    okButton_->setObjectName(QStringLiteral("ctl1"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ctl2"));
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter still means
    // OK.
    cancelButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void CategoryNameDialog::placeButtons(int width, int top)
{
    const DialogUnits units(font());
    // The buttons sit on either side of the centre with a gap of 10 units: for width 170, OK spans
    // 30 to 80 and Cancel 90 to 140.
    okButton_->setGeometry(units.rect(width / 2 - 55, top, 50, 14));
    cancelButton_->setGeometry(units.rect(width / 2 + 5, top, 50, 14));
    // The 21 units are the button height of 14 plus a margin of 7, so a row at 36 gives a dialog
    // 57 units high.
    setFixedSize(units.size(width, top + 21));
}

bool CategoryNameDialog::run(const std::function<void(int)>& onHelp)
{
    // An empty function must not be connected, since calling it would throw. A second run() on the
    // same dialog would connect again and call onHelp twice per request; the static helpers run
    // each dialog once.
    if (onHelp)
        connect(this, &CategoryNameDialog::helpRequested, this, onHelp);
    // Only the window below waits: a help window opened from here stays usable.
    if (parentWidget())
        setWindowModality(Qt::WindowModal);
    // The modality has to be set before this call: exec() makes a dialog application modal when
    // none was chosen, which is what happens without a parent.
    return exec() == QDialog::Accepted;
}

NewCategoryDialog::NewCategoryDialog(QWidget* parent)
    : CategoryNameDialog(QStringLiteral("dialog190"), QStringLiteral("New Category"), parent)
{
    const DialogUnits units(font());
    auto* label = new QLabel(QStringLiteral("New Category Name :"), this);
    label->setGeometry(units.rect(7, 7, kWidth - 14, 8));
    nameEdit_ = NameEdit(this, 1089, false);
    nameEdit_->setGeometry(units.rect(7, 17, kWidth - 14, 12));
    placeButtons(kWidth, 36);
    // The base constructor creates the buttons first, so they come before the edit in the tab
    // order; the explicit focus lets the user type at once.
    nameEdit_->setFocus();
}

std::optional<QString> NewCategoryDialog::ask(QWidget* parent, const std::function<void(int)>& onHelp)
{
    NewCategoryDialog dialog(parent);
    if (!dialog.run(onHelp))
        return std::nullopt;
    // The text is returned as typed, without trimming or checks. OK on an empty edit gives an
    // empty string, which differs from the nullopt of Cancel.
    return dialog.nameEdit()->text();
}

RenameCategoryDialog::RenameCategoryDialog(const QString& selected, QWidget* parent)
    : CategoryNameDialog(QStringLiteral("dialog192"), QStringLiteral("Rename Category"), parent)
{
    const DialogUnits units(font());
    auto* selectedLabel = new QLabel(QStringLiteral("Rename This Category  :"), this);
    selectedLabel->setGeometry(units.rect(7, 7, kWidth - 14, 8));
    selectedEdit_ = NameEdit(this, 1091, true);
    selectedEdit_->setText(selected);
    selectedEdit_->setGeometry(units.rect(7, 17, kWidth - 14, 12));
    auto* nameLabel = new QLabel(QStringLiteral("New Category Name :"), this);
    nameLabel->setGeometry(units.rect(7, 35, kWidth - 14, 8));
    nameEdit_ = NameEdit(this, 1089, false);
    nameEdit_->setGeometry(units.rect(7, 45, kWidth - 14, 12));
    placeButtons(kWidth, 64);
    nameEdit_->setFocus();
}

std::optional<QString> RenameCategoryDialog::ask(const QString& selected, QWidget* parent,
                                                 const std::function<void(int)>& onHelp)
{
    RenameCategoryDialog dialog(selected, parent);
    if (!dialog.run(onHelp))
        return std::nullopt;
    // The name may be empty or equal to the old one; the caller has to deal with both.
    return dialog.nameEdit()->text();
}

DeleteCategoryDialog::DeleteCategoryDialog(const QString& selected, QWidget* parent)
    : CategoryNameDialog(QStringLiteral("dialog191"), QStringLiteral("Delete Category"), parent)
{
    const DialogUnits units(font());
    auto* label = new QLabel(QStringLiteral("Delete This Category  :"), this);
    label->setGeometry(units.rect(7, 7, kWidth - 14, 8));
    selectedEdit_ = NameEdit(this, 1092, true);
    selectedEdit_->setText(selected);
    selectedEdit_->setGeometry(units.rect(7, 17, kWidth - 14, 12));
    placeButtons(kWidth, 36);
    // The edit here is read-only, so the focus goes to OK and Enter confirms straight away.
    okButton()->setFocus();
}

bool DeleteCategoryDialog::confirm(const QString& selected, QWidget* parent,
                                   const std::function<void(int)>& onHelp)
{
    DeleteCategoryDialog dialog(selected, parent);
    return dialog.run(onHelp);
}

} // namespace brenmoor
