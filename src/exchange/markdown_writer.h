#pragma once

// CommonMark: notes at levels 1 to 6 become headings of their level, deeper notes
// nested list items under the sixth level; bodies become paragraphs whose lines end
// in hard line breaks. All text is escaped so that it renders as written (markup
// characters, a line that would start a list or a code block). A picture note shows
// its PNG file (OutlineNode::pictureFile) as an image. The database's name, when
// head.showTitle is set, is a plain first paragraph: headings come only from notes.

#include "exchange/outline_model.h"

namespace brenmoor {

QByteArray WriteMarkdown(const Outline& outline, const OutlineHead& head);

// One line of text, escaped for CommonMark inline content at the start of a line.
QString EscapeMarkdownLine(const QString& line);

} // namespace brenmoor
