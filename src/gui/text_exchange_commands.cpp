/*
 * Connects the window's export, import and search commands to the code that carries them out. Each
 * handler fetches the workspace when it runs, and the dialogs pass help requests back through the
 * window's HelpRequested signal.
 */
#include "gui/text_exchange_commands.h"

#include "app/workspace.h"
#include "exchange/text_commands.h"
#include "gui/commands.h"
#include "gui/export_notes_dialog.h"
#include "gui/main_window.h"
#include "gui/search_dialog.h"
#include "tree/display_refresh.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

namespace brenmoor {

void InstallTextExchangeCommands(MainWindow& window)
{
    const auto help = [&window](int context) { Q_EMIT window.HelpRequested(context); };

    window.setCommandHandler(command::Export, [&window, help] {
        Workspace& ws = window.workspace();
        // Without a selected item the command ends before the dialog is shown.
        if (!ws.document().visibleTree().selectedItem())
            return;
        const std::optional<ExportNotesDialog::Choice> choice = ExportNotesDialog::run(
            ws.ui(), ws.profile(), ws.document().path(), ws.display().privateHidden, &window, help);
        // An empty choice means there is nothing to export; otherwise the dialog's button, options
        // and file name go on to RunTextExport.
        if (choice)
            RunTextExport(ws, ws.displayRefresh(), choice->button, choice->options, choice->fileName);
    });

    window.setCommandHandler(command::ImportNote, [&window] { ImportTextFileCommand(window.workspace()); });

    const std::pair<int, SearchArea> searches[] = {{command::SearchAll, SearchArea::AllTrees},
                                                   {command::SearchBranch, SearchArea::CurrentTree},
                                                   {command::SearchBelow, SearchArea::BelowCurrentTree}};
    for (const auto& [id, area] : searches) {
        // The init-capture gives each handler its own copy of the area, because C++17 does not let
        // a lambda capture a structured binding by name.
        window.setCommandHandler(id, [&window, help, area = area] {
            Workspace& ws = window.workspace();
            SearchDialog::run(ws.document().visibleTree(), ws.document().mainStore(), ws.ui(), area, &window,
                              help);
        });
    }
}

} // namespace brenmoor
