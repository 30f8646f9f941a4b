// brenmoor-cli install FILE [--user NAME]: what "Install On Next HotSync" does, without
// a dialog: the database's copy in the user's Install folder and the user's install
// flag, or the copy in J-Pilot's home and its line in J-Pilot's install list. FILE
// itself is only read.

#include "cli/cli_hotsync.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "app/hotsync_session.h"

#include <QDir>

namespace brenmoor::cli {

namespace {

int RunInstall(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The notes database to install (.pdb)."));
    const QCommandLineOption user = CliHotSync::UserOption();
    parser.addOption(user);
    if (const int status = ParseCommandLine(parser, QStringLiteral("install"), args, 1, 1); status >= 0)
        return status;

    CliWorkspace database;
    if (const int status = database.load(parser.positionalArguments().constFirst()); status != kExitOk)
        return status;
    CliHotSync session;
    if (const int status = session.ChooseUser(QStringLiteral("install"), parser.value(user)); status >= 0)
        return status;
    HotSyncInstaller& installer = session.installer();
    HotSyncSession install(installer, database.workspace(), database.workspace().profile());
    if (!install.InstallOnNextHotSync())
        return kExitFailed;
    PrintOut(QStringLiteral("Installed for the next HotSync: %1\n")
                 .arg(QDir::toNativeSeparators(installer.installPath())));
    // The copy is in place, but the sync will not know of it.
    return installer.flagWritten() ? kExitOk : kExitFailed;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("install", "FILE [--user NAME]",
                     "Install a notes database for the next HotSync (Palm Desktop user or J-Pilot).",
                     brenmoor::cli::RunInstall)
