#pragma once

// "&Outline (OPML)...": an OPML file becomes a branch of new notes placed after the
// anchor note, at its level (or first at the top level without an anchor), nested as
// in the file. Everything is checked before the first note is created: the file is
// refused, with a message and no change, when it cannot be read, is not OPML, is
// hostile, or would take the database beyond 10,000 notes; outlines deeper than the
// 20 levels are placed at the deepest level, long notes are split as the text import
// splits them, and the user is told of both and of characters that became '?'.
// Picture outlines whose "url" names a PNG file beside the OPML file (a plain file
// name, nothing else) become picture notes.

#include <QString>

namespace brenmoor {

class CoreContext;
class TreeItem;

// Files larger than this are refused unread.
inline constexpr qint64 kMaxOutlineFileBytes = 64 * 1024 * 1024;

// The import of path after anchor (null: first at the top level). Returns the
// number of notes created; 0 when it was refused (the user has been told why).
int ImportOutlineFile(CoreContext& context, const QString& path, TreeItem* anchor);

// The command: asks for the file, then imports it after the selected note.
int ImportOutlineCommand(CoreContext& context);

} // namespace brenmoor
