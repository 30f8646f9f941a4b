/*
 * Collects passwords in masked edits and hands them on as SecretText, emptying the edits as the
 * dialogs finish. The first dialog moves its one text into a member on OK, to be fetched once
 * afterwards. The second passes three texts to a handler while still open, and the handler's
 * answer decides whether it closes. Cancelling or destroying either dialog clears its edits.
 */
#include "gui/password_dialogs.h"

#include "gui/dialog_units.h"
#include "privacy/password_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace brenmoor {

namespace {

// The length limit comes from PasswordStore, so an edit can't hold more characters than the
// store's maximum.
QLineEdit* PasswordEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(PasswordStore::kMaxLength);
    return edit;
}

// The edit's text as a secret; the edit is emptied (its own buffers are Qt's).
SecretText TakeText(QLineEdit* edit)
{
    // The QString keeps its own reference to the characters, so it stays valid after the edit is
    // cleared.
    QString text = edit->text();
    edit->clear();
    return SecretText::take(text);
}

// Places two 50-unit buttons with equal gaps: a width of 160 gives a gap of 20, so OK starts at 20
// and Cancel at 90, leaving 20 on the right. The division rounds down, so a width of 170 gives 23
// and leaves 24. The clicks reach the dialogs' own accept() and reject(), since both are virtual.
void AddButtons(QDialog* dialog, const DialogUnits& units, int top, int width, QPushButton*& ok,
                QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("ctl1"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("ctl2"));
    cancel->setAutoDefault(false);
    const int gap = (width - 100) / 3;
    ok->setGeometry(units.rect(gap, top, 50, 14));
    cancel->setGeometry(units.rect(2 * gap + 50, top, 50, 14));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

// --- PrivatePasswordDialog ---

PrivatePasswordDialog::PrivatePasswordDialog(QWidget* parent) : HelpDialog(kHelpContext, parent)
{
    setObjectName(QStringLiteral("dialog179"));
    setWindowTitle(QStringLiteral("Show Private Records"));
    const DialogUnits units(font());
    setFixedSize(units.size(160, 62));

    auto* label = new QLabel(QStringLiteral("Please enter &Password :"), this);
    label->setGeometry(units.rect(7, 9, 146, 8));
    passwordEdit_ = PasswordEdit(this, QStringLiteral("ctl1067"));
    passwordEdit_->setGeometry(units.rect(7, 20, 146, 12));
    label->setBuddy(passwordEdit_);
    AddButtons(this, units, 41, 160, okButton_, cancelButton_);
    passwordEdit_->setFocus();
}

// Covers a dialog destroyed without accept() or reject() having run.
PrivatePasswordDialog::~PrivatePasswordDialog()
{
    passwordEdit_->clear();
}

// Hands the password over and leaves typed_ empty, so a second call returns nullopt, as does a
// call after cancelling.
std::optional<SecretText> PrivatePasswordDialog::takePassword()
{
    return std::exchange(typed_, std::nullopt);
}

void PrivatePasswordDialog::accept()
{
    // Must come before QDialog::accept(), which ends the dialog; the caller can then fetch the
    // password at once. An empty edit still yields a value, which tells OK with nothing typed
    // apart from Cancel.
    typed_ = TakeText(passwordEdit_);
    QDialog::accept();
}

void PrivatePasswordDialog::reject()
{
    passwordEdit_->clear();
    typed_.reset();
    QDialog::reject();
}

// --- ChangePasswordDialog ---

ChangePasswordDialog::ChangePasswordDialog(bool oldPasswordEnabled, PrivacyUi::ChangeHandler onOk,
                                           QWidget* parent)
    : HelpDialog(kHelpContext, parent), onOk_(std::move(onOk))
{
    setObjectName(QStringLiteral("dialog180"));
    setWindowTitle(QStringLiteral("Change Password"));
    const DialogUnits units(font());
    setFixedSize(units.size(170, 92));

    // Builds one caption and edit pair. The 8-unit label sits 2 units lower to centre on the
    // 12-unit edit: for top 7 the edit spans 7 to 19 and the label 9 to 17. The label is returned
    // by reference because the old password's label is needed again below.
    const auto row = [&](const char* caption, const QString& editName, int top, QLabel*& label) {
        label = new QLabel(QString::fromLatin1(caption), this);
        label->setGeometry(units.rect(7, top + 2, 60, 8));
        QLineEdit* edit = PasswordEdit(this, editName);
        edit->setGeometry(units.rect(70, top, 93, 12));
        label->setBuddy(edit);
        return edit;
    };
    QLabel* newLabel = nullptr;
    QLabel* verifyLabel = nullptr;
    oldEdit_ = row("&Old Password :", QStringLiteral("ctl1066"), 7, oldLabel_);
    oldLabel_->setObjectName(QStringLiteral("ctl1069"));
    newEdit_ = row("&New Password :", QStringLiteral("ctl1067"), 25, newLabel);
    verifyEdit_ = row("&Verify :", QStringLiteral("ctl1068"), 43, verifyLabel);
    AddButtons(this, units, 70, 170, okButton_, cancelButton_);

    // Without a password there is no old one to give.
    oldEdit_->setEnabled(oldPasswordEnabled);
    // The label is disabled along with its edit, and the focus starts in the first edit that can
    // be typed in.
    oldLabel_->setEnabled(oldPasswordEnabled);
    (oldPasswordEnabled ? oldEdit_ : newEdit_)->setFocus();
}

ChangePasswordDialog::~ChangePasswordDialog()
{
    clearEdits();
}

void ChangePasswordDialog::clearEdits()
{
    oldEdit_->clear();
    newEdit_->clear();
    verifyEdit_->clear();
}

void ChangePasswordDialog::accept()
{
    // The texts stay in the edits while the dialog stays open; the copies handed to
    // the check are wiped once it is done.
    QString oldText = oldEdit_->text();
    QString newText = newEdit_->text();
    QString verifyText = verifyEdit_->text();
    // The order is old, new, verify. The new and verify texts aren't compared here; that is left
    // to the handler.
    const PasswordChange texts{SecretText::take(oldText), SecretText::take(newText),
                               SecretText::take(verifyText)};
    // A handler returning false keeps the dialog open with the typed texts intact for correction.
    // Without a handler, OK simply closes.
    if (onOk_ && !onOk_(texts))
        return;
    clearEdits();
    QDialog::accept();
}

void ChangePasswordDialog::reject()
{
    clearEdits();
    QDialog::reject();
}

} // namespace brenmoor
