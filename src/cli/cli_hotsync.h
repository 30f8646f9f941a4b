#pragma once

// What the HotSync commands of brenmoor-cli share: the real Palm Desktop settings and
// J-Pilot home, messages on standard error, and the user named by --user instead of
// the Select User dialog.

#include "cli/cli_ports.h"

#include "hotsync/hotsync_installer.h"
#include "hotsync/palm_desktop_settings.h"

#include <QCommandLineOption>

namespace brenmoor::cli {

class CliHotSyncUi final : public HotSyncUi {
public:
    QString wantedUser;
    int selectUser(const QStringList& names) override { return int(names.indexOf(wantedUser)); }
    std::optional<bool> installError() override { return std::nullopt; }
};

class CliHotSync {
public:
    CliHotSync();
    HotSyncInstaller& installer() { return installer_; }
    // The option every command that picks a Palm Desktop user takes.
    static QCommandLineOption UserOption();
    // Chooses the user as --user says: required with several users, and must name
    // one of them. Returns -1 with installPath and installFlagName set when the
    // command should go on, else the exit status after reporting why.
    int ChooseUser(const QString& command, const QString& wanted);
    // Why there is nowhere to install, for standard error.
    QString NoTargetText() const;

private:
    ConsoleUi ui_;
    CliHotSyncUi dialogs_;
    PalmDesktopSettings desktop_;
    HotSyncInstaller installer_;
};

} // namespace brenmoor::cli
