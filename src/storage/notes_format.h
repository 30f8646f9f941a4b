#pragma once

// The meaning of the bytes of a notes database inside the container.

#include "storage/note_record.h"

#include <QByteArray>
#include <QString>

namespace brenmoor {

constexpr char kNotesType[] = "CVD2";
constexpr char kNotesCreator[] = "CVA1";
constexpr char kNewDatabaseName[] = "CorvellDB";
constexpr int kMaxDepth = 19;              // depths 0..19
constexpr int kMaxNotes = 10000;           // notes of a database the program creates up to
constexpr int kMaxRecords = 65535;         // records a file can hold (a 16-bit count)
constexpr int kMaxNoteLength = 28672;      // characters of a note's title and text in the editor
constexpr int kMaxRecordTextBytes = 65536; // flags, depth, text and terminator
constexpr int kAppInfoCategoryBytes = 276; // name bits, names, ids, last id, padding

// Record flags byte.
enum RecordFlag : quint8 {
    kFlagExpanded = 0x80,
    kFlagVisible = 0x40,
    kFlagPicture = 0x20,
    kFlagReadOnly = 0x10,
};
constexpr quint32 kAttrPrivate = 0x10;

// 0 when path names a notes database (type and creator match, not a resource
// database), 1 otherwise.
int ValidateNotesDatabase(const QString& path);
// Writes the 404-byte template, whole or not at all; 0 on success, 1 on failure with
// the system's reason in *reason when given.
int CreateEmptyDatabase(const QString& path, QString* reason = nullptr);
// The template bytes.
const QByteArray& EmptyDatabaseTemplate();

// A record decoded as a note. title/text/picture fields as a NoteRecord holds them.
struct DecodedRecord {
    quint8 flags = 0;
    qint8 depth = 0;
    QByteArray title;
    QByteArray text; // "\r\n" line breaks; empty for a picture
    bool isPicture = false;
    bool isReadOnly = false;
    bool isExpanded = false;
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    QByteArray pictureData;
    // A picture record too short for its width and height: it is decoded as the text
    // note its bytes would be without the picture flag (title and body kept), so that
    // the note survives; flags still holds the stored byte.
    bool truncatedPicture = false;
};
// Never reads outside data[0..size); a record shorter than flags and depth decodes with
// the missing bytes as zero.
DecodedRecord DecodeRecord(const char* data, int size);

// Where the parts of a record lie in its bytes, found in one pass without copying
// anything: what DecodeRecord copies out (the title as it stands, the body with a
// carriage return put before each of its line feeds, the picture bytes as they stand).
struct RecordLayout {
    quint8 flags = 0;
    qint8 depth = 0;
    bool isPicture = false;
    bool isReadOnly = false;
    bool isExpanded = false;
    bool truncatedPicture = false;
    const char* title = nullptr;
    qsizetype titleSize = 0;
    const char* body = nullptr; // empty for a picture
    qsizetype bodySize = 0;
    bool bodyRunsToFirstZero = false; // BodyEnd::LeftToTheReader: the body ends at its first zero byte
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    const char* picture = nullptr;
    qsizetype pictureSize = 0;
};
// Whether LayOutRecord finds where a text note's body ends (its zero terminator) or
// leaves the body running to the end of the record, for a reader that cuts it at its
// first zero byte only when the body is needed (a load, where most bodies are not).
enum class BodyEnd { Found, LeftToTheReader };
RecordLayout LayOutRecord(const char* data, int size, BodyEnd bodyEnd = BodyEnd::Found);

// The flags, depth, text (carriage returns removed) and terminator of a record,
// followed for a picture by width, height and the picture bytes. Of flags only the
// expanded and visible bits are taken; the picture and read-only bits come from note.
QByteArray EncodeRecord(const NoteRecord& note, quint8 flags, int depth);
// The size EncodeRecord would produce, without building it.
int EncodedRecordSize(const NoteRecord& note);
// The length of text as stored, carriage returns left out.
int CountNonCrBytes(const QByteArray& text);
// The record-list attribute byte of a note: the private flag and its category.
quint32 RecordAttributes(const NoteRecord& note);

} // namespace brenmoor
