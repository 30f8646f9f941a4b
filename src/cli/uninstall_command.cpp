// brenmoor-cli uninstall [--user NAME]: withdraws what an earlier install left for the
// user: the copy in the Install folder (only when it is a notes database) and, for
// J-Pilot, its line in the install list. The install flag is left as it is.

#include "cli/cli_hotsync.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include <QDir>
#include <QFileInfo>

namespace brenmoor::cli {

namespace {

int RunUninstall(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption user = CliHotSync::UserOption();
    parser.addOption(user);
    if (const int status = ParseCommandLine(parser, QStringLiteral("uninstall"), args, 0, 0); status >= 0)
        return status;

    CliHotSync session;
    if (const int status = session.ChooseUser(QStringLiteral("uninstall"), parser.value(user)); status >= 0)
        return status;
    HotSyncInstaller& installer = session.installer();
    const bool present = QFileInfo::exists(installer.installPath());
    if (!installer.RemoveEarlierInstall())
        return kExitFailed;
    PrintOut((present ? QStringLiteral("Removed: %1\n") : QStringLiteral("Nothing was installed at %1\n"))
                 .arg(QDir::toNativeSeparators(installer.installPath())));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("uninstall", "[--user NAME]",
                     "Withdraw an earlier install for the next HotSync (Palm Desktop user or J-Pilot).",
                     brenmoor::cli::RunUninstall)
