#pragma once

// What the status bar says after an undo or redo whose notes the display does not
// show: the display (the category filter, hidden private notes) is the view, and a
// replayed step never changes it, so the user learns why the notes seem unchanged.

#include <QString>

#include <vector>

namespace brenmoor {

class NotesDocument;

// The line for a step named name that was undone (or redone) and concerns the notes
// noteIds; empty when every one of them that still exists is in the visible tree.
QString StepNotice(const NotesDocument& document, const std::vector<qint32>& noteIds, bool undone,
                   const QString& name);

} // namespace brenmoor
