// brenmoor-cli export-picture FILE NOTE_ID OUT.bmp: writes a picture note's picture as
// a monochrome bitmap file.
// brenmoor-cli import-picture FILE BMP WIDTHxHEIGHT [--after NOTE_ID]: converts a
// monochrome bitmap at one of the allowed sizes, adds it as a picture note (after the
// given note, or first at the top level) and saves FILE with the program's safe save.
// noteIds are those `brenmoor-cli tree` shows: load order, from 1.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "pictures/bitmap_importer.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"
#include "pictures/picture_flows.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace brenmoor::cli {

namespace {

int RunExportPicture(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database (.pdb)."));
    parser.addPositionalArgument(QStringLiteral("NOTE_ID"),
                                 QStringLiteral("The picture note, numbered as `tree` shows them."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The bitmap file to write (.bmp)."));
    const QCommandLineOption force = ForceOption();
    parser.addOption(force);
    if (const int status = ParseCommandLine(parser, QStringLiteral("export-picture"), args, 3, 3);
        status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    qint32 noteId = 0;
    if (!ParseNoteId(positional.at(1), &noteId))
        return UsageError(
            parser, QStringLiteral("export-picture"),
            QStringLiteral("NOTE_ID must be a positive number, not '%1'").arg(positional.at(1)));

    CliWorkspace session;
    if (const int status = session.load(positional.at(0)); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    TreeItem* item = FindNote(workspace, noteId);
    if (!item)
        return NoSuchNote(positional.at(0), noteId);
    const NoteRecord note = workspace.document().mainStore().get(item->data());
    if (note.isPicture != 1) {
        PrintError(QStringLiteral("%1: note %2 is not a picture note\n").arg(positional.at(0)).arg(noteId));
        return kExitFailed;
    }
    const QByteArray bitmap = BuildPictureBmp(note);
    if (bitmap.isEmpty()) {
        PrintError(QStringLiteral("%1: note %2 has no valid picture size (%3 x %4)\n")
                       .arg(positional.at(0))
                       .arg(noteId)
                       .arg(note.pictureWidth)
                       .arg(note.pictureHeight));
        return kExitFailed;
    }
    return WriteNewFile(positional.at(2), bitmap, parser.isSet(force));
}

int RunImportPicture(const QStringList& args)
{
    const QString command = QStringLiteral("import-picture");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The notes database (.pdb); saved in place."));
    parser.addPositionalArgument(QStringLiteral("BMP"), QStringLiteral("A monochrome bitmap file."));
    parser.addPositionalArgument(
        QStringLiteral("WIDTHxHEIGHT"),
        QStringLiteral("The picture size: width 160, 320, 480, 640 or 800, height 125, "
                       "250, 375 or 500. The bitmap is placed at the top left, not "
                       "scaled."));
    const QCommandLineOption after = AfterOption(QStringLiteral("the picture"));
    parser.addOption(after);
    if (const int status = ParseCommandLine(parser, command, args, 3, 3); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString& path = positional.at(0);

    static const QRegularExpression sizePattern(QStringLiteral("^(\\d{1,6})[xX](\\d{1,6})$"));
    const QRegularExpressionMatch size = sizePattern.match(positional.at(2));
    if (!size.hasMatch())
        return UsageError(
            parser, command,
            QStringLiteral("the size must be WIDTHxHEIGHT, e.g. 160x125, not '%1'").arg(positional.at(2)));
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

    BitmapImporter importer;
    if (importer.Load(positional.at(1)) != 1 ||
        importer.Convert(size.captured(1).toInt(), size.captured(2).toInt()) != 1) {
        ShowImportStatus(workspace.ui(), importer.status());
        return kExitFailed;
    }
    TreeItem* item = AddImportedPicture(workspace, *importer.GetPictureInfo(), anchor);
    if (!item)
        return kExitFailed;
    // The noteId the note has when the file is loaded again: its place in the
    // depth-first order of the tree, which holds every note here (all shown).
    qint32 noteId = 0;
    workspace.document().visibleTree().forEach([&](TreeItem* visited) {
        ++noteId;
        return visited != item;
    });
    // The save reports its own failures; FILE is replaced whole or not at all.
    if (!workspace.SaveDatabase(path))
        return kExitFailed;
    PrintOut(QStringLiteral("added picture note %1 (%2 x %3)\n")
                 .arg(noteId)
                 .arg(importer.GetPictureInfo()->width)
                 .arg(importer.GetPictureInfo()->height));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("export-picture", "FILE NOTE_ID OUT.bmp [--force]",
                     "Write a picture note's picture as a monochrome bitmap file.",
                     brenmoor::cli::RunExportPicture)
BRENMOOR_CLI_COMMAND("import-picture", "FILE BMP WIDTHxHEIGHT [--after NOTE_ID]",
                     "Add a monochrome bitmap as a picture note and save the database.",
                     brenmoor::cli::RunImportPicture)
