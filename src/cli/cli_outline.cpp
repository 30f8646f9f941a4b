// brenmoor-cli export FILE OUT --format opml|md|html [--note NOTE_ID] [--category NAME | --all]
//     [--subnotes] [--private] [--force]: writes notes as an OPML outline, a Markdown
//     file or one HTML page, with the ranges and private-note rules of the text export.
// brenmoor-cli import-opml FILE OPML [--after NOTE_ID]: adds an OPML outline as a branch
//     after the given note (or first at the top level) and saves FILE safely; a refused
//     outline exits 1 and leaves FILE untouched.
// noteIds are those `brenmoor-cli tree` shows: load order, from 1.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "exchange/outline_export.h"
#include "exchange/outline_import.h"
#include "storage/windows1252.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace brenmoor::cli {

namespace {

// Takes both --format values and file extensions, hence the aliases: OUT.HTM gives "HTM", lowered
// to "htm", which selects Html. On an unknown name *format is left as it was.
bool ParseFormat(const QString& text, OutlineFormat* format)
{
    const QString name = text.toLower();
    if (name == QLatin1String("opml"))
        *format = OutlineFormat::Opml;
    else if (name == QLatin1String("md") || name == QLatin1String("markdown"))
        *format = OutlineFormat::Markdown;
    else if (name == QLatin1String("html") || name == QLatin1String("htm"))
        *format = OutlineFormat::Html;
    else
        return false;
    return true;
}

// The Display combo entry of a category name (any case), or -1.
int DisplayEntryNamed(const Workspace& workspace, const QString& name)
{
    // Entry 0 is never compared, so a match is 1 or higher and an empty list gives -1. Names are
    // stored in Windows-1252 and converted before comparing; if two differ only in case, the first
    // wins.
    const auto& entries = workspace.categories.displayEntries();
    for (size_t i = 1; i < entries.size(); ++i)
        if (FromWindows1252(entries[i].text).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Checks that need only the arguments come before the load, so a usage error is reported without
// opening FILE. After the load, the category and the note are handed over as workspace state
// (filter and selection), and the request carries just the scope and the switches.
int RunExport(const QStringList& args)
{
    const QString command = QStringLiteral("export");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database (.pdb)."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("opml, md (CommonMark) or html (default: from OUT's "
                                                   "extension)."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption note(
        QStringLiteral("note"),
        QStringLiteral("The selected note: exported alone (with --subnotes, with its "
                       "sub-notes)."),
        QStringLiteral("NOTE_ID"));
    const QCommandLineOption category(QStringLiteral("category"),
                                      QStringLiteral("Export the top-level notes of this category."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Export every top-level note."));
    const QCommandLineOption subNotes(QStringLiteral("subnotes"),
                                      QStringLiteral("Export the sub-notes of every exported note too."));
    const QCommandLineOption includePrivate(QStringLiteral("private"),
                                            QStringLiteral("Export private notes too."));
    const QCommandLineOption force = ForceOption();
    parser.addOptions({format, note, category, all, subNotes, includePrivate, force});
    // A negative status means go on here, while session.load below signals success with kExitOk;
    // the two tests are not interchangeable.
    if (const int status = ParseCommandLine(parser, command, args, 2, 2); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();

    OutlineExportRequest request;
    request.path = positional.at(1);
    // The suffix is the part after the last dot, so "trip.old.md" gives "md". An OUT without an
    // extension gives an empty name, which ParseFormat refuses, so --format is then required.
    const QString formatName = parser.isSet(format) ? parser.value(format) : QFileInfo(request.path).suffix();
    if (!ParseFormat(formatName, &request.format))
        return UsageError(parser, command,
                          QStringLiteral("--format must be opml, md or html, not '%1'").arg(formatName));
    // As export-text: the selected note, unless a category or all notes are asked for.
    if (parser.isSet(category) && parser.isSet(all))
        return UsageError(parser, command, QStringLiteral("--category and --all exclude each other"));
    // One of the three must be given, but --note may accompany either of the others; the scope
    // chosen further down then decides what is exported.
    if (!parser.isSet(note) && !parser.isSet(category) && !parser.isSet(all))
        return UsageError(parser, command, QStringLiteral("give --note NOTE_ID, --category NAME or --all"));
    qint32 noteId = 0;
    if (parser.isSet(note) && !ParseNoteId(parser.value(note), &noteId))
        return UsageError(parser, command,
                          QStringLiteral("--note needs a positive noteId, not '%1'").arg(parser.value(note)));
    request.range.subNotes = parser.isSet(subNotes);
    request.range.privateNotes = parser.isSet(includePrivate);
    request.replace = parser.isSet(force);

    CliWorkspace session;
    if (const int status = session.load(positional.at(0)); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    // The request has no category name put into it: the Display filter set here is what tells the
    // export which category is meant. An unknown name ends the command before anything is written.
    if (parser.isSet(category)) {
        const int entry = DisplayEntryNamed(workspace, parser.value(category));
        if (entry < 0) {
            PrintError(
                QStringLiteral("%1: no category named '%2'\n").arg(positional.at(0), parser.value(category)));
            return kExitFailed;
        }
        workspace.SetDisplayFilter(entry);
    }
    // The note is passed on as the tree's selection, for the same reason. It is looked up even
    // when --all or --category decides the scope, so an unknown noteId still ends the command.
    if (parser.isSet(note)) {
        TreeItem* item = FindNote(workspace, noteId);
        if (!item)
            return NoSuchNote(positional.at(0), noteId);
        workspace.document().visibleTree().selectItem(item);
    }
    // --all comes first, then --category. With "--note 5 --all", note 5 is selected but the scope
    // is All. Selected is reached only when --note was given, because the earlier check refuses a
    // command with none of the three.
    request.range.scope = parser.isSet(all)        ? ExportScope::All
                          : parser.isSet(category) ? ExportScope::Category
                                                   : ExportScope::Selected;
    // Tested after the load, so if FILE cannot be loaded and OUT also exists, the load failure is
    // the one reported. The same flag goes to ExportOutline in request.replace.
    if (!request.replace && QFileInfo::exists(request.path)) {
        PrintError(QStringLiteral("%1: file exists (use --force to replace it)\n").arg(request.path));
        return kExitFailed;
    }
    return ExportOutline(workspace, workspace.displayRefresh(), request) ? kExitOk : kExitFailed;
}

// The outline is added to the tree in memory first, and SaveDatabase is the only step here that
// writes FILE. Each earlier failure returns before it, so that order must stay.
int RunImportOpml(const QStringList& args)
{
    const QString command = QStringLiteral("import-opml");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The notes database (.pdb); saved in place."));
    parser.addPositionalArgument(QStringLiteral("OPML"),
                                 QStringLiteral("The outline file (OPML 1.0 or 2.0)."));
    const QCommandLineOption after = AfterOption(QStringLiteral("the outline"));
    parser.addOption(after);
    if (const int status = ParseCommandLine(parser, command, args, 2, 2); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    // A reference into positional, which must therefore stay unchanged for the rest of the
    // function.
    const QString& path = positional.at(0);
    // noteIds start from 1, so the initial 0 names no note.
    qint32 afterId = 0;
    if (const int status = ParseAfterOption(parser, after, command, &afterId); status >= 0)
        return status;

    CliWorkspace session;
    if (const int status = session.load(path); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    // Stays null unless FindAfterNote sets it; the import receives it as the place to add the
    // branch after, with null for the top level.
    TreeItem* anchor = nullptr;
    if (const int status = FindAfterNote(workspace, path, afterId, &anchor); status >= 0)
        return status;
    // The result is the number of notes made, and 0 counts as failure: returning here skips the
    // save, so FILE keeps its contents.
    const int created = ImportOutlineFile(workspace, positional.at(1), anchor);
    if (created == 0)
        return kExitFailed;
    // The save reports its own failures; FILE is replaced whole or not at all.
    if (!workspace.SaveDatabase(path))
        return kExitFailed;
    // Printed only once the save has succeeded, so a script can take the line as proof that the
    // notes are in FILE.
    PrintOut(QStringLiteral("imported %1 notes\n").arg(created));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

// Registered at global scope, so the handler needs its full name; functions in the unnamed
// namespace are still found through brenmoor::cli. The name here and the command string inside the
// handler are separate literals and should be changed together.
BRENMOOR_CLI_COMMAND("export",
                     "FILE OUT --format opml|md|html [--note NOTE_ID] [--category NAME | --all] [--subnotes] "
                     "[--private] [--force]",
                     "Write notes as an OPML outline, a Markdown file or one HTML page.",
                     brenmoor::cli::RunExport)
BRENMOOR_CLI_COMMAND("import-opml", "FILE OPML [--after NOTE_ID]",
                     "Add an OPML outline as notes and save the database.", brenmoor::cli::RunImportOpml)
