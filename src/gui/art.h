#pragma once

// The program's pictures by their resource numbers: the note images of the tree,
// the hidden-private indicator, the banner, the drag pointers and the icons. They
// are bundled PNGs (src/gui/art, drawn by scripts/draw-artwork).

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace brenmoor::art {

enum Bitmap : int {
    kTextNote = 167,
    kPictureNote = 169,
    kTextNoteSelected = 170,
    kPictureNoteSelected = 171,
    kPrivateHidden = 180,
    kBanner = 183,
};

enum Cursor : int {
    kDropInto = 197,
    kDropAfter = 198,
};

enum IconResource : int {
    kProgramIcon = 128,
    kInfoIcon = 159,
    kSearchIcon = 162,
};

// A bitmap resource; null for an unknown number.
QPixmap Bitmap(int resource);
// An icon resource with all its sizes; null for an unknown number.
QIcon Icon(int resource);
// A drag pointer (32 by 32, hot spot at the top left); the arrow for an unknown number.
QCursor Cursor(int resource);
// The tree's note image of an image-list index: 0 text note, 1 selected, 2 picture
// note, 3 selected; null otherwise.
QPixmap NoteImage(int imageIndex);

// The Qt resource path of a bundled help topic or picture ("help/notes.html").
QString ResourcePath(const QString& name);

} // namespace brenmoor::art
