#pragma once

// One self-contained UTF-8 page: the database's name as its <title>, each note a
// <section> with its title as a heading of its level (1 to 6) or, deeper, a
// collapsible <details> whose <summary> is the title; bodies as paragraphs with their
// line breaks kept; picture notes as PNG images embedded as data URIs. Nothing on the
// page refers to another file.

#include "exchange/outline_model.h"

namespace brenmoor {

QByteArray WriteHtml(const Outline& outline, const OutlineHead& head);

// Text escaped for HTML content and double-quoted attributes.
QString EscapeHtml(const QString& text);

} // namespace brenmoor
