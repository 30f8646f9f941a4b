#include "exchange/markdown_writer.h"

#include "storage/windows1252.h"

#include <QStringList>
#include <QUrl>

namespace brenmoor {

namespace {

constexpr int kHeadingLevels = 6;

// Characters that can open or close markup anywhere in a line (emphasis, code, links,
// raw HTML, entities, headings' closing sequences, and the tables and strike-through
// of common extensions).
bool EscapedAnywhere(QChar c)
{
    switch (c.unicode()) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
    case '>':
    case '&':
    case '#':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

QString Indent(int columns)
{
    return QString(columns, QLatin1Char(' '));
}

// A body or title as lines of text: "\r\n", "\r" and "\n" all end a line.
QStringList LinesOf(const QByteArray& bytes)
{
    return FromWindows1252(BodyWithLineFeeds(bytes)).split(QLatin1Char('\n'));
}

// The body as paragraphs (blank lines separate them), each line escaped, every line
// but a paragraph's last ending in a hard break; each line after the first of the
// block is prefixed with indent.
QString BodyBlocks(const QByteArray& body, const QString& indent)
{
    QStringList paragraphs;
    QStringList current;
    const auto close = [&] {
        if (!current.isEmpty())
            paragraphs << current.join(QStringLiteral("\\\n") + indent);
        current.clear();
    };
    for (const QString& line : LinesOf(body)) {
        if (line.trimmed().isEmpty())
            close();
        else
            current << EscapeMarkdownLine(line);
    }
    close();
    return paragraphs.join(QStringLiteral("\n\n") + indent);
}

QString PictureLine(const OutlineNode& node)
{
    const QString alt = EscapeMarkdownLine(FromWindows1252(node.title).simplified());
    return QStringLiteral("![%1](%2)")
        .arg(alt, QString::fromLatin1(QUrl::toPercentEncoding(node.pictureFile)));
}

} // namespace

QString EscapeMarkdownLine(const QString& line)
{
    QString out;
    out.reserve(line.size() + 8);
    qsizetype i = 0;
    // Leading white space would make an indented code block or a list's continuation:
    // written as character references, which are text.
    for (; i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')); ++i)
        out += line[i] == QLatin1Char(' ') ? QStringLiteral("&#32;") : QStringLiteral("&#9;");
    // What only means something at the start of a line: a bullet, a setext underline,
    // an ordered list marker ("1." or "1)") or a fence.
    if (i < line.size()) {
        const QChar first = line[i];
        if (first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('=')) {
            out += QLatin1Char('\\');
        } else if (first.isDigit()) {
            qsizetype end = i;
            while (end < line.size() && line[end].isDigit() && end - i < 10)
                ++end;
            if (end < line.size() && (line[end] == QLatin1Char('.') || line[end] == QLatin1Char(')'))) {
                out += line.mid(i, end - i);
                out += QLatin1Char('\\');
                i = end;
            }
        }
    }
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (EscapedAnywhere(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QByteArray WriteMarkdown(const Outline& outline, const OutlineHead& head)
{
    QStringList blocks;
    if (head.showTitle && !head.title.trimmed().isEmpty())
        blocks << EscapeMarkdownLine(head.title.simplified());

    ForEachOutlineNode(outline, [&](const OutlineNode& node, int level) {
        const QString title = EscapeMarkdownLine(FromWindows1252(node.title).simplified());
        QString indent;
        if (level <= kHeadingLevels) {
            blocks << QString(level, QLatin1Char('#')) +
                          (title.isEmpty() ? QString() : QLatin1Char(' ') + title);
        } else {
            // A list item per note below the sixth level: "- " at two columns per level.
            const QString itemIndent = Indent(2 * (level - kHeadingLevels - 1));
            indent = itemIndent + Indent(2);
            if (title.isEmpty() && !node.isPicture) {
                // An item may begin with one blank line only: the body then follows the
                // bare marker directly, or it would fall out of the item.
                const QString body = BodyBlocks(node.body, indent);
                blocks << itemIndent + QLatin1Char('-') +
                              (body.isEmpty() ? QString() : QLatin1Char('\n') + indent + body);
                return;
            }
            blocks << itemIndent + QStringLiteral("- ") + title;
        }
        if (node.isPicture) {
            if (!node.pictureFile.isEmpty())
                blocks << indent + PictureLine(node);
        } else {
            const QString body = BodyBlocks(node.body, indent);
            if (!body.isEmpty())
                blocks << indent + body;
        }
    });
    return blocks.isEmpty() ? QByteArray()
                            : (blocks.join(QStringLiteral("\n\n")) + QLatin1Char('\n')).toUtf8();
}

} // namespace brenmoor
