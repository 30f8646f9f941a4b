#pragma once

// Notes to a plain text file: a header naming the database and the time, then one
// block per note: "\r\n", as many dashes as the note's level, a space, the title and
// the text followed by "\r\n" (or "<Picture>\r\n" for a picture note). Bytes are the
// notes' Windows-1252 bytes as held in memory. The whole file is built in memory and
// written in one safe step, so a file that cannot be written is reported and never
// left half written; notes are deleted (by the caller) only after the file is in place.

#include "common/ports.h"
#include "exchange/export_range.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;
struct NoteRecord;

// The option bits passed from the dialog to the export.
enum ExportOption : int {
    kExportSubNotes = 1,    // the sub-notes of every exported note
    kExportCombine = 2,     // stored only, no effect
    kExportDelete = 4,      // delete the exported notes afterwards
    kExportPrivate = 8,     // private notes too
    kExportAllTopLevel = 16 // start at the first top-level note, take every top-level note
};

// The range of the option bits: bit 4 takes the top level (wholeDatabase tells the
// whole-database scope from a category; both walk the tree the same way).
ExportRange RangeFromOptions(int options, bool wholeDatabase = false);

// "Brenmoor Export Data File", the database path and the local date and time in the
// user's locale's long format, then the separator line.
QByteArray ExportHeader(const QString& databasePath, const QDateTime& now);

// Appends one note's block at level.
void AppendNoteBlock(QByteArray& out, const NoteRecord& note, int level);

// What an export did.
struct ExportOutcome {
    enum class Status {
        Written,     // file in place with the blocks of the chosen notes
        NoItems,     // "Export Error #1" to "#3" shown; the file holds the header only
        WriteFailed, // the file could not be written (reported); nothing is changed
    };
    Status status = Status::WriteFailed;
    TreeItem* start = nullptr; // where the range (and a deletion) starts
    int notesWritten = 0;
    qint64 bytesWritten = 0;
};

// The export engine over a tree (the visible tree) and its store.
class TextExport {
public:
    TextExport(const NoteTree& tree, const NoteStore& store, Ui& ui) : tree_(tree), store_(store), ui_(ui) {}

    // Appends the blocks of item, its sub-notes (bit 0) and, when depth > 0 or bit 4
    // is set, its following siblings, at level depth + 1. Returns the blocks written.
    int ExportBranch(const TreeItem* item, QByteArray& out, int depth, int options) const;

    // Appends the blocks of the range chosen by start (the selected item) and options.
    // Shows "Export Error #1", "#2" or "#3" and returns null when there is nothing to
    // export; otherwise returns the item the export (and a deletion) starts from.
    TreeItem* ExportItems(TreeItem* start, QByteArray& out, int options, int* written = nullptr) const;

    // The header and the blocks of the range, written to fileName through a safe write;
    // a file that cannot be written is reported. The deletion step is not run here.
    ExportOutcome ExportNotes(TreeItem* selected, int options, const QString& fileName,
                              const QString& databasePath,
                              const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    const NoteTree& tree_;
    const NoteStore& store_;
    Ui& ui_;
};

// The deletion step after an export is in place, up to the point where notes would be
// deleted: nothing without bit 2; "Export Error #4" without bit 0; then the question,
// which also names the private notes of the range that were not exported. true when
// the caller should delete the range (the start branch, or with bit 4 it and every
// following top-level branch) and mark the database modified.
bool ConfirmExportDeletion(Ui& ui, const NoteTree& tree, const NoteStore& store, const ExportOutcome& outcome,
                           int options);

// The deletion question and its title for the range.
QString ExportDeletionQuestion(bool allTopLevel, int unexportedPrivate);
QString ExportDeletionTitle(bool allTopLevel);

} // namespace brenmoor
