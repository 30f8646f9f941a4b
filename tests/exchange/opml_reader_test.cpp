// The OPML reader against files in the styles of other outliners, and against
// malformed and hostile files.

#include "exchange/opml_reader.h"
#include "exchange/opml_writer.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

// The outline as text: titles, bodies in brackets, children in parentheses.
std::string Shape(const std::vector<OutlineNode>& nodes)
{
    std::string text;
    for (const OutlineNode& node : nodes) {
        // The space goes in front of each note but the first, so a note with an empty title still
        // leaves a trace: "Only title" followed by an untitled note gives "Only title " with a
        // space at the end.
        if (!text.empty())
            text += ' ';
        text += node.title.toStdString();
        if (!node.body.isEmpty())
            text += "[" + node.body.toStdString() + "]";
        if (!node.children.empty())
            text += "(" + Shape(node.children) + ")";
    }
    return text;
}

// The defaults let ordinary files through; a test that is about a limit passes a small one, so
// that a short file reaches it.
OpmlReadResult Read(const QByteArray& bytes, int maxLevels = 20, int maxNotes = 10000)
{
    OpmlLimits limits;
    limits.maxLevels = maxLevels;
    limits.maxNotes = maxNotes;
    return ReadOpml(bytes, limits);
}

// The shape is compared byte by byte in the one-byte character set of the notes, where é is E9 and
// the euro sign is 80, as in Windows-1252. The file itself may use another encoding.
struct StyleCase {
    const char* name;
    const char* file;
    const char* shape;
};

class OpmlStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(OpmlStyles, ReadIntoTheExpectedTree)
{
    const OpmlReadResult read = Read(GetParam().file);
    // Fatal, so that a refused file shows the reader's message and not a confusing difference
    // between shapes.
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(Shape(read.outline.notes), GetParam().shape);
}

// In a body a lone LF, a lone CR and a CR LF pair all end up as CR LF, while a break inside a
// title becomes one space. An outline counts only below body or another outline, so the one inside
// foo is ignored. A title attribute serves when text is missing. Google Test accepts only letters,
// digits and underscores in the generated names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Outliners, OpmlStyles,
    ::testing::Values(
        StyleCase{"Opml2", R"(<?xml version="1.0"?><opml version="2.0"><head><title>T</title></head><body>
            <outline text="A" _note="a body"><outline text="A1"/></outline><outline text="B"/></body></opml>)",
                  "A[a body](A1) B"},
        StyleCase{"AttributesInOtherOrdersAndExtraOnes",
                  R"(<opml version="2.0"><body><outline _note="n" created="x" isComment="false" text="A"/>
            <outline type="link" url="http://x/" text="B"/></body></opml>)",
                  "A[n] B"},
        StyleCase{
            "Opml1TitleAttributeAndNoNote",
            R"(<opml version="1.0"><head/><body><outline title="Only title"/><outline text=""/></body></opml>)",
            "Only title "},
        StyleCase{
            "EntitiesAndCharacterReferences",
            R"(<opml><body><outline text="Caf&#233; &amp; &lt;b&gt; &quot;q&quot; &apos;"/></body></opml>)",
            "Caf\xE9 & <b> \"q\" '"},
        StyleCase{
            "LineBreaksInBodyAndTitle",
            "<opml><body><outline text=\"two&#10;lines\" _note=\"one&#10;two&#13;&#10;three&#13;four\"/>"
            "</body></opml>",
            "two lines[one\r\ntwo\r\nthree\r\nfour]"},
        StyleCase{"DeeplyNestedBodyOutlinesAndOtherElements",
                  R"(<opml><head><expansionState>1</expansionState></head><body><outline text="A"><foo>
            <outline text="ignored"/></foo><outline text="A1"><outline text="A11"/></outline></outline>
            <!-- c --><?pi x?><outline text="B"/></body></opml>)",
                  "A(A1(A11)) B"},
        StyleCase{"Latin1Encoding",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml><body>"
                  "<outline text=\"\xE9t\xE9\"/></body></opml>",
                  "\xE9t\xE9"},
        StyleCase{"Utf8WithByteOrderMark",
                  "\xEF\xBB\xBF<opml><body><outline text=\"\xE2\x82\xAC 5\"/></body></opml>", "\x80 5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reason is matched as a part of the message, so the wording around it may change freely.
struct RefusalCase {
    const char* name;
    const char* file;
    const char* reason; // a part of the message
};

class OpmlRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OpmlRefusals, AreRefusedWithAReasonAndNoNotes)
{
    const OpmlReadResult read = Read(GetParam().file);
    EXPECT_FALSE(read.ok);
    // Notes read before the error must not leak out: in the Truncated case A and B were complete
    // start tags before the file broke off.
    EXPECT_TRUE(read.outline.notes.empty());
    EXPECT_TRUE(read.error.contains(QLatin1String(GetParam().reason))) << read.error.toStdString();
}

