// brenmoor-cli export-text FILE OUT.txt [--note NOTE_ID] [--category NAME | --all]
// [--subnotes] [--private] [--force]: writes notes to a text file, byte for byte as the
// "&Export..." command writes them (header included). Never deletes notes.
// brenmoor-cli import-text FILE TEXT [--after NOTE_ID]: imports a text file as notes
// (after the given note, or first at the top level) and saves FILE with the program's
// safe save; a refused import leaves FILE untouched.
// noteIds are those `brenmoor-cli tree` shows: load order, from 1.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "exchange/text_commands.h"
#include "storage/windows1252.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace brenmoor::cli {

namespace {

// The Display combo's entry of that category name, or -1.
int DisplayEntryOf(const Workspace& workspace, const QString& name)
{
    const QByteArray bytes = ToWindows1252(name);
    const auto& entries = workspace.categories.displayEntries();
    for (size_t index = 1; index < entries.size(); ++index)
        if (entries[index].text == bytes)
            return int(index);
    return -1;
}

QStringList CategoryNames(const Workspace& workspace)
{
    QStringList names;
    const auto& entries = workspace.categories.displayEntries();
    for (size_t index = 1; index < entries.size(); ++index)
        names << QLatin1Char('"') + FromWindows1252(entries[index].text) + QLatin1Char('"');
    return names;
}

int RunExportText(const QStringList& args)
{
    const QString command = QStringLiteral("export-text");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database (.pdb)."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The text file to write (.txt)."));
    const QCommandLineOption note(
        QStringLiteral("note"),
        QStringLiteral("The selected note: exported alone (with --subnotes, with its "
                       "sub-notes)."),
        QStringLiteral("NOTE_ID"));
    const QCommandLineOption category(QStringLiteral("category"),
                                      QStringLiteral("Every top-level note of this category, as the Display "
                                                     "filter shows it."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Every note."));
    const QCommandLineOption subNotes(QStringLiteral("subnotes"),
                                      QStringLiteral("The sub-notes of every exported note too."));
    const QCommandLineOption privateNotes(QStringLiteral("private"), QStringLiteral("Private notes too."));
    const QCommandLineOption force = ForceOption();
    parser.addOptions({note, category, all, subNotes, privateNotes, force});
    if (const int status = ParseCommandLine(parser, command, args, 2, 2); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString& path = positional.at(0);
    const QString& out = positional.at(1);

    if (parser.isSet(category) && parser.isSet(all))
        return UsageError(parser, command, QStringLiteral("--category and --all exclude each other"));
    if (!parser.isSet(note) && !parser.isSet(category) && !parser.isSet(all))
        return UsageError(parser, command, QStringLiteral("give --note NOTE_ID, --category NAME or --all"));
    qint32 noteId = 0;
    if (parser.isSet(note) && !ParseNoteId(parser.value(note), &noteId))
        return UsageError(parser, command,
                          QStringLiteral("--note needs a positive noteId, not '%1'").arg(parser.value(note)));
    const QFileInfo target(out);
    if ((target.exists() || target.isSymLink()) && !parser.isSet(force)) {
        PrintError(QStringLiteral("%1: file exists (use --force to replace it)\n").arg(out));
        return kExitFailed;
    }
    if (target.isDir()) {
        PrintError(QStringLiteral("%1: can't write: is a folder\n").arg(out));
        return kExitFailed;
    }

    CliWorkspace session;
    if (const int status = session.load(path); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    // The header names the database by its full path, as the window's export does.
    workspace.document().setPath(QFileInfo(path).absoluteFilePath());
    if (parser.isSet(category)) {
        const int entry = DisplayEntryOf(workspace, parser.value(category));
        if (entry < 0) {
            PrintError(
                QStringLiteral("%1: no category \"%2\" (categories: %3)\n")
                    .arg(path, parser.value(category), CategoryNames(workspace).join(QStringLiteral(", "))));
            return kExitFailed;
        }
        workspace.SetDisplayFilter(entry);
    }
    if (noteId > 0) {
        TreeItem* item = FindNote(workspace, noteId);
        if (!item)
            return NoSuchNote(path, noteId);
        workspace.document().visibleTree().selectItem(item);
    }

    int options = kExportCombine;
    if (parser.isSet(subNotes))
        options |= kExportSubNotes;
    if (parser.isSet(privateNotes))
        options |= kExportPrivate;
    const ExportNotesForm::Button button = parser.isSet(all)        ? ExportNotesForm::ExportAll
                                           : parser.isSet(category) ? ExportNotesForm::ExportCategory
                                                                    : ExportNotesForm::ExportSelected;
    const ExportOutcome outcome = RunTextExport(workspace, workspace.displayRefresh(), button, options, out);
    if (outcome.status != ExportOutcome::Status::Written)
        return kExitFailed;
    PrintOut(QStringLiteral("exported %1 notes (%2 bytes) to %3\n")
                 .arg(outcome.notesWritten)
                 .arg(outcome.bytesWritten)
                 .arg(out));
    return kExitOk;
}

int RunImportText(const QStringList& args)
{
    const QString command = QStringLiteral("import-text");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The notes database (.pdb); saved in place."));
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("The text file to import."));
    const QCommandLineOption after = AfterOption(QStringLiteral("the notes"));
    parser.addOption(after);
    if (const int status = ParseCommandLine(parser, command, args, 2, 2); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString& path = positional.at(0);
    qint32 afterId = 0;
    if (const int status = ParseAfterOption(parser, after, command, &afterId); status >= 0)
        return status;

    CliWorkspace session;
    if (const int status = session.load(path); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    TreeItem* anchor = nullptr;
    if (const int status = FindAfterNote(workspace, path, afterId, &anchor); status >= 0)
        return status;

    // The titles name the file by its full path, as the window's file dialog gives it.
    const QString text =
        positional.at(1).isEmpty() ? QString() : QFileInfo(positional.at(1)).absoluteFilePath();
    const ImportOutcome outcome = ImportTextFileAfter(workspace, text, anchor);
    if (outcome.created == 0)
        return kExitFailed;
    // The noteId the first new note has when the file is loaded again: its place in
    // the depth-first order of the tree, which holds every note here.
    qint32 noteId = 0;
    workspace.document().visibleTree().forEach([&](TreeItem* visited) {
        ++noteId;
        return visited != outcome.first;
    });
    // The save reports its own failures; FILE is replaced whole or not at all.
    if (!workspace.SaveDatabase(path))
        return kExitFailed;
    PrintOut(QStringLiteral("added %1 notes from note %2 on\n").arg(outcome.created).arg(noteId));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND(
    "export-text",
    "FILE OUT.txt [--note NOTE_ID] [--category NAME | --all] [--subnotes] [--private] [--force]",
    "Write notes to a text file as the Export command does.", brenmoor::cli::RunExportText)
BRENMOOR_CLI_COMMAND("import-text", "FILE TEXT [--after NOTE_ID]",
                     "Import a text file as notes and save the database.", brenmoor::cli::RunImportText)
