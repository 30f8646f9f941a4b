#pragma once

// What the commands of brenmoor-cli share: exit statuses, output, argument parsing,
// opening a database and writing a new file.

#include "storage/pdb_file.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace brenmoor {
class TreeItem;
class Workspace;
} // namespace brenmoor

namespace brenmoor::cli {

enum ExitStatus {
    kExitOk = 0,
    kExitFailed = 1,   // the file cannot be opened, read as a Palm database, or written
    kExitUsage = 2,    // unknown command, missing or bad arguments
    kExitNotNotes = 3, // a Palm database, but not a notes database
};

// Text to standard output / standard error, as UTF-8.
void PrintOut(const QString& text);
void PrintError(const QString& text);

// Parses the arguments of command (those after its name) with parser, after adding
// the help option. Returns -1 when the command should go on, else the status to end
// with: 0 after printing the help, kExitUsage after reporting a usage error (an
// unknown option, or fewer or more positional arguments than allowed).
int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args,
                     int minPositional, int maxPositional);
// Reports a usage error of command with its help on standard error; returns kExitUsage.
int UsageError(const QCommandLineParser& parser, const QString& command, const QString& message);
// The help of one command: its usage line, summary and options.
QString CommandHelp(const QCommandLineParser& parser, const QString& command);

// FILE [--json] of the commands that print one notes database.
struct PrintCommandLine {
    QString path;
    bool json = false;
};
// Parses FILE [--json] for command, with the help texts of the two. Returns -1 with
// *line filled when the command should go on, else the status to end with (as
// ParseCommandLine does).
int ParsePrintCommand(const QString& command, const QStringList& args, const QString& fileHelp,
                      const QString& jsonHelp, PrintCommandLine* line);

// Opens path as a Palm database. On failure reports why on standard error (the
// container's diagnostic line) and sets *status to kExitFailed; when needNotes is set
// and the database is not a notes database, reports that and sets kExitNotNotes.
std::unique_ptr<PdbFile> OpenDatabase(const QString& path, bool needNotes, int* status);

// Writes bytes to a new file at path through the safe writer (the file appears whole
// or not at all; a failure is reported with the system's reason). An existing file is refused unless replace
// is set. Returns kExitOk, or kExitFailed after reporting why.
int WriteNewFile(const QString& path, const QByteArray& bytes, bool replace);

// The option every command that creates a file takes.
QCommandLineOption ForceOption();

// Writes the database image command built to a new file at path (see WriteNewFile).
// A null image means the builder failed: that is reported and nothing is written.
int WriteBuiltDatabase(const QString& command, const QString& path, const QByteArray& image, bool replace);
// The whole of a command FILE [--force] that writes the database build makes.
int RunCreateDatabaseCommand(const QString& command, const QStringList& args,
                             const std::function<QByteArray()>& build);

// A noteId given on the command line: a positive number.
bool ParseNoteId(const QString& text, qint32* noteId);
// The visible-tree item of the note with that noteId, or null.
TreeItem* FindNote(Workspace& workspace, qint32 noteId);
// Reports that the database at path holds no such note; returns kExitFailed.
int NoSuchNote(const QString& path, qint32 noteId);

// --after NOTE_ID of the commands that add notes; what names what they add ("the outline").
QCommandLineOption AfterOption(const QString& what);
// The noteId given with --after, 0 when it is not given. Returns -1 when the command
// should go on, else kExitUsage after reporting a noteId that is not a positive number.
int ParseAfterOption(const QCommandLineParser& parser, const QCommandLineOption& after,
                     const QString& command, qint32* afterId);
// The note to add after (null for afterId 0). Returns -1 when the command should go on,
// else kExitFailed after reporting that the database at path holds no such note.
int FindAfterNote(Workspace& workspace, const QString& path, qint32 afterId, TreeItem** anchor);

} // namespace brenmoor::cli
