/*
 * Runs the two password dialogs through one shared helper, which connects help, sets the modality
 * and blocks until the dialog closes.
 */
#include "gui/qt_privacy_ui.h"

#include "gui/password_dialogs.h"

#include <utility>

namespace brenmoor {

namespace {

// Only the window below waits: a help window opened from the dialog stays usable.
template <typename Dialog>
int RunModal(Dialog& dialog, QWidget* window, const std::function<void(int)>& onHelp)
{
    if (onHelp)
        QObject::connect(&dialog, &Dialog::helpRequested, &dialog, onHelp);
    // Without a window the modality stays unset, and exec() then makes the dialog
    // application-modal.
    if (window)
        dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

} // namespace

QtPrivacyUi::QtPrivacyUi(QWidget* window, HelpHandler onHelp) : window_(window), onHelp_(std::move(onHelp)) {}

std::optional<SecretText> QtPrivacyUi::askPassword()
{
    PrivatePasswordDialog dialog(window_);
    if (RunModal(dialog, window_, onHelp_) != QDialog::Accepted)
        return std::nullopt;
    return dialog.takePassword();
}

void QtPrivacyUi::changePassword(bool oldPasswordEnabled, const ChangeHandler& onOk)
{
    // The exec() result is dropped because the dialog itself holds onOk for reporting the change.
    ChangePasswordDialog dialog(oldPasswordEnabled, onOk, window_);
    RunModal(dialog, window_, onHelp_);
}

} // namespace brenmoor
