/*
 * Decides from the stored password and the user's answers whether private notes may be shown and
 * whether a password change is accepted. Both flows ask PasswordStore afresh on each run; OnOk is
 * called back by the dialog, and a false result leaves the dialog open for another try.
 */
#include "privacy/password_flows.h"

#include "common/program.h"

namespace brenmoor {

bool MayShowPrivateNotes(const PasswordStore& passwords, Ui& ui, PrivacyUi& privacyUi)
{
    if (!passwords.HasPassword())
        return true;
    const std::optional<SecretText> typed = privacyUi.askPassword();
    // Cancel is refused silently, while a wrong text gets one message and no second try.
    if (!typed)
        return false;
    if (passwords.CheckPassword(*typed))
        return true;
    ui.message(QStringLiteral("Incorrect password !\nPrivate Notes not shown !"),
               QStringLiteral("Password Error"), Ui::Icon::Error, Ui::Buttons::Ok);
    return false;
}

void ChangePasswordFlow::Run()
{
    privacyUi_.changePassword(passwords_.HasPassword(),
                              [this](const PasswordChange& texts) { return OnOk(texts); });
}

bool ChangePasswordFlow::OnOk(const PasswordChange& texts)
{
    // With no password set, the old text is ignored.
    if (passwords_.HasPassword() && !passwords_.CheckPassword(texts.oldText)) {
        ui_.message(QStringLiteral("Invalid Password !"), kProgramName, Ui::Icon::Warning, Ui::Buttons::Ok);
        return false;
    }
    if (!texts.newText.sameText(texts.verifyText)) {
        ui_.message(QStringLiteral("New Password's don't match !"), kProgramName, Ui::Icon::Warning,
                    Ui::Buttons::Ok);
        return false;
    }
    // Comes after the comparison, so an empty new text gets here only if the verify text matched
    // it; on OK, SetPassword then removes the stored password.
    if (texts.newText.isEmpty()) {
        const Ui::Answer answer =
            ui_.message(QStringLiteral("WARNING : If you do not use a password, others will be able to view "
                                       "your hidden records !\nProceed with no password ?\n"),
                        kProgramName, Ui::Icon::None, Ui::Buttons::OkCancel);
        if (answer != Ui::Answer::Ok)
            return false;
    }
    if (!passwords_.SetPassword(texts.newText)) {
        // Only when the hash cannot be made (out of memory): say so rather than
        // close as if the password had been set.
        ui_.message(QStringLiteral("The new password could not be set.\nThe password has not been changed."),
                    kProgramName, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }
    return true;
}

} // namespace brenmoor
