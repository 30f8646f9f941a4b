// brenmoor-cli new FILE [--force]: an empty notes database from the template.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/notes_format.h"

namespace brenmoor::cli {

namespace {

int RunNew(const QStringList& args)
{
    // The same bytes CreateEmptyDatabase writes, but through a save file, so that a
    // failed write never leaves a truncated file behind.
    return RunCreateDatabaseCommand(QStringLiteral("new"), args, EmptyDatabaseTemplate);
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("new", "FILE [--force]", "Create an empty notes database from the template.",
                     brenmoor::cli::RunNew)
