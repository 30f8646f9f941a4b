#pragma once

// What the privacy commands ask of the GUI beyond the common Ui port: the two
// password dialogs. The typed texts come back as SecretText, wiped after use.

#include "privacy/secret_text.h"

#include <functional>
#include <optional>

namespace brenmoor {

// The three texts of the Change Password dialog.
struct PasswordChange {
    SecretText oldText;
    SecretText newText;
    SecretText verifyText;
};

class PrivacyUi {
public:
    // Called on OK of the Change Password dialog: true closes the dialog, false keeps
    // it open with its texts (the handler has told the user why).
    using ChangeHandler = std::function<bool(const PasswordChange&)>;

    virtual ~PrivacyUi() = default;

    // Dialog 179, "Show Private Records": the typed text on OK, nullopt on Cancel.
    virtual std::optional<SecretText> askPassword() = 0;

    // Dialog 180, "Change Password", modal until onOk accepts or the user cancels.
    // oldPasswordEnabled false disables the old-password edit and its label.
    virtual void changePassword(bool oldPasswordEnabled, const ChangeHandler& onOk) = 0;
};

} // namespace brenmoor
