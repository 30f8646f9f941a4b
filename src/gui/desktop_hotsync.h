#pragma once

// The HotSync part of the running program (DesktopApp's HotSync state): the Palm
// Desktop's settings, J-Pilot's home, the two dialogs, the installer and its session
// on the open database, and the binding of "Install &On Next HotSync", "&Don't Install
// On Next HotSync" and "Save && &Install" with their menu states to the main window.

#include "app/hotsync_session.h"
#include "gui/qt_hotsync_ui.h"
#include "hotsync/hotsync_installer.h"
#include "hotsync/palm_desktop_settings.h"

#include <memory>

namespace brenmoor {

class MainWindow;
class Workspace;

class DesktopHotSync {
public:
    // dialogs: null for the program's own dialogs.
    DesktopHotSync(Ui& ui, Profile& profile, std::unique_ptr<PalmDesktopSettings> desktop, QString jpilotHome,
                   HotSyncUi* dialogs = nullptr);
    ~DesktopHotSync();

    HotSyncInstaller& installer() const { return *installer_; }
    HotSyncSession& session() const { return *session_; }

    // The start-up check on workspace's database; desktopFound.
    bool CheckPalmDesktop(Workspace& workspace);
    // Binds the three commands and their menu states.
    void Bind(MainWindow& window);

private:
    Profile& profile_;
    std::unique_ptr<PalmDesktopSettings> desktop_;
    QtHotSyncUi qtDialogs_;
    std::unique_ptr<HotSyncInstaller> installer_;
    std::unique_ptr<HotSyncSession> session_;
};

} // namespace brenmoor
