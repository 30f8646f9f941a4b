#pragma once

// The subcommands of brenmoor-cli. Each command lives in its own file and registers
// itself with BRENMOOR_CLI_COMMAND, so adding one touches no shared file:
//
//   namespace { int RunTree(const QStringList& args) { ... } }
//   BRENMOOR_CLI_COMMAND("tree", "FILE [--json]", "Print the note tree", RunTree)
//
// run receives the arguments after the command name and returns the exit status
// (see ExitStatus in cli_support.h). The registration relies on the command files
// being linked into the executable directly (not through a static library).

#include <QStringList>

#include <vector>

namespace brenmoor::cli {

struct Command {
    const char* name;
    const char* synopsis; // arguments after the name, e.g. "FILE [--json]"
    const char* summary;  // one line for the command list
    int (*run)(const QStringList& args);
};

// Adds a command; returns true so that it can initialise a static.
bool RegisterCommand(const Command& command);
// Every registered command, sorted by name.
std::vector<Command> Commands();
// The command of that name, or null.
const Command* FindCommand(const QString& name);

} // namespace brenmoor::cli

#define BRENMOOR_CLI_CONCAT_(a, b) a##b
#define BRENMOOR_CLI_CONCAT(a, b) BRENMOOR_CLI_CONCAT_(a, b)
#define BRENMOOR_CLI_COMMAND(name, synopsis, summary, run)                                                   \
    namespace {                                                                                              \
    [[maybe_unused]] const bool BRENMOOR_CLI_CONCAT(registeredCommand, __LINE__) =                           \
        ::brenmoor::cli::RegisterCommand({name, synopsis, summary, run});                                    \
    }
