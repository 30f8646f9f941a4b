#pragma once

// The HotSync part of the running program: the Palm Desktop's settings, J-Pilot's
// home, the two dialogs and the installer (DesktopApp's HotSync state), and the
// binding of "Install &On Next HotSync", "&Don't Install On Next HotSync", "Save &&
// &Install" and the automatic step of the save questions to the main window.

#include "app/install_settings.h"
#include "gui/qt_hotsync_ui.h"
#include "hotsync/hotsync_installer.h"
#include "hotsync/palm_desktop_settings.h"

#include <functional>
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

    // The start-up check; desktopFound.
    bool CheckPalmDesktop();
    // Binds the three commands, their menu states and the automatic step
    // (maybeInstall, run by the save questions of "&Open..." and "&Exit").
    void Bind(MainWindow& window, Workspace& workspace, std::function<void(int atExit)>& maybeInstall);

private:
    std::unique_ptr<PalmDesktopSettings> desktop_;
    QtHotSyncUi qtDialogs_;
    ProfileInstallSettings settings_;
    std::unique_ptr<HotSyncInstaller> installer_;
};

} // namespace brenmoor