// In EntityExpansion &c; would grow to 5 times 5 times 10, or 250 characters, far from dangerous,
// so it is the declaration that is refused and not the size. XML itself knows five named entities,
// and nbsp, familiar from HTML, is not among them.
INSTANTIATE_TEST_SUITE_P(
    Files, OpmlRefusals,
    ::testing::Values(
        RefusalCase{
            "EntityExpansion",
            R"(<?xml version="1.0"?><!DOCTYPE opml [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">
            <!ENTITY c "&b;&b;&b;&b;&b;">]><opml><body><outline text="&c;"/></body></opml>)",
            "document type"},
        RefusalCase{"ExternalEntity",
                    R"(<!DOCTYPE opml [<!ENTITY x SYSTEM "file:///etc/passwd">]><opml><body>
            <outline text="&x;"/></body></opml>)",
                    "document type"},
        RefusalCase{"UndeclaredEntity", R"(<opml><body><outline text="a"/>&nbsp;</body></opml>)",
                    "not declared"},
        RefusalCase{"NotXml", "Just some text\nwith lines", "not a well-formed XML file"},
        RefusalCase{"Empty", "", "not a well-formed XML file"},
        RefusalCase{"OtherXml", R"(<html><body><p>x</p></body></html>)", "not an OPML file"},
        RefusalCase{"Truncated", R"(<opml><body><outline text="A"><outline text="B"/>)",
                    "not a well-formed XML file"},
        RefusalCase{"BadAttribute", R"(<opml><body><outline text="A/></body></opml>)",
                    "not a well-formed XML file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nested(2) gives one outline inside another; the closing tags match the opening ones, so the file
// is well formed at any depth.
QByteArray Nested(int levels)
{
    return "<opml><body>" + QByteArray("<outline text=\"x\">").repeated(levels) +
           QByteArray("</outline>").repeated(levels) + "</body></opml>";
}

TEST(OpmlReader, RefusesHugeNestingAndTooManyNotesBeforeBuildingThem)
{
    // Being deeper than maxLevels is not the reason, since 25 levels are accepted in the next
    // test; nesting this extreme is refused outright. Built as nodes, 100,000 levels would also
    // have to be destroyed by that many nested destructor calls.
    const OpmlReadResult deep = Read(Nested(100000));
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.error.contains(QLatin1String("nested"))) << deep.error.toStdString();

    const QByteArray many =
        "<opml><body>" + QByteArray("<outline text=\"n\"/>").repeated(11) + "</body></opml>";
    // The limit is inclusive: 11 notes pass with a limit of 11, and with 10 the whole file is
    // refused, not cut after the tenth note.
    EXPECT_TRUE(Read(many, 20, 11).ok);
    const OpmlReadResult refused = Read(many, 20, 10);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QLatin1String("10 more notes"))) << refused.error.toStdString();
}

