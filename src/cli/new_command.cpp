// brenmoor-cli new FILE [--force]: an empty notes database from the template.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/notes_format.h"

namespace brenmoor::cli {

namespace {

int RunNew(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The database file to create."));
    const QCommandLineOption force = ForceOption();
    parser.addOption(force);
    if (const int status = ParseCommandLine(parser, QStringLiteral("new"), args, 1, 1); status >= 0)
        return status;
    // The same bytes CreateEmptyDatabase writes, but through a save file, so that a
    // failed write never leaves a truncated file behind.
    return WriteNewFile(parser.positionalArguments().first(), EmptyDatabaseTemplate(), parser.isSet(force));
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("new", "FILE [--force]", "Create an empty notes database from the template.",
                     brenmoor::cli::RunNew)
