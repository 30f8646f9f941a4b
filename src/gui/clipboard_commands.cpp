/*
 * Connects the window's copy, cut and paste commands to one tree clipboard, and offers to clear
 * that clipboard after a database has been opened. All the wiring happens in the constructor.
 */
#include "gui/clipboard_commands.h"

#include "app/database_session.h"
#include "app/workspace.h"
#include "gui/commands.h"
#include "gui/desktop_app.h"
#include "gui/main_window.h"

#include <utility>

namespace brenmoor {

ClipboardCommands::ClipboardCommands(DesktopApp& app, MainWindow& window, std::function<void()> reapplyHiding)
    : clipboard_(app.workspace(), std::move(reapplyHiding))
{
    // The handlers capture this, so the object must stay alive as long as the window can run these
    // commands.
    window.setCommandHandler(command::CopyItem, [this] { clipboard_.CopyItem(); });
    window.setCommandHandler(command::CopyBranch, [this] { clipboard_.CopyBranch(); });
    window.setCommandHandler(command::CutBranch, [this] { clipboard_.CutBranch(); });
    window.setCommandHandler(command::PasteAsSuper, [this] { clipboard_.PasteAsSuper(); });
    window.setCommandHandler(command::PasteAfter, [this] { clipboard_.PasteAfterCurrent(); });
    window.setCommandHandler(command::PasteInto, [this] { clipboard_.PasteIntoCurrent(); });
    // After "&Open..." (and its hiding step) the clipboard may be cleared.
    QObject::connect(&app.workspace().session(), &DatabaseSession::afterLoad, &window,
                     [this](DatabaseSession::LoadReason reason) {
                         // Loads for any other reason leave the clipboard's contents alone.
                         if (reason == DatabaseSession::LoadReason::Open)
                             clipboard_.ClearClipboard(true);
                     });
}

} // namespace brenmoor