TEST(OpmlReader, PlacesOutlinesBelowTheLastLevelAtItInFileOrder)
{
    // With three levels allowed, 1, 2 and 3a keep their places. 4 would be on level 4 and 5 on
    // level 5, so both move up to level 3 right behind 3a, and 3b follows them as it does in the
    // file. That makes two flattened notes.
    const OpmlReadResult read = Read(R"(<opml><body><outline text="1"><outline text="2">
        <outline text="3a"><outline text="4"><outline text="5"/></outline></outline><outline text="3b"/>
        </outline></outline></body></opml>)",
                                     3);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(Shape(read.outline.notes), "1(2(3a 4 5 3b))");
    EXPECT_EQ(read.flattenedNotes, 2);
    EXPECT_EQ(OutlineDepth(read.outline), 3);
    // Levels 21 to 25 move up to level 20 as siblings, so five notes are flattened and none is
    // lost.
    EXPECT_EQ(Read(Nested(25)).flattenedNotes, 5);
    EXPECT_EQ(OutlineDepth(Read(Nested(25)).outline), 20);
}

TEST(OpmlReader, CountsNotesWhoseCharactersTheHandheldCannotStore)
{
    const OpmlReadResult read = Read("<opml><body><outline text=\"\xE6\x97\xA5\xE6\x9C\xAC\"/><outline "
                                     "text=\"ok\" _note=\"\xF0\x9F\x98\x80\"/>"
                                     "<outline text=\"caf\xC3\xA9\"/></body></opml>");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(Shape(read.outline.notes), "?? ok[?] caf\xE9");
    // Notes are counted, not characters: the first title loses two characters and still counts
    // once. The emoji is a single "?" although it takes two UTF-16 units, and é fits the character
    // set.
    EXPECT_EQ(read.lossyNotes, 2);
}

TEST(OpmlReader, KeepsThePictureUrlOfPictureOutlinesOnly)
{
    const OpmlReadResult read = Read(R"(<opml><body><outline text="P" type="picture" url="my%20map-1.png"/>
        <outline text="L" type="link" url="http://x/y.png"/></body></opml>)");
    ASSERT_TRUE(read.ok);
    // The url is percent-decoded into a file name, %20 becoming a space. The link below it has a
    // url as well, but its type is not picture, so nothing is kept.
    EXPECT_EQ(read.outline.notes.at(0).pictureFile, QStringLiteral("my map-1.png"));
    EXPECT_TRUE(read.outline.notes.at(1).pictureFile.isEmpty());
}

TEST(OpmlWriter, WhatItWritesReadsBackAsTheSameOutline)
{
    Outline outline;
    OutlineNode a;
    // An XML parser turns a literal tab or line break inside an attribute into a space. The tab
    // here and the line breaks, empty line and indentation of the body come back unchanged only if
    // the writer puts the breaks and tabs down as character references.
    a.title = "A & <b> \"quoted\" \xE9\x80 tab\there";
    a.body = "line one\r\n\r\n  indented\r\nlast \x01 control";
    OutlineNode a1;
    a1.title = "A1";
    OutlineNode picture;
    picture.title = "Map";
    picture.isPicture = true;
    picture.pictureFile = QStringLiteral("notes 1.png");
    // The list copies both nodes, so they have to be complete by this point.
    a.children = {a1, picture};
    // A note with neither title nor body must still come back as a note of its own.
    OutlineNode empty;
    outline.notes = {a, empty};

    OutlineHead head;
    head.title = QStringLiteral("Notes & more");
    // A fixed time in UTC makes the date line below predictable to the letter.
    head.created = QDateTime(QDate(2026, 12, 22), QTime(9, 44, 3), Qt::UTC);
    const QByteArray opml = WriteOpml(outline, head);
    EXPECT_TRUE(opml.contains("<title>Notes &amp; more</title>"));
    EXPECT_TRUE(opml.contains("<dateCreated>Tue, 22 Dec 2026 09:44:03 GMT</dateCreated>"));
    EXPECT_TRUE(opml.contains(R"(type="picture" url="notes%201.png")"));

    const OpmlReadResult read = Read(opml);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // The control character XML cannot hold comes back as '?'; pictures come back as
    // their url, for the import to load.
    Outline expected = outline;
    // expected is a copy, changed only in the two places where reading back is meant to differ.
    expected.notes[0].body.replace('\x01', '?');
    expected.notes[0].children[1].isPicture = false;
    EXPECT_EQ(read.outline, expected);
    // The writer had already put a plain "?" in the file, so the reader meets nothing it cannot
    // store.
    EXPECT_EQ(read.lossyNotes, 0);
}

} // namespace
} // namespace brenmoor
