/*
 * Writes the outline as indented XML straight into a UTF-8 byte array. WriteOpml writes the head
 * and then walks the notes with its own stack, whose depth also sets the indentation. Note text is
 * converted from Windows-1252 and reaches the output through Attribute, which escapes it for a
 * quoted value.
 */
#include "exchange/opml_writer.h"

#include "storage/windows1252.h"

#include <QLocale>
#include <QUrl>

namespace brenmoor {

namespace {

// Judges a single UTF-16 unit. Tab, line feed and carriage return are the only characters below
// 0x20 that XML 1.0 allows.
bool IsXmlChar(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

// Escaped for element content (inAttribute false) or a double-quoted attribute, where
// tabs and line breaks are written as references so that readers keep them.
QByteArray Escaped(const QString& text, bool inAttribute)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += inAttribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case '\t':
            out += inAttribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        case '\n':
            out += inAttribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        // A reference in element content as well, since XML parsers turn a raw carriage return
        // into a line feed.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += IsXmlChar(c) ? ch : QLatin1Char('?');
        }
    }
    return out.toUtf8();
}

// Only the value is escaped. The name is written as given and must already be a valid attribute
// name.
QByteArray Attribute(const char* name, const QString& value)
{
    return QByteArray(" ") + name + "=\"" + Escaped(value, true) + '"';
}

} // namespace

QString OpmlDate(const QDateTime& when)
{
    // The C locale keeps day and month names in English whatever the user's language. GMT is fixed
    // text and is true only because of toUTC(): 14:07:09 at two hours ahead of UTC is written as
    // 12:07:09 GMT.
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

QByteArray WriteOpml(const Outline& outline, const OutlineHead& head)
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n";
    out += "    <title>" + Escaped(head.title, false) + "</title>\n";
    // Without a valid creation time the element is left out altogether.
    if (head.created.isValid())
        out += "    <dateCreated>" + Escaped(OpmlDate(head.created), false) + "</dateCreated>\n";
    out += "  </head>\n  <body>\n";

    // Depth-first without recursion; each open outline is closed when the walk leaves it.
    std::vector<std::pair<const std::vector<OutlineNode>*, size_t>> stack{{&outline.notes, 0}};
    while (!stack.empty()) {
        // Both names refer into the top stack entry, so next has to be advanced before
        // emplace_back, which may move the entries.
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            // After the pop, the depth is again that of the note being closed, so its end tag
            // lines up with its start tag: 4 spaces at the top level, 6 one level down. The last
            // pop leaves the stack empty and closes no note.
            if (!stack.empty())
                out += QByteArray(2 * qsizetype(stack.size()) + 2, ' ') + "</outline>\n";
            continue;
        }
        const OutlineNode& node = (*siblings)[next++];
        out += QByteArray(2 * qsizetype(stack.size()) + 2, ' ') + "<outline";
        out += Attribute("text", FromWindows1252(node.title));
        // A picture note gets no "_note", even if its body holds something; without a file name it
        // keeps its type but has no "url".
        if (node.isPicture) {
            out += Attribute("type", QStringLiteral("picture"));
            if (!node.pictureFile.isEmpty())
                out += Attribute("url", QString::fromLatin1(QUrl::toPercentEncoding(node.pictureFile)));
        } else if (!node.body.isEmpty()) {
            out += Attribute("_note", FromWindows1252(BodyWithLineFeeds(node.body)));
        }
        // A note without children is closed here and never pushed, so every list above the bottom
        // one belongs to a note that still needs an end tag.
        if (node.children.empty()) {
            out += "/>\n";
        } else {
            out += ">\n";
            stack.emplace_back(&node.children, 0);
        }
    }
    out += "  </body>\n</opml>\n";
    return out;
}

} // namespace brenmoor
