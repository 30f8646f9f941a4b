/*
 * Exports a range of notes to one outline file, with PNG files beside it for OPML and Markdown.
 * ExportOutline turns away the open database as target, builds the outline from the visible tree
 * and hands it to WriteOutlineFiles. That function checks the target and the picture paths first,
 * then writes the pictures, and last the outline text. Its failures travel up as text in *error,
 * and ExportOutline shows them once the busy state is off.
 */
#include "exchange/outline_export.h"

#include "common/ports.h"
#include "common/program.h"
#include "exchange/html_writer.h"
#include "exchange/markdown_writer.h"
#include "exchange/opml_writer.h"
#include "exchange/outline_builder.h"
#include "exchange/picture_png.h"
#include "exchange/text_commands.h"
#include "storage/safe_write.h"
#include "storage/windows1252.h"
#include "tree/core_context.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace brenmoor {

namespace {

// Every file of an export is written whole or not at all.
bool WriteExchangeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    if (SafeWriteFile(path, bytes, &reason))
        return true;
    *error = QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool Refused(const QString& path, bool replace, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = QStringLiteral("%1 is a folder.").arg(QDir::toNativeSeparators(path));
        return true;
    }
    // exists() follows a symbolic link, so a link whose target is gone is noticed only through
    // isSymLink().
    if (!replace && (info.exists() || info.isSymLink())) {
        *error = QStringLiteral("%1 exists already.").arg(QDir::toNativeSeparators(path));
        return true;
    }
    return false;
}

} // namespace

QString OutlineFormatExtension(OutlineFormat format)
{
    switch (format) {
    case OutlineFormat::Opml:
        return QStringLiteral("opml");
    case OutlineFormat::Markdown:
        return QStringLiteral("md");
    case OutlineFormat::Html:
        return QStringLiteral("html");
    }
    return QString();
}

// The outline is taken by value because the picture names are entered into its nodes before the
// writers read them.
bool WriteOutlineFiles(Outline outline, const OutlineHead& head, OutlineFormat format, const QString& path,
                       bool replace, QString* error)
{
    if (Refused(path, replace, error))
        return false;
    if (format != OutlineFormat::Html) {
        const QFileInfo info(path);
        const QDir folder = info.absoluteDir();
        std::vector<std::pair<QString, QByteArray>> pictures;
        bool failed = false;
        // The walk cannot be stopped early, so failed turns the remaining visits into no-ops and
        // keeps the first reason in *error.
        ForEachOutlineNode(outline, [&](OutlineNode& node, int) {
            if (!node.isPicture || failed)
                return;
            const QByteArray png = EncodePicturePng(node.pictureData, node.pictureWidth, node.pictureHeight);
            if (png.isEmpty())
                return; // no valid picture: the outline shows the note without one
            // The number counts encoded pictures, not notes: for "a.b.opml" a first picture that
            // cannot be encoded gets no name, and the next one becomes "a.b-1.png".
            node.pictureFile =
                QStringLiteral("%1-%2.png").arg(info.completeBaseName()).arg(pictures.size() + 1);
            const QString picturePath = folder.filePath(node.pictureFile);
            if (Refused(picturePath, replace, error))
                failed = true;
            pictures.emplace_back(picturePath, png);
        });
        // No picture has been written at this point, so a refusal leaves the folder as it was.
        if (failed)
            return false;
        for (const auto& [picturePath, png] : pictures)
            if (!WriteExchangeFile(picturePath, png, error))
                return false;
    }
    QByteArray bytes;
    switch (format) {
    case OutlineFormat::Opml:
        bytes = WriteOpml(outline, head);
        break;
    case OutlineFormat::Markdown:
        bytes = WriteMarkdown(outline, head);
        break;
    case OutlineFormat::Html:
        bytes = WriteHtml(outline, head);
        break;
    }
    return WriteExchangeFile(path, bytes, error);
}

bool ExportOutline(CoreContext& context, DisplayRefresh& refresh, const OutlineExportRequest& request)
{
    NotesDocument& document = context.document();
    // An outline over the open database file would leave nothing of the notes on the disk.
    const QString target = QFileInfo(request.path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, and a new file cannot be the
    // open database. Resolved paths also match when the request reaches the database through a
    // symbolic link or a relative path.
    if (!target.isEmpty() && target == QFileInfo(document.path()).canonicalFilePath()) {
        context.ui().message(QStringLiteral("The notes could not be exported.\n%1 is the open database.")
                                 .arg(QDir::toNativeSeparators(request.path)),
                             kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        return false;
    }
    ExportRange range = request.range;
    range.privateNotes = range.privateNotes && !context.display().privateHidden;

    Outline outline;
    {
        // Held only for the whole-database scope and released at the end of this block, after the
        // outline is built and before files are written.
        std::optional<AllNotesShown> allShown;
        if (range.scope == ExportScope::All)
            allShown.emplace(context, refresh);
        NoteTree& tree = document.visibleTree();
        RangeStart why = RangeStart::Found;
        const TreeItem* start = RangeStartItem(tree, tree.selectedItem(), range, &why);
        if (!start) {
            // Ends the temporary view before the message appears.
            allShown.reset();
            ShowRangeStartError(context.ui(), why);
            return false;
        }
        outline = BuildOutline(tree, document.mainStore(), start, range);
    }

    OutlineHead head;
    head.title = FromWindows1252(document.database().currentInfo().nameText());
    head.created = QDateTime::currentDateTime();
    QString error;
    context.ui().setBusy(true);
    const bool written =
        WriteOutlineFiles(std::move(outline), head, request.format, request.path, request.replace, &error);
    context.ui().setBusy(false);
    if (!written)
        context.ui().message(QStringLiteral("The notes could not be exported.\n%1").arg(error), kProgramName,
                             Ui::Icon::Exclamation, Ui::Buttons::Ok);
    return written;
}

} // namespace brenmoor
