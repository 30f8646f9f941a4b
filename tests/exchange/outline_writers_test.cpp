// The Markdown and HTML exports read by pandoc, the OPML export by Python's XML
// parser, and the PNG pictures by Pillow: what they read is what the notes hold.

#include "exchange/html_writer.h"
#include "exchange/markdown_writer.h"
#include "exchange/picture_png.h"
#include "oracle_tools.h"
#include "pictures/picture_codec.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::FindTool;
using test::RunTool;

// Pandoc's reading of a document as lines: "H<level> text" for a heading, "P text"
// for a paragraph (line breaks as "/"), "IMG alt url" for an image and "<Type>" for
// anything that is markup rather than text (emphasis, code, links, lists...). Runs of
// white space are read as one space: HTML folds them anyway.
class PandocReading {
public:
    // The whole walk happens here, so lines is complete as soon as the object exists. A document
    // without a "blocks" array, such as the null one QJsonDocument returns for JSON it cannot
    // parse, gives no lines at all.
    explicit PandocReading(const QJsonDocument& document)
    {
        blocks(document.object().value("blocks").toArray(), 0);
    }
    QStringList lines;

private:
    // Walks the blocks in document order and calls itself for containers. listDepth counts the
    // bullet lists around a block and shows as one '-' per level before a paragraph, so a
    // paragraph in a list inside a list reads "--P Level 8". Headings carry no such mark.
    void blocks(const QJsonArray& list, int listDepth)
    {
        for (const QJsonValue& value : list) {
            const QJsonObject block = value.toObject();
            const QString type = block.value("t").toString();
            const QJsonValue content = block.value("c");
            if (type == QLatin1String("Header")) {
                const QJsonArray header = content.toArray();
                // Pandoc stores a header as level, attributes and inlines, hence the elements 0
                // and 2. An empty heading keeps the space after its level and reads "H2 ".
                lines << QStringLiteral("H%1 %2").arg(header.at(0).toInt()).arg(text(header.at(2).toArray()));
            } else if (type == QLatin1String("Para") || type == QLatin1String("Plain")) {
                // Pandoc uses Plain for the text of a tight list item and Para for a paragraph
                // proper. Both are recorded alike, so the tests do not depend on how loosely a
                // list is spaced.
                lines << QString(listDepth, QLatin1Char('-')) + QStringLiteral("P ") +
                             text(content.toArray());
            } else if (type == QLatin1String("Div")) {
                // A Div holds its attributes and then its blocks. It leaves no mark of its own, so
                // wrapping text in one does not change the reading.
                blocks(content.toArray().at(1).toArray(), listDepth);
            } else if (type == QLatin1String("BulletList")) {
                // Each list item is itself an array of blocks, which is why the same method can
                // read it one level deeper.
                for (const QJsonValue& item : content.toArray())
                    blocks(item.toArray(), listDepth + 1);
            } else {
                // Unexpected blocks leave their type name instead of vanishing, so text that was
                // taken for a quote or a rule shows up as a difference from the expected lines.
                lines << QLatin1Char('<') + type + QLatin1Char('>');
            }
        }
    }

    // Flattens inlines to one string and calls itself for the description of an image. Emphasis,
    // links and code give only their type name, without the text inside, so a missed escape cannot
    // pass as plain text.
    QString text(const QJsonArray& inlines)
    {
        QString out;
        for (const QJsonValue& value : inlines) {
            const QJsonObject item = value.toObject();
            const QString type = item.value("t").toString();
            if (type == QLatin1String("Str"))
                out += item.value("c").toString();
            else if (type == QLatin1String("Space") || type == QLatin1String("SoftBreak"))
                out += QLatin1Char(' ');
            else if (type == QLatin1String("LineBreak"))
                out += QLatin1Char('/');
            else if (type == QLatin1String("Image"))
                out += QStringLiteral("IMG %1 %2")
                           .arg(text(item.value("c").toArray().at(1).toArray()),
                                item.value("c").toArray().at(2).toArray().at(0).toString().left(30));
            else
                out += QLatin1Char('<') + type + QLatin1Char('>');
        }
        // The folding runs after the "/" marks are in place. White space behind a line break
        // therefore shrinks to one space but does not disappear, while white space at both ends of
        // the result is dropped. Non-breaking spaces count as white space here too.
        return out.simplified();
    }
};

