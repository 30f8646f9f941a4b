// The outline of an export (ranges, private notes) and the import of an OPML file
// into the tree: placement, limits before any change, splitting, pictures.

#include "exchange/opml_writer.h"
#include "exchange/outline_builder.h"
#include "exchange/outline_import.h"
#include "exchange/outline_split.h"
#include "exchange/picture_png.h"
#include "pictures/picture_codec.h"
#include "tree/tree_fixture.h"

#include <QDir>

namespace brenmoor {
namespace {

using test::Outline;

// Shows titles and nesting only, as A(A1 A2) B; the tests look at bodies separately.
std::string Shape(const std::vector<OutlineNode>& nodes)
{
    std::string text;
    for (const OutlineNode& node : nodes) {
        if (!text.empty())
            text += ' ';
        text += node.title.toStdString();
        if (!node.children.empty())
            text += "(" + Shape(node.children) + ")";
    }
    return text;
}

class OutlineBuild : public test::TreeFixture {};

TEST_F(OutlineBuild, TakesTheRangesAndPrivateNotesAsTheTextExportDoes)
{
    build({Outline("A", {Outline("A1"), Outline("P", {Outline("P1"), Outline("P2").priv()}).priv(),
                         Outline("A3")}),
           Outline("B", {Outline("B1")})});
    NoteTree& tree = ws.document().visibleTree();
    // Goes the way of an export: RangeStartItem picks the first item for the scope, with A as the
    // current note, and BuildOutline collects the notes from there on.
    const auto shape = [&](ExportScope scope, bool subNotes, bool privateNotes) {
        ExportRange range;
        range.scope = scope;
        range.subNotes = subNotes;
        range.privateNotes = privateNotes;
        RangeStart why = RangeStart::Found;
        const TreeItem* start = RangeStartItem(tree, item("A"), range, &why);
        return Shape(BuildOutline(tree, ws.document().mainStore(), start, range).notes);
    };
    EXPECT_EQ(shape(ExportScope::Selected, false, false), "A");
    EXPECT_EQ(shape(ExportScope::Selected, true, true), "A(A1 P(P1 P2) A3)");
    // A private note left out leaves its other sub-notes in its place.
    EXPECT_EQ(shape(ExportScope::Selected, true, false), "A(A1 P1 A3)");
    // The scope takes in B although A is the current note, and without sub-notes only the top
    // level remains.
    EXPECT_EQ(shape(ExportScope::Category, false, false), "A B");
    EXPECT_EQ(shape(ExportScope::Category, true, false), "A(A1 P1 A3) B(B1)");
}

class OutlineImport : public test::TreeFixture {
protected:
    QTemporaryDir dir;

    // Returns a path, so the check has to be EXPECT: an ASSERT would return without a value and
    // not compile. A second call with the same name replaces the file.
    QString write(const QByteArray& opml, const QString& name = QStringLiteral("in.opml"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, opml));
        return path;
    }
    // Gives the number of notes imported, which is 0 when the file is refused.
    int import(const QByteArray& opml, TreeItem* anchor)
    {
        return ImportOutlineFile(ws, write(opml), anchor);
    }
};

// Four notes in two top-level outlines, hence the 4 expected from each import of it.
const QByteArray kTwoBranches = R"(<opml version="2.0"><body><outline text="N" _note="n body">
    <outline text="N1"/><outline text="N2"/></outline><outline text="M"/></body></opml>)";

TEST_F(OutlineImport, PlacesTheBranchAfterTheAnchorAtItsLevel)
{
    build({Outline("A", {Outline("A1"), Outline("A2")}), Outline("B")});
    // A1 is the anchor, so N and M follow it as further children of A, ahead of A2, and N keeps
    // its own two sub-notes.
    EXPECT_EQ(import(kTwoBranches, item("A1")), 4);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1 N(N1 N2) M A2) B");
    // The children of A are renumbered in steps of 16, old and new alike: A1, N, M and A2 get 16,
    // 32, 48 and 64.
    EXPECT_EQ(orders(ws.document().visibleTree(), item("A")), (std::vector<int>{16, 32, 48, 64}));
    EXPECT_EQ(orders(ws.document().visibleTree(), item("N")), (std::vector<int>{16, 32}));
    const NoteRecord n = record("N");
    // The body gains the leading line break that parts it from the title in a stored note.
    EXPECT_EQ(n.text(), QByteArray("\r\nn body"));
    EXPECT_EQ(n.parentId, record("A").noteId);
    EXPECT_EQ(record("N1").parentId, n.noteId);
    // The first imported note becomes the selected one; the picture test below relies on that to
    // find its note.
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), item("N"));
    EXPECT_TRUE(ws.document().isModified());

    EXPECT_EQ(import(kTwoBranches, nullptr), 4);
    // Without an anchor the notes go to the front of the top level. Only the first 13 characters
    // are compared, since what follows is the tree left by the first import.
    EXPECT_EQ(shape(ws.document().visibleTree()).substr(0, 13), "N(N1 N2) M A(");
}

