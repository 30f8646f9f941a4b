/*
 * Builds the text of a range of notes in one buffer, writes it to a file, and afterwards asks
 * whether that range may be deleted. ExportNotes drives the export: ExportHeader starts the
 * buffer, ExportItems finds the first note and sizes the range, ExportBranch walks it and
 * AppendNoteBlock formats each note. ConfirmExportDeletion then needs the returned outcome with
 * the same options, because the range is derived from those bits again. Notes are only read here;
 * the deletion itself is the caller's.
 */
#include "exchange/text_export.h"

#include "common/message_format.h"
#include "storage/note_store.h"
#include "storage/safe_write.h"
#include "storage/windows1252.h"
#include "tree/note_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace brenmoor {

// Options 9 (1 + 8) give sub-notes and private notes and leave the scope at ExportRange's default;
// adding 16 makes it Category, or All with wholeDatabase.
ExportRange RangeFromOptions(int options, bool wholeDatabase)
{
    ExportRange range;
    if (options & kExportAllTopLevel)
        range.scope = wholeDatabase ? ExportScope::All : ExportScope::Category;
    range.subNotes = (options & kExportSubNotes) != 0;
    range.privateNotes = (options & kExportPrivate) != 0;
    return range;
}

QByteArray ExportHeader(const QString& databasePath, const QDateTime& now)
{
    QByteArray header("Brenmoor");
    header += " Export Data File";
    header += "\r\nExported from : ";
    // Converted so that the header has the same encoding as the note bytes that follow it.
    header += ToWindows1252(QDir::toNativeSeparators(databasePath));
    header += "\r\nExported on   : ";
    header += ToWindows1252(QLocale::system().toString(now, QLocale::LongFormat));
    header += "\r\n\r\n====================\r\n\r\n";
    return header;
}

void AppendNoteBlock(QByteArray& out, const NoteRecord& note, int level)
{
    out += "\r\n";
    out.append(qsizetype(level), '-');
    out += ' ';
    out += note.title;
    if (note.isPicture == 1) {
        out += "<Picture>\r\n";
    } else {
        // Nothing is put between title and text; a text made by the import brings its own leading
        // "\r\n".
        note.appendTextTo(out);
        out += "\r\n";
    }
}

int TextExport::ExportBranch(const TreeItem* item, QByteArray& out, int depth, int options) const
{
    // Deeper than the start, the siblings always go (they are sub-notes of a note
    // that is exported with its sub-notes).
    ExportRange range = RangeFromOptions(options);
    if (depth > 0)
        range.scope = ExportScope::Category;
    return ForEachExportedNote(tree_, store_, item, range,
                               [&](const TreeItem*, const NoteRecord& note, int level) {
                                   // The walk's level is relative to item, so depth shifts it:
                                   // with depth 2, a note at level 1 gets three dashes.
                                   AppendNoteBlock(out, note, level + depth);
                               });
}

TreeItem* TextExport::ExportItems(TreeItem* start, QByteArray& out, int options, int* written) const
{
    RangeStart why = RangeStart::Found;
    TreeItem* first = RangeStartItem(tree_, start, RangeFromOptions(options), &why);
    // On this path out and *written stay untouched, so the caller's buffer still holds just what
    // it had before.
    if (!first) {
        ShowRangeStartError(ui_, why);
        return nullptr;
    }
    // One pass for the size first: the file is built without a reallocation.
    qsizetype size = out.size();
    ForEachExportedNote(tree_, store_, first, RangeFromOptions(options),
                        [&](const TreeItem*, const NoteRecord& note, int level) {
                            // Must match AppendNoteBlock byte for byte: two line ends and the
                            // space make 5, and "<Picture>" is 9. A picture note at level 2 with a
                            // 4-byte title takes 5 + 2 + 4 + 9 = 20 bytes. Change both together.
                            size +=
                                5 + level + note.title.size() + (note.isPicture == 1 ? 9 : note.textSize());
                        });
    out.reserve(size);
    const int count = ExportBranch(first, out, 0, options);
    if (written)
        *written = count;
    return first;
}

