/*
 * Shared steps for the subcommands: console output, argument parsing, opening a database, writing
 * a file and looking up notes. The parsing and --after helpers return -1 when the command should
 * go on and an exit status of 0 or more when it should end, so callers test for >= 0. The writing
 * helpers instead return the final exit status itself. Failures found here are reported on
 * standard error before the status or null is returned, so a caller only has to pass the status
 * on.
 */
#include "cli/cli_support.h"

#include "cli/command.h"

#include "app/database_info.h"
#include "app/workspace.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace brenmoor::cli {

namespace {

void Print(std::FILE* stream, const QString& text)
{
    // The byte count is passed explicitly, so a NUL inside the text doesn't cut the output short.
    // The flush after each write keeps standard output and standard error in order when both go to
    // the same terminal.
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}

// Packs the first four characters into one number, first character highest: "DATA" gives
// 0x44415441. The text must hold at least four bytes. Going through quint8 keeps a character above
// 0x7F from being sign-extended into the higher bytes.
quint32 Code(const char* text)
{
    return quint32(quint8(text[0])) << 24 | quint32(quint8(text[1])) << 16 | quint32(quint8(text[2])) << 8 |
           quint32(quint8(text[3]));
}

} // namespace

void PrintOut(const QString& text)
{
    Print(stdout, text);
}
void PrintError(const QString& text)
{
    Print(stderr, text);
}

QString CommandHelp(const QCommandLineParser& parser, const QString& command)
{
    // The parser's own usage line names neither the program nor the command correctly
    // for a subcommand; keep only its option list.
    QString help = parser.helpText();
    // Everything from the heading to the end is kept, which includes the argument list Qt prints
    // after the options. Without the heading the help shrinks to the usage line and summary.
    const qsizetype options = help.indexOf(QLatin1String("Options:"));
    help = options >= 0 ? help.mid(options) : QString();
    QString synopsis;
    QString summary;
    // A command that isn't registered still gets a usage line, just without synopsis and summary.
    if (const Command* found = FindCommand(command)) {
        synopsis = QString::fromUtf8(found->synopsis);
        summary = QString::fromUtf8(found->summary);
    }
    QString text = QStringLiteral("Usage: brenmoor-cli %1 %2\n").arg(command, synopsis);
    if (!summary.isEmpty())
        text += summary + QLatin1Char('\n');
    if (!help.isEmpty())
        text += QLatin1Char('\n') + help;
    return text;
}

int UsageError(const QCommandLineParser& parser, const QString& command, const QString& message)
{
    PrintError(QStringLiteral("brenmoor-cli %1: %2\n").arg(command, message) + CommandHelp(parser, command));
    return kExitUsage;
}

int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args,
                     int minPositional, int maxPositional)
{
    const QCommandLineOption help = parser.addHelpOption();
    // Makes "-json" mean --json instead of the four short options j, s, o and n. It has to be set
    // before parse() runs.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() takes the first element as the program name and skips it, while args starts after
    // the command name, so a name is put in front. Unlike process(), parse() returns on an error
    // instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("brenmoor-cli")} + args))
        return UsageError(parser, command, parser.errorText());
    // Help is tested before the positional count, so a command given only --help prints its help
    // rather than "missing argument". An unknown option has already ended in a usage error by
    // then.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        PrintOut(CommandHelp(parser, command));
        return kExitOk;
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < minPositional)
        return UsageError(parser, command, QStringLiteral("missing argument"));
    if (count > maxPositional)
        return UsageError(
            parser, command,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().last()));
    return -1;
}

int ParsePrintCommand(const QString& command, const QStringList& args, const QString& fileHelp,
                      const QString& jsonHelp, PrintCommandLine* line)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), fileHelp);
    const QCommandLineOption json(QStringLiteral("json"), jsonHelp);
    parser.addOption(json);
    // The test is >= 0 because both outcomes that end the command count: 0 after help and 2 after
    // a usage error. On either, *line stays as the caller left it.
    if (const int status = ParseCommandLine(parser, command, args, 1, 1); status >= 0)
        return status;
    line->path = parser.positionalArguments().first();
    line->json = parser.isSet(json);
    return -1;
}

std::unique_ptr<PdbFile> OpenDatabase(const QString& path, bool needNotes, int* status)
{
    *status = kExitFailed;
    // The container reports the faults of a file's contents; that the file cannot be
    // read at all is ours to say.
    const QFileInfo info(path);
    // A path that doesn't exist passes this test on purpose; the open below then reports it with
    // the system's reason.
    if (info.exists() && !info.isFile()) {
        // A device or a pipe could be read forever, or block the open itself.
        PrintError(QStringLiteral("%1: can't open: %2\n")
                       .arg(path, info.isDir() ? QStringLiteral("is a folder")
                                               : QStringLiteral("not a regular file")));
        return nullptr;
    }
    // A trial open only, to get an error text for an unreadable file. It is closed again before
    // OpenPdb opens the file by its path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(QStringLiteral("%1: can't open: %2\n").arg(path, file.errorString()));
        return nullptr;
    }
    file.close();
    std::unique_ptr<PdbFile> pdb = OpenPdb(path);
    if (!pdb)
        return nullptr;
    if (needNotes) {
        const PdbInfo& info = pdb->info;
        // Both codes must match; either one differing makes it some other Palm database and gives
        // status 3 instead of 1.
        if (info.type != Code(kNotesType) || info.creator != Code(kNotesCreator)) {
            PrintError(
                QStringLiteral("%1: not a notes database (type '%2', creator '%3'; a notes database is "
                               "'%4', '%5')\n")
                    .arg(path, HeaderFieldText(CodeToText(info.type)),
                         HeaderFieldText(CodeToText(info.creator)), QLatin1String(kNotesType),
                         QLatin1String(kNotesCreator)));
            *status = kExitNotNotes;
            return nullptr;
        }
        // Matching type and creator don't settle it, since a resource database can carry the same
        // codes.
        if (pdb->resource) {
            PrintError(QStringLiteral("%1: not a notes database (a resource database)\n").arg(path));
            *status = kExitNotNotes;
            return nullptr;
        }
        if (ValidateNotesDatabase(path) != 0) {
            PrintError(QStringLiteral("%1: not a notes database (shorter than 100 bytes)\n").arg(path));
            *status = kExitNotNotes;
            return nullptr;
        }
    }
    *status = kExitOk;
    return pdb;
}

