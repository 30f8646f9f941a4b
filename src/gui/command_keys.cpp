/*
 * Keeps the keyboard shortcuts in one static table and answers two questions about it: which key
 * sequences a row stands for, and which row belongs to a command number. A row gives its key
 * either as a platform standard key or as fixed text, and the standard field decides which of the
 * two is read.
 */
#include "gui/command_keys.h"

#include "gui/commands.h"

namespace brenmoor {

const std::vector<CommandKey>& CommandKeys()
{
    using namespace command;
    using Key = QKeySequence;
    // Built on the first call and kept until the program ends, so the row pointers from
    // CommandKeyOf stay valid. A row with UnknownKey needs text in its third field, because KeysOf
    // reads it.
    static const std::vector<CommandKey> keys = {
        {Open, Key::Open, nullptr, KeyScope::Window},
        {Save, Key::Save, nullptr, KeyScope::Window},
        {SaveAs, Key::SaveAs, nullptr, KeyScope::Window},
        {Exit, Key::Quit, nullptr, KeyScope::Window}, // with its question, as the close box
        {SearchAll, Key::Find, nullptr, KeyScope::Window},
        {NewSubNote, Key::UnknownKey, "Ctrl+Return; Ctrl+Enter", KeyScope::Window},
        {DeleteBranch, Key::UnknownKey, "Del", KeyScope::Shown}, // the tree's own key
        {MoveBranchUp, Key::UnknownKey, "Alt+Up", KeyScope::Window},
        {MoveBranchDown, Key::UnknownKey, "Alt+Down", KeyScope::Window},
        {OutdentBranch, Key::UnknownKey, "Alt+Left", KeyScope::Window},
        {IndentBranch, Key::UnknownKey, "Alt+Right", KeyScope::Window},
        {ZoomIn, Key::ZoomIn, nullptr, KeyScope::Window},
        {ZoomOut, Key::ZoomOut, nullptr, KeyScope::Window},
        {ZoomActualSize, Key::UnknownKey, "Ctrl+0", KeyScope::Window},
        {Help, Key::UnknownKey, "F1", KeyScope::Shown}, // the window's F1 asks by the focus
        // On the tree only: in the note editor these stay the editor's text keys.
        {CopyBranch, Key::Copy, nullptr, KeyScope::Tree},
        {CutBranch, Key::Cut, nullptr, KeyScope::Tree},
        {PasteAfter, Key::Paste, nullptr, KeyScope::Tree},
    };
    return keys;
}

QList<QKeySequence> KeysOf(const CommandKey& row)
{
    // The platform may give a standard key several bindings or none, so the list can be empty.
    if (row.standard != QKeySequence::UnknownKey)
        return QKeySequence::keyBindings(row.standard);
    // "Ctrl+Return; Ctrl+Enter" becomes two sequences in that order.
    return QKeySequence::listFromString(QString::fromLatin1(row.fixed), QKeySequence::PortableText);
}

const CommandKey* CommandKeyOf(int command)
{
    // The first match wins; a second row for the same command would not be found.
    for (const CommandKey& row : CommandKeys())
        if (row.command == command)
            return &row;
    return nullptr;
}

} // namespace brenmoor
