#pragma once

// The four note images of the visible tree (image list indices 0 to 3) and the drag
// pointers. Drawn in code until the program's artwork replaces them.

#include <QCursor>
#include <QIcon>

namespace brenmoor {

// 0: text note, 1: text note selected, 2: picture note, 3: picture note selected.
QIcon NoteImage(int image);

} // namespace brenmoor
