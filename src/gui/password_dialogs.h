#pragma once

// The two password dialogs: 179 "Show Private Records", which asks for the password
// before hidden private notes are shown, and 180 "Change Password", which sets,
// changes or removes it. Their edits are masked and hold 20 characters; the texts
// leave them as SecretText and the edits are emptied when the dialog ends.

#include "gui/help_dialog.h"
#include "privacy/privacy_ports.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor {

class PrivatePasswordDialog : public HelpDialog {
    Q_OBJECT
public:
    // The help context of "&Hide Private Notes", the command that opens it.
    static constexpr int kHelpContext = 360471;

    explicit PrivatePasswordDialog(QWidget* parent = nullptr);
    ~PrivatePasswordDialog() override;

    // The typed text, taken out of the edit once the dialog closed with OK.
    std::optional<SecretText> takePassword();

    void accept() override;
    void reject() override;

    QLineEdit* passwordEdit() const { return passwordEdit_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    QLineEdit* passwordEdit_ = nullptr; // 1067
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::optional<SecretText> typed_;
};

class ChangePasswordDialog : public HelpDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 360477;

    // onOk decides on OK whether the dialog closes (it tells the user why not).
    ChangePasswordDialog(bool oldPasswordEnabled, PrivacyUi::ChangeHandler onOk, QWidget* parent = nullptr);
    ~ChangePasswordDialog() override;

    void accept() override;
    void reject() override;

    QLabel* oldLabel() const { return oldLabel_; }
    QLineEdit* oldEdit() const { return oldEdit_; }
    QLineEdit* newEdit() const { return newEdit_; }
    QLineEdit* verifyEdit() const { return verifyEdit_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    void clearEdits();

    PrivacyUi::ChangeHandler onOk_;
    QLabel* oldLabel_ = nullptr;      // 1069
    QLineEdit* oldEdit_ = nullptr;    // 1066
    QLineEdit* newEdit_ = nullptr;    // 1067
    QLineEdit* verifyEdit_ = nullptr; // 1068
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace brenmoor
