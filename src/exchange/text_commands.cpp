#include "exchange/text_commands.h"

#include "app/workspace.h"
#include "tree/notes_document.h"

namespace brenmoor {

namespace {

// --- What the commands need of the notes ---

// A new text note after `after` (first under parent when null), made as the "&New
// Note" command makes one (private below a private note, in its top-level note's
// category, at the top level in the category the Display filter shows), with the
// title and text.
TreeItem* CreateTextNote(Workspace& ws, TreeItem* parent, TreeItem* after, const QByteArray& title,
                         const QByteArray& text)
{
    NotesDocument& document = ws.document();
    NoteTree& tree = document.visibleTree();
    NoteRecord record;
    if (parent) {
        const TreeItem* top = parent;
        while (top->parent())
            top = top->parent();
        record.isPrivate = document.recordOf(tree, parent).isPrivate;
        record.category = document.recordOf(tree, top).category;
    } else if (ws.displayFilterIndex > 0 && ws.displayFilterIndex < int(ws.displayEntries.size()) &&
               ws.displayEntries[size_t(ws.displayFilterIndex)].entry) {
        record.category = ws.displayEntries[size_t(ws.displayFilterIndex)].entry->slot;
    }
    record.title = title;
    record.text = text;
    TreeItem* item = document.InsertNote(tree, parent, record);
    if (!item) {
        ws.ui().message(QStringLiteral("The note could not be created."), QStringLiteral("Importing Error"),
                        Ui::Icon::Warning, Ui::Buttons::Ok);
        return nullptr;
    }
    ws.PlaceItem(item, (after ? document.recordOf(tree, after).siblingOrder : 0) + 5);
    return item;
}

void RemoveNote(Workspace& ws, TreeItem* item)
{
    ws.document().RemoveBranch(ws.document().visibleTree(), item);
}

// Deletes the exported range: the start branch, or it and every following top-level
// branch.
void DeleteExportedRange(Workspace& ws, TreeItem* start, bool allTopLevel)
{
    const bool wasBusy = ws.treeBusy;
    ws.treeBusy = true;
    ws.WalkBranch(ws.document().visibleTree(), start, WalkAction::Delete, 0, !allTopLevel);
    ws.treeBusy = wasBusy;
    ws.SetModified(true);
    ws.ShowSelectedNote();
}

ExportOutcome ExportNotes(Workspace& ws, int options, const QString& fileName, const QDateTime& now)
{
    const NotesDocument& document = ws.document();
    const NoteTree& tree = document.visibleTree();
    const TextExport exporter(tree, document.mainStore(), ws.ui());
    const ExportOutcome outcome =
        exporter.ExportNotes(tree.selectedItem(), options, fileName, ws.databasePath, now);
    if (ConfirmExportDeletion(ws.ui(), tree, document.mainStore(), outcome, options))
        DeleteExportedRange(ws, outcome.start, (options & kExportAllTopLevel) != 0);
    return outcome;
}

} // namespace

AllNotesShown::AllNotesShown(Workspace& ws) : ws_(ws)
{
    ws_.ui().setBusy(true);
    ws_.RememberView();
    ws_.treeBusy = true;
    ws_.displayFilterIndex = 0;
    Q_EMIT ws_.displayFilterChanged(0);
    ws_.RefreshTree();
}

AllNotesShown::~AllNotesShown()
{
    ws_.RestoreView();
    ws_.treeBusy = false;
    ws_.ShowSelectedNote();
    ws_.ui().setBusy(false);
}

ExportOutcome RunTextExport(Workspace& ws, ExportNotesForm::Button button, int options,
                            const QString& fileName, const QDateTime& now)
{
    options &= kExportSubNotes | kExportCombine | kExportDelete | kExportPrivate;
    // Hidden private notes are not in the visible tree, and never go.
    if (ws.privateHidden)
        options &= ~kExportPrivate;
    switch (button) {
    case ExportNotesForm::ExportAll: {
        const AllNotesShown everything(ws);
        return ExportNotes(ws, options | kExportAllTopLevel, fileName, now);
    }
    case ExportNotesForm::ExportCategory: {
        ws.ui().setBusy(true);
        const ExportOutcome outcome = ExportNotes(ws, options | kExportAllTopLevel, fileName, now);
        ws.ui().setBusy(false);
        return outcome;
    }
    case ExportNotesForm::ExportSelected:
        break;
    }
    return ExportNotes(ws, options, fileName, now);
}

ImportOutcome ImportTextFileAfter(Workspace& ws, const QString& path, TreeItem* anchor)
{
    TextImport import(
        ws.ui(),
        [&ws](TreeItem* parent, TreeItem* after, const QByteArray& title, const QByteArray& text) {
            return CreateTextNote(ws, parent, after, title, text);
        },
        [&ws](TreeItem* item) { RemoveNote(ws, item); });
    ws.ui().setBusy(true);
    const ImportOutcome outcome = import.ImportTextFile(path, anchor, ws.noteCount());
    ws.ui().setBusy(false);
    if (outcome.first) {
        ws.SetModified(true);
        ws.document().visibleTree().selectItem(outcome.first);
    }
    ws.ShowSelectedNote();
    return outcome;
}

ImportOutcome ImportTextFileCommand(Workspace& ws)
{
    const std::optional<QString> path = ws.ui().chooseOpenFile(ImportTextFileChoice());
    if (!path)
        return {};
    return ImportTextFileAfter(ws, *path, ws.document().visibleTree().selectedItem());
}

} // namespace brenmoor
