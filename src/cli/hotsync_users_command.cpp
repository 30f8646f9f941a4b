// brenmoor-cli hotsync-users [--json]: where an install for the next HotSync would go:
// the Palm Desktop folder and the users of its users.dat, or the J-Pilot home.

#include "cli/cli_hotsync.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "common/message_format.h"
#include "hotsync/jpilot_list.h"
#include "storage/windows1252.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

// For display only: it turns "/" into the platform's separator, so on Windows "C:/Palm" prints as
// "C:\Palm" and elsewhere the path stays the same.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Finds the target first, then reads its users, and only then builds the output. The JSON object
// and the plain text are filled side by side and one of them is printed at the end, so a new field
// has to be added to both.
int RunHotSyncUsers(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    parser.addOption(json);
    // With both limits at 0, any positional argument is a usage error.
    if (const int status = ParseCommandLine(parser, QStringLiteral("hotsync-users"), args, 0, 0); status >= 0)
        return status;

    CliHotSync session;
    HotSyncInstaller& installer = session.installer();
    const HotSyncInstaller::Target target = installer.LocateTarget();
    if (target == HotSyncInstaller::Target::None) {
        PrintError(session.NoTargetText());
        return kExitFailed;
    }
    if (!installer.ReadUsers())
        return kExitFailed;

    QJsonObject object;
    QString text;
    if (target == HotSyncInstaller::Target::JPilot) {
        const QString home = installer.jpilotHome();
        object = QJsonObject{{QStringLiteral("target"), QStringLiteral("jpilot")},
                             {QStringLiteral("jpilotHome"), Native(home)},
                             {QStringLiteral("installPath"), Native(JPilotInstallPath(home))},
                             {QStringLiteral("installList"), Native(JPilotListPath(home))}};
        text = QStringLiteral("J-Pilot home: %1\nInstall path: %2\nInstall list: %3\n")
                   .arg(Native(home), Native(JPilotInstallPath(home)), Native(JPilotListPath(home)));
    } else {
        // The folder is printed as the settings give it, not passed through Native() as the
        // install paths are.
        const QString desktopPath = ReadDesktopPath(PalmDesktopSettings());
        QJsonArray users;
        text = QStringLiteral("Palm Desktop: %1\n").arg(desktopPath);
        for (const PalmUser& user : installer.userList()) {
            // The install path is built only when the directory passes this check. A user who
            // fails it is still listed, with null as "installPath" in the JSON and a refusal in
            // the text, so a reader of the JSON must expect null there.
            const bool usable = IsSafeUserDirectory(user.directory);
            const QString path =
                usable ? Native(HotSyncInstaller::UserInstallPath(desktopPath, user)) : QString();
            const QString flag = HotSyncInstaller::UserInstallFlagName(user);
            users.append(
                QJsonObject{{QStringLiteral("name"), FromWindows1252(user.name)},
                            {QStringLiteral("directory"), FromWindows1252(user.directory)},
                            {QStringLiteral("userId"), int(user.userId)},
                            {QStringLiteral("installPath"), usable ? QJsonValue(path) : QJsonValue()},
                            {QStringLiteral("flagName"), flag}});
            // The inserts are numbered, so the five values must keep the order name, folder, ID,
            // path, flag; the third is formatted with d and needs an int.
            text += FormatMessage(
                u"User: %1!s!\n  Folder: %2!s!\n  User ID: %3!d!\n  Install path: %4!s!\n  Flag: %5!s!\n",
                {FromWindows1252(user.name), FromWindows1252(user.directory), int(user.userId),
                 usable ? path : QStringLiteral("(refused: the folder leads out of the Palm Desktop)"),
                 flag});
        }
        object = QJsonObject{{QStringLiteral("target"), QStringLiteral("palmDesktop")},
                             {QStringLiteral("desktopPath"), desktopPath},
                             {QStringLiteral("users"), users}};
        // Only the text needs this line; in the JSON the empty "users" array already shows it.
        if (installer.userList().empty())
            text += QStringLiteral("No user in users.dat.\n");
    }
    PrintOut(parser.isSet(json) ? QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented))
                                : text);
    // An empty user list is a failure only for Palm Desktop, where an install needs a user: the
    // output is still printed but the status is 1. With J-Pilot the list isn't shown and has no
    // effect on the status.
    return installer.userList().empty() && target == HotSyncInstaller::Target::PalmDesktop ? kExitFailed
                                                                                           : kExitOk;
}

} // namespace

} // namespace brenmoor::cli

// Registration happens during static initialisation, before main, and the synopsis and summary
// given here are what CommandHelp prints for this command.
BRENMOOR_CLI_COMMAND("hotsync-users", "[--json]",
                     "Show where an install for the next HotSync goes: Palm Desktop users or J-Pilot.",
                     brenmoor::cli::RunHotSyncUsers)
