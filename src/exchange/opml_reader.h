#pragma once

// Reads OPML 1.0 and 2.0 files as other outliners write them into an outline: each
// <outline> under <body> becomes a note with "text" as its title (or "title" when
// there is no "text") and "_note" as its body, nested as in the file; outlines of
// type "picture" keep their "url" in OutlineNode::pictureFile for the import to
// resolve. Text is converted to Windows-1252; characters the handheld cannot store
// become '?' and are counted. Line breaks in a title become spaces; a body's line
// breaks become "\r\n".
//
// The whole file is checked before anything is returned: a file that is not XML, has
// no <opml> root, declares a document type (the way to entity expansion attacks),
// refers to entities, nests elements more than maxNesting deep or holds more than
// maxNotes outlines is refused with a reason and an empty outline. Outlines deeper
// than maxLevels are not refused: they are placed at level maxLevels, after the
// outline above them, in file order, and counted.

#include "exchange/outline_model.h"

namespace brenmoor {

struct OpmlLimits {
    int maxNotes = 10000;
    int maxLevels = 20;    // levels the outline may use (1 or more)
    int maxNesting = 1000; // elements inside each other, all kinds
};

struct OpmlReadResult {
    bool ok = false;
    QString error; // why the file was refused, a sentence for the user
    Outline outline;
    int lossyNotes = 0;     // notes with characters that became '?'
    int flattenedNotes = 0; // notes placed at level maxLevels from deeper down
};

OpmlReadResult ReadOpml(const QByteArray& bytes, const OpmlLimits& limits);

} // namespace brenmoor
