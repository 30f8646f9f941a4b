#pragma once

// The HotSync part bound to the open database and the program's options: what the
// three install commands and the automatic step of the save questions do. The copy is
// written from the workspace as a save would write it; the database's own file, path
// and modified mark stay as they are.

#include "app/install_settings.h"
#include "hotsync/hotsync_installer.h"

namespace brenmoor {

class Workspace;

class HotSyncSession {
public:
    HotSyncSession(HotSyncInstaller& installer, Workspace& workspace, Profile& profile);

    HotSyncInstaller& installer() const { return installer_; }
    // The start-up check; desktopFound.
    bool CheckPalmDesktop();
    // "Install &On Next HotSync", "&Don't Install On Next HotSync", "Save && &Install".
    bool InstallOnNextHotSync();
    void CancelInstall();
    bool SaveAndInstall();
    // The automatic step with the stored "Install Option"; 1 when it installed.
    int MaybeInstall(int exiting);
    // Runs the automatic step from the database's save question and close: right
    // after the user saved at the question (0), and when the program exits without
    // that save (1).
    void FollowSaveQuestions();
    // The copy's writer: the open database as a save writes it.
    HotSyncInstaller::DatabaseWriter writer() const;

private:
    HotSyncInstaller& installer_;
    Workspace& workspace_;
    ProfileInstallSettings settings_;
};

} // namespace brenmoor
