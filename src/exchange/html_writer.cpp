/*
 * Builds the whole page as one QString and encodes it as UTF-8 at the end. WriteHtml walks the
 * outline with its own stack and writes each note's opening tag, title and content, then its
 * children, then the closing tag. Titles and bodies are converted from Windows-1252 first and then
 * pass through EscapeHtml, so markup characters in a note show up as text.
 */
#include "exchange/html_writer.h"

#include "exchange/picture_png.h"
#include "storage/windows1252.h"

#include <QStringList>

namespace brenmoor {

namespace {

// HTML has heading elements for levels 1 to 6 only. Opening and closing tags are both chosen by
// this limit and must keep agreeing.
constexpr int kHeadingLevels = 6;

const char kStyle[] = "body { font-family: sans-serif; line-height: 1.4; max-width: 50em; margin: 1em auto; "
                      "padding: 0 1em; }\n"
                      "p.body { white-space: pre-wrap; }\n"
                      "details { margin: 0.5em 0 0.5em 1.5em; }\n"
                      "summary { font-weight: bold; cursor: pointer; }\n"
                      "img { image-rendering: pixelated; border: 1px solid #ccc; max-width: 100%; "
                      "height: auto; }\n";

// The body as paragraphs (blank lines separate them), lines joined by <br>.
QString BodyParagraphs(const QByteArray& body)
{
    QString html;
    QStringList current;
    // Ends the paragraph being gathered. With nothing gathered it adds nothing, so several blank
    // lines in a row make no empty paragraphs.
    const auto close = [&] {
        if (!current.isEmpty())
            html += QStringLiteral("<p class=\"body\">") + current.join(QStringLiteral("<br>")) +
                    QStringLiteral("</p>\n");
        current.clear();
    };
    const QStringList lines = FromWindows1252(BodyWithLineFeeds(body)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            close();
        else
            current << EscapeHtml(line);
    }
    // The last paragraph has no blank line after it and would be lost without this call.
    close();
    return html;
}

QString Picture(const OutlineNode& node)
{
    // An empty result means there is no image to embed; a text placeholder then keeps the note's
    // place on the page.
    const QByteArray png = EncodePicturePng(node.pictureData, node.pictureWidth, node.pictureHeight);
    if (png.isEmpty())
        return QStringLiteral("<p class=\"picture\">[picture]</p>\n");
    // All values go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a title containing "%2" would itself be filled in.
    return QStringLiteral("<p class=\"picture\"><img alt=\"%1\" width=\"%2\" height=\"%3\" "
                          "src=\"data:image/png;base64,%4\"></p>\n")
        .arg(EscapeHtml(FromWindows1252(node.title)), QString::number(node.pictureWidth),
             QString::number(node.pictureHeight), QString::fromLatin1(png.toBase64()));
}

} // namespace

QString EscapeHtml(const QString& text)
{
    QString out;
    // Leaves an eighth extra for the longer escapes; the string still grows when that is not
    // enough.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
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
            out += QLatin1String("&quot;");
            break;
        // A line feed counts as a control character here and becomes U+FFFD, so text of several
        // lines must be split first, as BodyParagraphs does, or simplified, as the page title is.
        default:
            // Control characters other than tab have no place in an HTML page.
            out += c.unicode() < 0x20 && c != QLatin1Char('\t') ? QChar(0xFFFD) : c;
        }
    }
    return out;
}

QByteArray WriteHtml(const Outline& outline, const OutlineHead& head)
{
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
            EscapeHtml(head.title.simplified()) + QStringLiteral("</title>\n<style>\n") +
            QLatin1String(kStyle) + QStringLiteral("</style>\n</head>\n<body>\n");

    // Depth-first without recursion; each element is closed when the walk leaves its
    // note's branch.
    struct Open {
        const std::vector<OutlineNode>* siblings;
        size_t next;
    };
    std::vector<Open> stack{{&outline.notes, 0}};
    // Holds one entry fewer than the stack, whose bottom entry is the top-level list and belongs
    // to no note. That is why the last pop finds it empty and writes no closing tag.
    std::vector<int> closing; // level of each open note
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next == top.siblings->size()) {
            stack.pop_back();
            if (!closing.empty()) {
                html += closing.back() <= kHeadingLevels ? QStringLiteral("</section>\n")
                                                         : QStringLiteral("</details>\n");
                closing.pop_back();
            }
            continue;
        }
        // The position moves on before the push below, which may reallocate the stack and leave
        // top dangling. The node itself lives in the outline and stays valid.
        const OutlineNode& node = (*top.siblings)[top.next++];
        // The stack depth is the note's level: 1 while only the top-level list is on it. A note at
        // level 6 still gets a heading, one at level 7 a collapsible block.
        const int level = int(stack.size());
        const QString title = EscapeHtml(FromWindows1252(node.title));
        if (level <= kHeadingLevels)
            html += QStringLiteral("<section>\n<h%1>%2</h%1>\n").arg(QString::number(level), title);
        else
            html += QStringLiteral("<details open>\n<summary>%1</summary>\n").arg(title);
        html += node.isPicture ? Picture(node) : BodyParagraphs(node.body);
        closing.push_back(level);
        // Pushed even when there are no children: the next round finds the list at its end and
        // closes the note's element.
        stack.push_back({&node.children, 0});
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace brenmoor
