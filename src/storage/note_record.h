#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace brenmoor {

// One note. Title and text are the handheld's 8-bit (Windows-1252) bytes; the text
// of a multi-line note starts with the "\r\n" that ends the title line.
//
// The picture bytes are implicitly shared: a copy of a record refers to the same
// block as the slot it came from, and the block is released when the last record
// referring to it goes away. Use duplicated() to give a new slot its own block.
struct NoteRecord {
    qint32 inUse = 0;
    QByteArray title;
    qint32 isPrivate = 0;
    qint32 isReadOnly = 0;
    qint32 category = 0;
    qint32 isPicture = 0;
    QByteArray text;
    QByteArray pictureData; // packed picture bytes; empty for a text note
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    qint32 siblingOrder = 0;
    qint32 noteId = 0;
    qint32 parentId = 0;

    qint32 pictureSize() const { return qint32(pictureData.size()); }
    bool hasPictureBlock() const { return !pictureData.isNull(); }

    // A copy for a new slot: the picture bytes are copied into a block of its own,
    // or dropped when the note is not a picture or has no bytes.
    NoteRecord duplicated() const;

    // Releases the picture block of this record (replacing or deleting a picture).
    void releasePicture() { pictureData = QByteArray(); }
};

} // namespace brenmoor
