#include "cli/command.h"

#include <algorithm>
#include <cstring>

namespace brenmoor::cli {

namespace {

// A function-local static, so registrations from other files' static initialisers
// never meet an unconstructed list.
std::vector<Command>& Registry()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace

bool RegisterCommand(const Command& command)
{
    Registry().push_back(command);
    return true;
}

std::vector<Command> Commands()
{
    std::vector<Command> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    return sorted;
}

const Command* FindCommand(const QString& name)
{
    for (const Command& command : Registry()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

} // namespace brenmoor::cli