int WriteNewFile(const QString& path, const QByteArray& bytes, bool replace)
{
    const QFileInfo info(path);
    // exists() follows a symbolic link and is false when the link's target is missing. The second
    // test makes such a dangling link count as an existing file too, so it isn't replaced without
    // --force.
    if (info.exists() || info.isSymLink()) {
        if (!replace) {
            PrintError(QStringLiteral("%1: file exists (use --force to replace it)\n").arg(path));
            return kExitFailed;
        }
        // Even with replace set a folder is refused, before the safe writer is called.
        if (info.isDir()) {
            PrintError(QStringLiteral("%1: can't write: is a folder\n").arg(path));
            return kExitFailed;
        }
    }
    QString reason;
    if (!SafeWriteFile(path, bytes, &reason)) {
        PrintError(QStringLiteral("%1: can't write: %2\n").arg(path, reason));
        return kExitFailed;
    }
    return kExitOk;
}

QCommandLineOption ForceOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("f"), QStringLiteral("force")},
                              QStringLiteral("Replace an existing file."));
}

int WriteBuiltDatabase(const QString& command, const QString& path, const QByteArray& image, bool replace)
{
    // Only a null array stands for a failed build. An empty but non-null one would go on and be
    // written as an empty file.
    if (image.isNull()) {
        PrintError(QStringLiteral("brenmoor-cli %1: could not build the database\n").arg(command));
        return kExitFailed;
    }
    return WriteNewFile(path, image, replace);
}

int RunCreateDatabaseCommand(const QString& command, const QStringList& args,
                             const std::function<QByteArray()>& build)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The database file to create."));
    const QCommandLineOption force = ForceOption();
    parser.addOption(force);
    if (const int status = ParseCommandLine(parser, command, args, 1, 1); status >= 0)
        return status;
    // build() runs only once the arguments have parsed, but before WriteNewFile looks at the
    // target, so the image is built even when an existing file is then refused.
    return WriteBuiltDatabase(command, parser.positionalArguments().first(), build(), parser.isSet(force));
}

// Accepts decimal numbers from 1 to the largest int: "12" gives 12, while "0", "-3", "12a" and
// "3000000000" are refused. *noteId is left unchanged on a refusal.
bool ParseNoteId(const QString& text, qint32* noteId)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        return false;
    *noteId = value;
    return true;
}

// Walks the tree rather than the store, so a note that is in the store but not in the visible tree
// gives null. Each item's data() is the index of its record in the main store; returning false
// ends the walk at the first match.
TreeItem* FindNote(Workspace& workspace, qint32 noteId)
{
    TreeItem* found = nullptr;
    workspace.document().visibleTree().forEach([&](TreeItem* item) {
        if (workspace.document().mainStore().at(item->data()).noteId == noteId) {
            found = item;
            return false;
        }
        return true;
    });
    return found;
}

int NoSuchNote(const QString& path, qint32 noteId)
{
    PrintError(QStringLiteral("%1: no note with noteId %2\n").arg(path).arg(noteId));
    return kExitFailed;
}

QCommandLineOption AfterOption(const QString& what)
{
    return QCommandLineOption(
        QStringLiteral("after"),
        QStringLiteral("Add %1 directly after this note, at its level (default: first at the top level).")
            .arg(what),
        QStringLiteral("NOTE_ID"));
}

int ParseAfterOption(const QCommandLineParser& parser, const QCommandLineOption& after,
                     const QString& command, qint32* afterId)
{
    *afterId = 0;
    // 0 can stand for "not given" because ParseNoteId refuses anything below 1; an explicit
    // "--after 0" is therefore a usage error, not the default.
    if (parser.isSet(after) && !ParseNoteId(parser.value(after), afterId))
        return UsageError(
            parser, command,
            QStringLiteral("--after needs a positive noteId, not '%1'").arg(parser.value(after)));
    return -1;
}

int FindAfterNote(Workspace& workspace, const QString& path, qint32 afterId, TreeItem** anchor)
{
    *anchor = nullptr;
    // The lookup happens inside the condition, so with afterId 0 the tree isn't searched and
    // *anchor stays null, meaning first at the top level.
    if (afterId > 0 && !(*anchor = FindNote(workspace, afterId)))
        return NoSuchNote(path, afterId);
    return -1;
}

} // namespace brenmoor::cli
