#pragma once

// The notes of a database file as a plain list in file order: what reading a file
// gives and what writing one takes. The outline (ids, parents, sibling order, tree
// items) is built from it and flattened into it by the document; this side knows the
// records and the container only.

#include "storage/note_record.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include <QString>

#include <functional>
#include <vector>

class QIODevice;

namespace brenmoor {

class ProgressSink;

// Where a note of the file goes in the outline.
struct StoredPlace {
    int depth = 0;
    bool expanded = false;
};

// The notes as the file holds them, in file order: of each record, title, text, flags,
// category and the picture are set. The records are a store's array already, so that
// the document takes them over without a copy of the list.
struct ReadNotesResult {
    std::vector<NoteRecord> records;
    std::vector<StoredPlace> places; // one for each record
    // Some records claimed a depth the outline cannot have at their place; they were
    // placed under the nearest possible parent.
    bool repairedDepths = false;
};

// Decodes every record of the database, in file order, stepping progress once per
// record. Records written elsewhere may claim a depth that has no parent in the
// outline so far: such a record goes under the deepest ancestor it can have (never
// above the top level, never more than one level below the record before it, never
// below the deepest level).
ReadNotesResult ReadStoredNotes(const PdbFile& pdb, ProgressSink& progress);

// One note of a save, in file order: its record, depth and the flags byte's expanded
// and visible bits (the picture and read-only bits come from the record).
struct NoteToWrite {
    const NoteRecord* record = nullptr;
    int depth = 0;
    quint8 flags = 0;
};

// Why writing the notes failed.
enum class WriteNotesError {
    None,
    TooManyNotes, // more records than the header's 16-bit count holds
    NoteTooLong,  // a note's text does not fit a record
    HeaderFailed, // the device refused the header (detail: its error)
    RecordFailed, // the device refused a record's text
    PictureSizeFailed,
    PictureFailed,
};

struct WriteNotesResult {
    WriteNotesError error = WriteNotesError::None;
    QString detail;       // the device's error text for HeaderFailed
    int noteCount = 0;    // TooManyNotes: the notes to write
    QByteArray noteTitle; // NoteTooLong: the note's title
    int characters = 0;   // NoteTooLong: its characters
    bool ok() const { return error == WriteNotesError::None; }
};

// The most characters of a note's title and text a record holds.
int MaxRecordTextCharacters();

// Sets pending's entries and entry count for the notes (sizes, offsets, attributes),
// checking every note against the format's limits before a byte is written.
WriteNotesResult LayOutStoredNotes(PdbFile& pending, const std::vector<NoteToWrite>& notes);
// Writes the container of pending (header, record list, application and sort
// information) followed by the notes' records to out, as LayOutStoredNotes laid them
// out; progress steps once before each record.
WriteNotesResult WriteStoredNotes(QIODevice& out, PdbFile& pending, const std::vector<NoteToWrite>& notes,
                                  ProgressSink& progress);

// Whether the notes are within the format's limits by bounds that read no text (each
// note's bytes as held, carriage returns and all): then they can be written without
// laying them out first (WriteStoredNotesHeaderLast). False says nothing about a note;
// LayOutStoredNotes finds which one, if any, does not fit.
bool FitWithoutLayout(const PdbFile& pending, const std::vector<NoteToWrite>& notes);
// Writes out the same bytes as LayOutStoredNotes and WriteStoredNotes, records first:
// room for the header part, then the records, each measured as it is written, then
// the header part through rewriteStart over that room (false, with the reason in
// out's errorString(), when that fails). The disk can start on the records without
// waiting for a pass that measures them all. For notes that FitWithoutLayout.
WriteNotesResult WriteStoredNotesHeaderLast(QIODevice& out, PdbFile& pending,
                                            const std::vector<NoteToWrite>& notes, ProgressSink& progress,
                                            const std::function<bool(const QByteArray&)>& rewriteStart);

} // namespace brenmoor
