// brenmoor-cli new FILE [--force]: an empty notes database from the template.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/notes_format.h"

namespace brenmoor::cli {

namespace {

int RunNew(const QStringList& args)
{
    // The same bytes CreateEmptyDatabase writes, through the same safe writer, but
    // refusing to replace a file without --force.
    return RunCreateDatabaseCommand(QStringLiteral("new"), args, EmptyDatabaseTemplate);
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("new", "FILE [--force]", "Create an empty notes database from the template.",
                     brenmoor::cli::RunNew)
