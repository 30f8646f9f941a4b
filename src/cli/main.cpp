// brenmoor-cli: headless commands over the Brenmoor core.
//
//   brenmoor-cli COMMAND [ARGUMENTS...]
//
// The command comes first; each command parses its own options.

#include "cli/cli_support.h"
#include "cli/command.h"

#include <QCoreApplication>

namespace {

using namespace brenmoor::cli;

// Routes the command line to a registered command. main drops the program name, answers help and
// version requests itself, and otherwise finds the command by its first word and returns the
// result of its run as the exit status. Usage builds its list from Commands(), so a newly
// registered command shows up there without a change here.
QString Usage()
{
    QString text = QStringLiteral("Usage: brenmoor-cli COMMAND [ARGUMENTS...]\n"
                                  "Headless commands over Brenmoor notes databases (.pdb).\n\nCommands:\n");
    for (const Command& command : Commands()) {
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QString::fromUtf8(command.name), QString::fromUtf8(command.synopsis),
                         QString::fromUtf8(command.summary));
    }
    text += QStringLiteral("\n'brenmoor-cli COMMAND --help' describes a command's options.\n"
                           "Exit status: 0 success, 1 the file cannot be opened, read or written, "
                           "2 usage error, 3 not a notes database.\n");
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenmoor-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRENMOOR_VERSION));

    // The first entry is the program's own name, so it goes before the emptiness test.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        PrintError(Usage());
        return kExitUsage;
    }
    // Taking the name out leaves args with just what follows it, which is what run receives.
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        // "help info" becomes "info --help"; a word that names no command falls through to the
        // general usage, still with a success status.
        if (!args.isEmpty() && FindCommand(args.first()))
            return FindCommand(args.first())->run(QStringList{QStringLiteral("--help")});
        PrintOut(Usage());
        return kExitOk;
    }
    if (name == QLatin1String("--version")) {
        PrintOut(QStringLiteral("brenmoor-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return kExitOk;
    }
    const Command* command = FindCommand(name);
    if (!command) {
        PrintError(QStringLiteral("brenmoor-cli: unknown command '%1'\n\n").arg(name) + Usage());
        return kExitUsage;
    }
    return command->run(args);
}
