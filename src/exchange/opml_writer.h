#pragma once

// OPML 2.0: one <outline> per note, nested as the tree, the title in "text" and the
// body in "_note" (lines joined by line feeds), UTF-8. A picture note is an outline of
// type "picture" whose "url" names its PNG file (OutlineNode::pictureFile).
// Characters XML cannot hold (control characters other than tab and line breaks)
// are written as '?'.

#include "exchange/outline_model.h"

namespace brenmoor {

QByteArray WriteOpml(const Outline& outline, const OutlineHead& head);

// The date of an OPML head (RFC 822, in UTC).
QString OpmlDate(const QDateTime& when);

} // namespace brenmoor
