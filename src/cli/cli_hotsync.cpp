/*
 * Settles which Palm Desktop user a command installs for, with an option value in place of a
 * dialog. ChooseUser works in a fixed order: the installer locates its target and reads the users,
 * and for a Palm Desktop target the wanted name is then checked against that list. The accepted
 * name is left in dialogs_.wantedUser, which selectUser answers from, so it has to be set before
 * GetUser is called.
 */
#include "cli/cli_hotsync.h"

#include "cli/cli_support.h"

#include "hotsync/jpilot_list.h"
#include "storage/windows1252.h"

#include <QDir>

namespace brenmoor::cli {

// installer_ is declared last in the class, so the three members passed to it are already
// constructed here; keep it last.
CliHotSync::CliHotSync() : installer_(ui_, dialogs_, desktop_, JPilotHomeFromEnvironment()) {}

QCommandLineOption CliHotSync::UserOption()
{
    return QCommandLineOption(QStringLiteral("user"),
                              QStringLiteral("The Palm Desktop user (needed when there are several)."),
                              QStringLiteral("NAME"));
}

QString CliHotSync::NoTargetText() const
{
    return QStringLiteral("No Palm Desktop folder is set (U.S. Robotics / Pilot Desktop / Core / Path) "
                          "and there is no J-Pilot home at %1.\n")
        .arg(QDir::toNativeSeparators(installer_.jpilotHome()));
}

int CliHotSync::ChooseUser(const QString& command, const QString& wanted)
{
    if (installer_.LocateTarget() == HotSyncInstaller::Target::None) {
        PrintError(NoTargetText());
        return kExitFailed;
    }
    if (!installer_.ReadUsers())
        return kExitFailed;
    if (installer_.target() == HotSyncInstaller::Target::PalmDesktop) {
        QStringList names;
        for (const PalmUser& user : installer_.userList())
            names << FromWindows1252(user.name);
        if (names.isEmpty()) {
            PrintError(QStringLiteral("brenmoor-cli %1: users.dat holds no user.\n").arg(command));
            return kExitFailed;
        }
        if (wanted.isEmpty() && names.size() > 1) {
            PrintError(QStringLiteral("brenmoor-cli %1: there are several Palm Desktop users; name one with "
                                      "--user: %2\n")
                           .arg(command, names.join(QStringLiteral(", "))));
            return kExitUsage;
        }
        if (!wanted.isEmpty() && !names.contains(wanted)) {
            PrintError(
                QStringLiteral("brenmoor-cli %1: no Palm Desktop user is named '%2'; the users are: %3\n")
                    .arg(command, wanted, names.join(QStringLiteral(", "))));
            return kExitFailed;
        }
        // An empty wanted gets this far only with a single user, who is then taken. Otherwise
        // wanted equals a listed name exactly, letter case included.
        dialogs_.wantedUser = wanted.isEmpty() ? names.first() : wanted;
    }
    return installer_.GetUser() ? -1 : kExitFailed;
}

} // namespace brenmoor::cli
