#pragma once

// Binds the privacy feature to the main window: "&Hide Private Notes" with its check
// mark, the hidden-private indicator, "Change &Password..." and the hiding step after
// every load. The rules are the core's (privacy/); this only connects them.

#include "privacy/hide_private_notes.h"
#include "privacy/password_flows.h"

#include <memory>

namespace brenmoor {

class DesktopApp;
class MainWindow;
class QtPrivacyUi;
class Workspace;

class PrivacyCommands {
public:
    PrivacyCommands(DesktopApp& app, MainWindow& window);
    ~PrivacyCommands();
    PrivacyCommands(const PrivacyCommands&) = delete;
    PrivacyCommands& operator=(const PrivacyCommands&) = delete;

    HidePrivateNotes& hiding() { return hiding_; }
    const PrivacyState& state() const { return state_; }

private:
    void showState();

    MainWindow& window_;
    Workspace& workspace_;
    PrivacyState state_;
    PasswordStore passwords_;
    std::unique_ptr<QtPrivacyUi> privacyUi_;
    HidePrivateNotes hiding_;
    ChangePasswordFlow change_;
};

} // namespace brenmoor