TEST_F(OutlineImport, InheritsPrivateAndCategoryAsNewNotesDo)
{
    build({Outline("A", {Outline("A1")}).priv().cat(2)});
    import(kTwoBranches, item("A1"));
    // N lands beside A1 and thus below A, which is private and in category 2. Checking the
    // category on N1 shows that it reaches the deeper notes too.
    EXPECT_EQ(record("N").isPrivate, 1);
    EXPECT_EQ(record("N1").category, 2);
}

TEST_F(OutlineImport, RefusesBeforeAnyChange)
{
    build({Outline("A"), Outline("B")});
    const std::string before = shape(ws.document().visibleTree());
    // Two notes in use: room for 9,998 more.
    const QByteArray tooMany =
        "<opml><body>" + QByteArray("<outline text=\"n\"/>").repeated(9999) + "</body></opml>";
    // 9,999 is one note more than fits, so this checks the edge of the limit; the import of 9,998
    // at the end checks the other side of it.
    EXPECT_EQ(import(tooMany, item("A")), 0);
    EXPECT_EQ(import("<opml><body>&bad;</body></opml>", item("A")), 0);
    // A well-formed file with no outlines in it is refused as well and does not pass as an import
    // of nothing.
    EXPECT_EQ(import("<opml><body/></opml>", item("A")), 0);
    EXPECT_EQ(ImportOutlineFile(ws, dir.filePath(QStringLiteral("missing.opml")), nullptr), 0);
    // A device that would read forever, and a folder.
#ifdef Q_OS_UNIX
    EXPECT_EQ(ImportOutlineFile(ws, QStringLiteral("/dev/zero"), nullptr), 0);
#else
    EXPECT_EQ(ImportOutlineFile(ws, dir.path(), nullptr), 0);
#endif
    EXPECT_EQ(ImportOutlineFile(ws, dir.path(), nullptr), 0);
    EXPECT_EQ(shape(ws.document().visibleTree()), before);
    EXPECT_FALSE(ws.document().isModified());
    // One message for each refused call, in the order of the calls. The indexes below depend on
    // that order: 0 is the file with too many notes and 5 the folder, on either branch of the
    // #ifdef.
    ASSERT_EQ(ui.shown.size(), 6u);
    EXPECT_TRUE(ui.shown[5].text.contains(QLatin1String("It is not a file.")))
        << ui.shown[5].text.toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(QLatin1String("room for (9998 more notes)")))
        << ui.shown[0].text.toStdString();
    for (const auto& shown : ui.shown)
        EXPECT_TRUE(shown.text.endsWith(QLatin1String("Nothing was changed."))) << shown.text.toStdString();

    // Exactly the room left is imported.
    const QByteArray fits =
        "<opml><body>" + QByteArray("<outline text=\"n\"/>").repeated(9998) + "</body></opml>";
    // The 2 notes already there and the 9,998 new ones make exactly 10,000, and the earlier
    // refusals have used up none of that room.
    EXPECT_EQ(import(fits, item("B")), 9998);
    EXPECT_EQ(ws.document().noteCount(), 10000);
}

TEST_F(OutlineImport, KeepsTheTwentyLevelsBelowTheAnchor)
{
    build({chain(18)});
    const QByteArray deep = "<opml><body>" + QByteArray("<outline text=\"d\">").repeated(4) +
                            QByteArray("</outline>").repeated(4) + "</body></opml>";
    // The anchor is at depth 17: the outline's top level goes there, so three levels fit.
    EXPECT_EQ(import(deep, item("L17")), 4);
    EXPECT_EQ(ws.treeCommands().BranchHeight(ws.document().visibleTree(), item("L0")), 19);
    EXPECT_TRUE(ui.shown.back().text.contains(QLatin1String("1 note lay deeper than the 20 levels")))
        << ui.shown.back().text.toStdString();
}