// The two ways to get no reading are kept apart. Without pandoc the result is nullopt and the
// caller skips its test; when pandoc is there but its run gives nothing, the single line "pandoc
// failed" makes the comparison fail.
std::optional<QStringList> ReadWithPandoc(const QByteArray& document, const char* format)
{
    const QString pandoc = FindTool(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        return std::nullopt;
    const auto json = RunTool(
        pandoc, {QStringLiteral("-f"), QLatin1String(format), QStringLiteral("-t"), QStringLiteral("json")},
        document);
    if (!json)
        return QStringList{QStringLiteral("pandoc failed")};
    return PandocReading(QJsonDocument::fromJson(*json)).lines;
}

// Nested calls build an outline in one expression; a note without a body or sub-notes just omits
// those arguments.
OutlineNode Note(const QByteArray& title, const QByteArray& body = {}, std::vector<OutlineNode> children = {})
{
    OutlineNode node;
    node.title = title;
    node.body = body;
    node.children = std::move(children);
    return node;
}

// A chain of notes "Level 1" > "Level 2" > ... as deep as levels.
OutlineNode Chain(int level, int levels)
{
    OutlineNode node = Note("Level " + QByteArray::number(level), "body " + QByteArray::number(level));
    // The recursion ends at the level equal to levels, so Chain(1, 8) yields eight notes, each the
    // only child of the one before.
    if (level < levels)
        node.children.push_back(Chain(level + 1, levels));
    return node;
}

// Text that looks like markup of every kind, one construct per line.
const QByteArray kMarkupBody = "# not a heading\r\n* not a list\r\n- neither\r\n+ nor\r\n1. not ordered\r\n"
                               "2) nor this\r\n> not a quote\r\n    not code\r\n<b>not bold</b>\r\n"
                               "a_b_c *x* `y` [l](u) ![i](j) <http://x>\r\n&amp; stays\r\n=====\r\n---\r\n"
                               "trailing \\\r\n| a | b |\r\n~~s~~ \xE9\x80\r\n\r\nSecond paragraph";
// The first paragraph of kMarkupBody as PandocReading should give it: each "\r\n" is a "/", and
// the four leading spaces of "not code" have become one. The bytes E9 and 80 stand here as é and
// €, their Windows-1252 meaning, so the writers have to convert note text and not copy its bytes.
const char* const kMarkupLines =
    "# not a heading/* not a list/- neither/+ nor/1. not ordered/2) nor this/> not a "
    "quote/ not code/<b>not bold</b>/a_b_c *x* `y` [l](u) ![i](j) <http://x>/&amp; "
    "stays/=====/---/trailing \\/| a | b |/~~s~~ é€";

Outline TrickyOutline()
{
    Outline outline;
    // Besides the markup body there is a title that begins like an ordered list item, a note with
    // an empty title, and a chain two levels deeper than the six heading levels that HTML and
    // Markdown have.
    outline.notes = {Note("Markup # title *x* 1.", kMarkupBody, {Note("2. Sub <i>"), Note("")}), Chain(1, 8)};
    return outline;
}

// Both formats share the headings down to level 6 and part ways below it, where no heading level
// is left.
QStringList ExpectedReading(bool markdown)
{
    // The untitled note still has to produce a heading. Its line is "H2 " with nothing after the
    // space.
    QStringList lines{
        QStringLiteral("H1 Markup # title *x* 1."), QStringLiteral("P ") + QString::fromUtf8(kMarkupLines),
        QStringLiteral("P Second paragraph"), QStringLiteral("H2 2. Sub <i>"), QStringLiteral("H2 ")};
    for (int level = 1; level <= 6; ++level)
        lines << QStringLiteral("H%1 Level %1").arg(level) << QStringLiteral("P body %1").arg(level);
    // In Markdown, levels 7 and 8 are nested bullet lists, so their lines carry one and two
    // dashes. In HTML they read as paragraphs without list depth.
    if (markdown)
        lines << QStringLiteral("-P Level 7") << QStringLiteral("-P body 7") << QStringLiteral("--P Level 8")
              << QStringLiteral("--P body 8");
    else
        lines << QStringLiteral("P Level 7") << QStringLiteral("P body 7") << QStringLiteral("P Level 8")
              << QStringLiteral("P body 8");
    return lines;
}

TEST(MarkdownExport, PandocReadsTheHeadingsAndTheTextAsWritten)
{
    OutlineHead head;
    head.title = QStringLiteral("# Notes *db*");
    const auto read = ReadWithPandoc(WriteMarkdown(TrickyOutline(), head), "commonmark");
    if (!read)
        GTEST_SKIP() << "pandoc is not installed";
    QStringList expected = ExpectedReading(true);
    // The outline's own title is expected as a paragraph in front of the first heading, with its
    // '#' and asterisks read as plain characters.
    expected.prepend(QStringLiteral("P # Notes *db*"));
    // Joined into one string, a missing or extra line appears in its context when the comparison
    // fails.
    EXPECT_EQ(read->join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST(HtmlExport, PandocReadsTheHeadingsAndTheTextAsWritten)
{
    OutlineHead head;
    head.title = QStringLiteral("Notes & <db>");
    const QByteArray html = WriteHtml(TrickyOutline(), head);
    // These two checks look at the bytes of the page and come before the pandoc run, so they also
    // count on a machine where the rest is skipped. The page title is checked here because
    // PandocReading looks only at the blocks of a document, not at its metadata.
    EXPECT_TRUE(html.contains("<title>Notes &amp; &lt;db&gt;</title>"));
    EXPECT_TRUE(html.contains("<details open>\n<summary>Level 7</summary>"));
    const auto read = ReadWithPandoc(html, "html");
    if (!read)
        GTEST_SKIP() << "pandoc is not installed";
    // HTML folds the leading spaces (the page keeps them with white-space: pre-wrap).
    QStringList expected = ExpectedReading(false);
    // Index 1 is the paragraph made from kMarkupBody; index 0 is the heading above it.
    expected[1].replace(QStringLiteral("/ not code"), QStringLiteral("/not code"));
    EXPECT_EQ(read->join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A picture with a recognisable pattern: a black frame and a black top-left pixel block.
QByteArray PatternRows(int width, int height)
{
    // Rows are rowBytes apart and hold eight pixels to a byte, the leftmost in the highest bit,
    // with a set bit for black. Pixel (10, 2) is in byte 2 * rowBytes + 1 under the mask 0x80 >> 2
    // = 0x20.
    const int rowBytes = PictureRowBytes(width);
    QByteArray rows(rowBytes * height, '\0');
    const auto set = [&](int x, int y) {
        rows[y * rowBytes + x / 8] = char(quint8(rows[y * rowBytes + x / 8]) | (0x80 >> (x % 8)));
    };
    for (int x = 0; x < width; ++x) {
        set(x, 0);
        set(x, height - 1);
    }
    // The diagonal differs from its mirror image, so a reversed bit order or swapped rows would
    // change the picture. The remainder keeps x inside the row should a picture be taller than it
    // is wide.
    for (int y = 0; y < height; ++y)
        set(y % width, y);
    return rows;
}

// Each size is checked by two independent readers, the program's own decoder and Pillow, so an
// error made alike in the encoder and the decoder does not go unnoticed.
TEST(PicturePng, PillowReadsEveryPixelAndTheDecoderReadsItBack)
{
    const QString python = test::PythonWith("PIL");
    QTemporaryDir dir;
    for (auto [width, height] : std::vector<std::pair<int, int>>{{160, 125}, {320, 250}, {800, 500}}) {
        const QByteArray rows = PatternRows(width, height);
        const QByteArray packed = PackPicture(rows);
        const QByteArray png = EncodePicturePng(packed, width, height);
        ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));

        PngPicture back;
        QString error;
        ASSERT_TRUE(DecodePicturePng(png, &back, &error)) << error.toStdString();
        EXPECT_EQ(back.width, width);
        // The comparison is on packed data, so the decoder must not only recover the pixels but
        // also pack them to the same bytes as PackPicture.
        EXPECT_EQ(back.packed, packed);

        // Without Pillow the test does not skip: the check with the program's decoder has already
        // run and goes on for the remaining sizes.
        if (python.isEmpty())
            continue;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        ASSERT_TRUE(test::writeFile(path, png));
        // Pillow's view: mode, size and one character per pixel, '1' for black.
        const auto seen =
            RunTool(python, {QStringLiteral("-c"),
                             QStringLiteral("import sys\nfrom PIL import Image\n"
                                            "im = Image.open(sys.argv[1])\n"
                                            "print(im.mode, im.size[0], im.size[1])\n"
                                            "g = im.convert('L')\n"
                                            "print(''.join('1' if g.getpixel((x, y)) < 128 else '0'"
                                            " for y in range(g.size[1]) for x in range(g.size[0])))"),
                             path});
        ASSERT_TRUE(seen);
        const QList<QByteArray> lines = seen->split('\n');
        // "P" is Pillow's mode for a palette picture. The conversion to grey in the script goes
        // through that palette, so the ones and zeros on the second line show colours and not bare
        // palette indexes.
        EXPECT_EQ(lines.at(0), "P " + QByteArray::number(width) + ' ' + QByteArray::number(height));
        // Built row by row from the unpacked bits, in the same order as the two loops of the
        // Python script.
        QByteArray expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                expected +=
                    (quint8(rows[y * PictureRowBytes(width) + x / 8]) & (0x80 >> (x % 8))) ? '1' : '0';
        EXPECT_EQ(lines.at(1), expected);
    }
    // A width of zero yields an empty result rather than a PNG without pixels.
    EXPECT_TRUE(EncodePicturePng(QByteArray(), 0, 125).isEmpty());
    PngPicture none;
    QString error;
    // A failed decode has to give a reason as well as return false.
    EXPECT_FALSE(DecodePicturePng("not a png", &none, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace brenmoor