ExportOutcome TextExport::ExportNotes(TreeItem* selected, int options, const QString& fileName,
                                      const QString& databasePath, const QDateTime& now) const
{
    ExportOutcome outcome;
    // Text over the open database file would leave nothing of it on the disk.
    const QString target = QFileInfo(fileName).canonicalFilePath();
    // canonicalFilePath resolves links and is empty for a file that does not exist. The isEmpty
    // test therefore lets a new file through even when the database has no file on disk either.
    if (!target.isEmpty() && target == QFileInfo(databasePath).canonicalFilePath()) {
        ui_.message(FormatMessage(u"The notes cannot be exported to\n%1!s!\n\nIt is the open database.",
                                  {QDir::toNativeSeparators(fileName)}),
                    QStringLiteral("Export Error"), Ui::Icon::Warning, Ui::Buttons::Ok);
        // The status is still the default WriteFailed, which keeps ConfirmExportDeletion from
        // going on.
        return outcome;
    }
    QByteArray bytes = ExportHeader(databasePath, now);
    // With no start item the buffer keeps its header, and the write below still runs; the result
    // is then NoItems.
    TreeItem* start = ExportItems(selected, bytes, options, &outcome.notesWritten);
    QString error;
    if (!SafeWriteFile(fileName, bytes, &error)) {
        // Silence here would let the user believe the notes were saved, and delete them.
        ui_.message(FormatMessage(u"The notes could not be exported to\n%1!s!\n\n%2!s!",
                                  {QDir::toNativeSeparators(fileName), error}),
                    QStringLiteral("Export Error"), Ui::Icon::Warning, Ui::Buttons::Ok);
        // notesWritten already counts the blocks built in memory, so callers must look at the
        // status first. start stays null.
        outcome.status = ExportOutcome::Status::WriteFailed;
        return outcome;
    }
    outcome.bytesWritten = bytes.size();
    outcome.status = start ? ExportOutcome::Status::Written : ExportOutcome::Status::NoItems;
    outcome.start = start;
    return outcome;
}

QString ExportDeletionTitle(bool allTopLevel)
{
    return allTopLevel ? QStringLiteral("Warning - Deleting all notes")
                       : QStringLiteral("Warning - Deleting sub-notes");
}

QString ExportDeletionQuestion(bool allTopLevel, int unexportedPrivate)
{
    QString question =
        allTopLevel ? QStringLiteral("Warning : All notes are about to be deleted !\n")
                    : QStringLiteral("Warning : Selected note and all sub-notes are about to be deleted !\n");
    // Private notes left out of the file would otherwise go without a trace.
    if (unexportedPrivate == 1)
        question += QStringLiteral("1 private note was not exported and will be deleted too !\n");
    else if (unexportedPrivate > 1)
        question += FormatMessage(u"%1!d! private notes were not exported and will be deleted too !\n",
                                  {unexportedPrivate});
    question += QStringLiteral("Do you wish to continue ?");
    return question;
}

bool ConfirmExportDeletion(Ui& ui, const NoteTree& tree, const NoteStore& store, const ExportOutcome& outcome,
                           int options)
{
    if (outcome.status != ExportOutcome::Status::Written || !outcome.start || !(options & kExportDelete))
        return false;
    // Deletion takes whole branches, so sub-notes missing from the file would be lost with their
    // parent.
    if (!(options & kExportSubNotes)) {
        ui.message(QStringLiteral("Error : Cannot delete notes unless sub-notes are also exported !"),
                   QStringLiteral("Export Error #4"), Ui::Icon::Warning, Ui::Buttons::Ok);
        return false;
    }
    const bool all = (options & kExportAllTopLevel) != 0;
    // Counted over the same range as the export, so the question names what the file lacks.
    const int unexported = CountUnexportedPrivateNotes(tree, store, outcome.start, RangeFromOptions(options));
    // Only an explicit Yes returns true; any other answer keeps the notes.
    return ui.message(ExportDeletionQuestion(all, unexported), ExportDeletionTitle(all), Ui::Icon::None,
                      Ui::Buttons::YesNo) == Ui::Answer::Yes;
}

} // namespace brenmoor
