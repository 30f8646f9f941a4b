#pragma once

// The program's keyboard conventions: one row per command with its key. Window keys
// work wherever the focus is in the main window and show in the menus; tree keys
// work only while the note tree has the focus (in the note editor the same keys stay
// the editor's); shown keys are handled by the control that owns them and are only
// written beside the menu entry. A command gets a key by one line in the table.

#include <QKeySequence>
#include <QList>

#include <vector>

namespace brenmoor {

enum class KeyScope { Window, Tree, Shown };

struct CommandKey {
    int command;
    // The platform's standard key, or QKeySequence::UnknownKey for the fixed keys.
    QKeySequence::StandardKey standard;
    const char* fixed; // portable text, "; " between alternatives
    KeyScope scope;
};

const std::vector<CommandKey>& CommandKeys();
// The keys of a row on this platform (the first is the one the menu shows).
QList<QKeySequence> KeysOf(const CommandKey& row);
// The row of a command, or null.
const CommandKey* CommandKeyOf(int command);

} // namespace brenmoor