TEST_F(OutlineImport, SplitsLongNotesAndTellsOfLostCharacters)
{
    build({Outline("A")});
    // Too long for one note, so it is split in two.
    const QByteArray body = QByteArray("x").repeated(40000);
    // The count is that of the notes created: two parts and the child.
    EXPECT_EQ(import("<opml><body><outline text=\"Long \xE6\x97\xA5\" _note=\"" + body +
                         "\"><outline text=\"child\"/></outline></body></opml>",
                     item("A")),
              3);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A Long ? - Part 1 of 2(child) Long ? - Part 2 of 2");
    // Each part starts with its own two-byte line break, which makes 40,000 plus 4.
    EXPECT_EQ(record("Long ? - Part 1 of 2").text().size() + record("Long ? - Part 2 of 2").text().size(),
              40004);
    const QString told = ui.shown.back().text;
    EXPECT_TRUE(told.contains(QLatin1String("replaced by \"?\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("split into parts"))) << told.toStdString();
}

TEST(OutlineSplit, SplitsAsTheTextImportAndKeepsTheSubNotesOnTheFirstPart)
{
    // Qualified because the using declaration above makes the plain name mean the tree-building
    // Outline of the test support.
    brenmoor::Outline outline;
    outline.notes.resize(2);
    outline.notes[0].title = "Long";
    outline.notes[0].body = QByteArray(40000, 'x');
    outline.notes[0].children.resize(1);
    // 45 bytes over the limit, a length that is easy to recognize when it turns up in the body
    // below.
    outline.notes[1].title = QByteArray(kImportMaxTitle + 45, 't');
    outline.notes[1].body = "body";
    // Computed first, because SplitLongNotes changes the outline in place and the long body would
    // be gone.
    const std::vector<ImportPart> expected = SplitImportText(outline.notes[0].body, "Long");
    ASSERT_EQ(expected.size(), 2u);

    const SplitCounts counts = SplitLongNotes(outline);
    EXPECT_EQ(counts.splitNotes, 1);
    EXPECT_EQ(counts.cutTitles, 1);
    // The second part is inserted right behind the first, so the note that was at index 1 is now
    // at index 2.
    ASSERT_EQ(outline.notes.size(), 3u);
    EXPECT_EQ(outline.notes[0].title, QByteArray("Long - Part 1 of 2"));
    // The outline holds a bare body while the text import yields a stored text; NoteTextFromBody
    // brings the first into the form of the second.
    EXPECT_EQ(NoteTextFromBody(outline.notes[0].body), expected[0].text);
    EXPECT_EQ(outline.notes[0].children.size(), 1u);
    EXPECT_EQ(outline.notes[1].title, QByteArray("Long - Part 2 of 2"));
    EXPECT_EQ(NoteTextFromBody(outline.notes[1].body), expected[1].text);
    EXPECT_TRUE(outline.notes[1].children.empty());
    EXPECT_EQ(outline.notes[2].title.size(), kImportMaxTitle);
    // What was cut from the title is not lost: it becomes the first line of the body.
    EXPECT_EQ(outline.notes[2].body, QByteArray(45, 't') + "\r\nbody");
}

TEST_F(OutlineImport, ReadsPicturesBesideTheFileAndNothingElse)
{
    build({Outline("A")});
    // One bit per pixel: 160 pixels take 20 bytes a row, and there are 125 rows. Setting one bit
    // in the first byte keeps the picture from being entirely blank.
    QByteArray rows(20 * 125, '\0');
    rows[0] = char(0x80);
    const QByteArray packed = PackPicture(rows);
    const QByteArray png = EncodePicturePng(packed, 160, 125);
    ASSERT_FALSE(png.isEmpty());
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("my map.png")), png));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // The file does exist, so a note that names it by ../ or by its absolute path stays without a
    // picture because of the path and not because nothing is there.
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("outside.png")), png));
    const QByteArray opml = R"(<opml><body><outline text="Map" type="picture" url="my%20map.png"/>
        <outline text="Up" type="picture" url="../outside.png"/>
        <outline text="Absolute" type="picture" url=")" +
                            dir.filePath(QStringLiteral("outside.png")).toUtf8() + R"("/>
        <outline text="Missing" type="picture" url="none.png"/></body></opml>)";
    // All four notes are imported even though none of their pictures can be read from sub; a
    // picture that fails costs the picture, not the note.
    EXPECT_EQ(ImportOutlineFile(ws, write(opml, QStringLiteral("sub/in.opml")), item("A")), 0 + 4);
    const NoteRecord map = record("Map");
    EXPECT_EQ(map.isPicture, 0) << "the picture is not beside sub/in.opml";

    // Cleared so that the message checked at the end comes from the second import.
    ui.shown.clear();
    EXPECT_EQ(ImportOutlineFile(ws, write(opml), item("A")), 4);
    // The first import left a note called Map as well, so a lookup by title would be ambiguous;
    // the selected item is the first note of this import.
    const TreeItem* imported = ws.document().visibleTree().selectedItem();
    const NoteRecord picture = ws.document().mainStore().get(imported->data());
    EXPECT_EQ(picture.isPicture, 1);
    EXPECT_EQ(picture.pictureWidth, 160);
    // The packed bytes are the same as before, so going through the PNG file changed nothing.
    EXPECT_EQ(picture.pictureData, packed);
    EXPECT_EQ(imported->image(), 2);
    EXPECT_TRUE(ui.shown.back().text.contains(QLatin1String("3 pictures could not be read")))
        << ui.shown.back().text.toStdString();
}

} // namespace
} // namespace brenmoor
