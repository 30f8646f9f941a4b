/*
 * Walks outlines and converts note text to and from outline bodies. Both ForEachOutlineNode
 * overloads share Walk, which keeps its own stack, and the counting and depth functions are
 * visitors on top of it. The text functions work on raw bytes and need no outline.
 */
#include "exchange/outline_model.h"

#include <algorithm>
#include <utility>

namespace brenmoor {

namespace {

// Walks the outline without recursion: an imported outline can be wide and deep.
template <typename Siblings, typename Visit> void Walk(Siblings& top, Visit visit)
{
    // One entry per open sibling list with the index of its next node, so the stack's size is the
    // current level.
    std::vector<std::pair<Siblings*, size_t>> stack{{&top, 0}};
    while (!stack.empty()) {
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            continue;
        }
        auto& node = (*siblings)[next++];
        visit(node, int(stack.size()));
        // Must stay last: growing the stack can invalidate siblings and next. The children are
        // looked at after the visit, so a visitor may change them.
        if (!node.children.empty())
            stack.emplace_back(&node.children, 0);
    }
}

} // namespace

void ForEachOutlineNode(const Outline& outline, const std::function<void(const OutlineNode&, int)>& visit)
{
    Walk(outline.notes, visit);
}

void ForEachOutlineNode(Outline& outline, const std::function<void(OutlineNode&, int)>& visit)
{
    Walk(outline.notes, visit);
}

int OutlineNoteCount(const Outline& outline)
{
    int count = 0;
    ForEachOutlineNode(outline, [&](const OutlineNode&, int) { ++count; });
    return count;
}

int OutlineDepth(const Outline& outline)
{
    int depth = 0;
    ForEachOutlineNode(outline, [&](const OutlineNode&, int level) { depth = std::max(depth, level); });
    return depth;
}

QByteArray BodyFromNoteText(const QByteArray& text)
{
    // Only the first break goes: "\r\n\r\nx" gives "\r\nx".
    return text.startsWith("\r\n") ? text.mid(2) : text;
}

QByteArray NoteTextFromBody(const QByteArray& body)
{
    return body.isEmpty() ? QByteArray() : QByteArrayLiteral("\r\n") + body;
}

QByteArray BodyWithLineFeeds(const QByteArray& body)
{
    QByteArray lines;
    lines.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // "a\r\nb\rc" becomes "a\nb\nc"; a lone "\n" is copied unchanged below.
        if (c == '\r') {
            lines.append('\n');
            if (i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
        } else {
            lines.append(c);
        }
    }
    return lines;
}

} // namespace brenmoor
