// brenmoor-cli resave IN OUT: loads IN as the program does and writes it to OUT with
// the program's save (everything shown, size pass, record pass, safe replace). OUT
// may be IN; a failed save leaves OUT as it was.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include <QCommandLineParser>

namespace brenmoor::cli {

namespace {

int RunResave(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The notes database to load (.pdb)."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The file to save it to; may be IN. Replaced whole or not at all."));
    if (const int status = ParseCommandLine(parser, QStringLiteral("resave"), args, 2, 2); status >= 0)
        return status;

    const QStringList files = parser.positionalArguments();
    CliWorkspace session;
    if (const int status = session.load(files.at(0)); status != kExitOk)
        return status;
    // The save reports its own failures through the console Ui.
    return session.workspace().SaveDatabase(files.at(1)) ? kExitOk : kExitFailed;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("resave", "IN OUT", "Load a notes database and save it again as the program does.",
                     brenmoor::cli::RunResave)
