#pragma once

#include "storage/note_text.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace brenmoor {

// One note. Title and text are the handheld's 8-bit (Windows-1252) bytes; the text
// of a multi-line note starts with the "\r\n" that ends the title line.
//
// The text is read through text(): a note loaded from a file keeps its stored bytes
// until then (see NoteText), and the save writes them through storedText().
//
// The picture bytes are implicitly shared: a copy of a record refers to the same
// block as the slot it came from, and the block is released when the last record
// referring to it goes away. Use duplicated() to give a new slot its own block.
struct NoteRecord {
    // The numbers first, then the arrays: no padding between them (a store holds
    // thousands of records).
    qint32 inUse = 0;
    qint32 isPrivate = 0;
    qint32 isReadOnly = 0;
    qint32 category = 0;
    qint32 isPicture = 0;
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    qint32 siblingOrder = 0;
    qint32 noteId = 0;
    qint32 parentId = 0;
    QByteArray title;       // a loaded one shares the file image, unterminated (ShareSlice)
    QByteArray pictureData; // packed picture bytes; empty for a text note

    // The text in the program's form ("\r\n" line breaks), converted on first use.
    const QByteArray& text() const { return text_.decoded(); }
    // The same without keeping a converted copy, for a pass that reads every note once.
    QByteArray textCopy() const { return text_.decodedCopy(); }
    // Appends text() to out without keeping a converted copy.
    void appendTextTo(QByteArray& out) const { text_.appendDecodedTo(out); }
    // The size of text(), without converting.
    qsizetype textSize() const { return text_.decodedSize(); }
    void setText(QByteArray text) { text_ = NoteText(std::move(text)); }
    // The text in whichever form it is held: for the writer, which takes the stored
    // form, and for comparing records.
    const NoteText& storedText() const { return text_; }
    void setStoredText(NoteText text) { text_ = std::move(text); }

    qint32 pictureSize() const { return qint32(pictureData.size()); }
    bool hasPictureBlock() const { return !pictureData.isNull(); }

    // A copy for a new slot: the picture bytes are copied into a block of its own,
    // or dropped when the note is not a picture or has no bytes.
    NoteRecord duplicated() const;

    // Gives title and text bytes of their own, letting go of the file image of a load
    // they share, for a record that outlives its database.
    // Picture bytes are copied where a record starts to outlive it (duplicated()).
    void ownBytes();

    // Releases the picture block of this record (replacing or deleting a picture).
    void releasePicture() { pictureData = QByteArray(); }

private:
    NoteText text_;
};

} // namespace brenmoor
