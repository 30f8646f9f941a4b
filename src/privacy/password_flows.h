#pragma once

// The two password flows: the check before hidden private notes are shown, and the
// Change Password dialog's OK rules.

#include "common/ports.h"
#include "privacy/password_store.h"
#include "privacy/privacy_ports.h"

namespace brenmoor {

// Step 1 of showing hidden private notes: true when they may be shown. Without a
// password nothing is asked; otherwise the Show Private Records dialog asks, and a
// wrong text is reported ("Password Error").
bool MayShowPrivateNotes(const PasswordStore& passwords, Ui& ui, PrivacyUi& privacyUi);

// "Change &Password...": sets, changes or removes the password. Never changes
// whether private notes are hidden.
class ChangePasswordFlow {
public:
    ChangePasswordFlow(PasswordStore& passwords, Ui& ui, PrivacyUi& privacyUi)
        : passwords_(passwords), ui_(ui), privacyUi_(privacyUi)
    {
    }

    // OnChangePassword: runs the dialog until it is accepted or cancelled.
    void Run();
    // The OK button: true when the texts were taken and the dialog may close.
    bool OnOk(const PasswordChange& texts);

private:
    PasswordStore& passwords_;
    Ui& ui_;
    PrivacyUi& privacyUi_;
};

} // namespace brenmoor
