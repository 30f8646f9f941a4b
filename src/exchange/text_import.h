#pragma once

// A text file to notes. At most kImportReadLimit bytes of the file are read; a file
// longer than one note can hold is split into parts of at most kImportPartSize bytes
// (title included), each cut preferably right after a line feed among its last
// kLineFeedWindow bytes. Every part becomes a text note titled "Imported Note : "
// followed by the file's path and, when there are several parts, " - Part k of n";
// the notes follow the anchor note at its level, in file order.
//
// Bytes: a file that is valid UTF-8 holding characters outside ASCII (as most text
// files on Linux are) is converted to the handheld's Windows-1252, characters it
// cannot store becoming "?"; any other file is taken byte for byte. Line ends are
// stored as a loaded note holds them ("\r\n"). The split is computed on the bytes the
// notes will hold, and a note's text stops at a byte 0 without moving the split.
//
// An import creates all its parts or none: it is refused before the first note when
// the database would go beyond its note limit.

#include "common/ports.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace brenmoor {

class TreeItem;

constexpr qint64 kImportReadLimit = 0x40000; // 262,144 bytes
constexpr int kImportPartSize = 0x6C00;      // 27,648 bytes per note, title included
constexpr int kLineFeedWindow = 255;

// The file's bytes as the notes will hold them.
struct ImportText {
    QByteArray bytes;
    bool convertedFromUtf8 = false;
    bool lostCharacters = false; // characters Windows-1252 cannot store became '?'
};
// fileBytes were cut at the read limit when truncated is set (a UTF-8 sequence may
// then be incomplete at the end).
ImportText PrepareImportText(const QByteArray& fileBytes, bool truncated);

// One part: the note's title and text ("\r\n", then the part's bytes up to a byte 0).
struct ImportPart {
    QByteArray title;
    QByteArray text;
    qsizetype offset = 0; // where the part starts in the prepared bytes
    qsizetype length = 0; // how many bytes it takes, a byte 0 among them or not
};

// The parts of bytes for notes titled baseTitle (+ the part label when there are
// several). Every part is labelled with the final number of parts.
std::vector<ImportPart> SplitImportText(const QByteArray& bytes, const QByteArray& baseTitle);

// "Imported Note : " followed by the path in native form.
QByteArray ImportBaseTitle(const QString& path);

struct ImportOutcome {
    int created = 0;
    TreeItem* first = nullptr; // the first new note (to select), null when none was made
};

// Creating a note for the import: a text note after `after` (first under parent when
// null) with the title and text. Null when the note could not be made (the creator
// has said why). Removing undoes one created note.
using CreateImportedNote = std::function<TreeItem*(TreeItem* parent, TreeItem* after, const QByteArray& title,
                                                   const QByteArray& text)>;
using RemoveImportedNote = std::function<void(TreeItem* item)>;

class TextImport {
public:
    static constexpr int kMaxNotes = 10000;

    TextImport(Ui& ui, CreateImportedNote create, RemoveImportedNote remove)
        : ui_(ui), create_(std::move(create)), remove_(std::move(remove))
    {
    }

    // Reads path (the messages of a file that cannot be read, or only in part) and
    // adds its parts after anchor. noteCount is the number of notes the database
    // holds now.
    ImportOutcome ImportTextFile(const QString& path, TreeItem* anchor, int noteCount);

    // Adds the parts after anchor, all or none.
    ImportOutcome AddParts(const std::vector<ImportPart>& parts, TreeItem* anchor, int noteCount);

private:
    void warn(const QString& text, const QString& title);

    Ui& ui_;
    CreateImportedNote create_;
    RemoveImportedNote remove_;
};

// The import's file dialog: "*.txt" by default, text files and all files.
Ui::FileChoice ImportTextFileChoice();

} // namespace brenmoor
