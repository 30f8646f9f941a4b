/*
 * Imports text files as notes and checks their titles, their bytes, their place in the tree and
 * the messages shown. PrepareImportText turns the bytes of a file into note text, SplitImportText
 * cuts that into parts that fit a note together with their titles, and AddParts creates the notes.
 * Tests that start from a file go through ImportTextFileAfter; the others call one of these steps
 * directly. The fixture writes the file, clears the messages and imports it below the temporary
 * directory, whose path is part of each title and so takes up room in the note.
 */
#include "exchange/text_commands.h"
#include "exchange/text_import.h"

#include "support/notes_builder.h"
#include "tree/notes_document.h"

#include <QDir>
#include <QTemporaryDir>

#include <random>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

class TextImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two top-level notes, so that a test can tell "after the selected note" from "at the
        // end". "Child" shows that an import between them leaves sub-notes in place.
        ASSERT_TRUE(fx.load({{0, 0, 0, "First"}, {0, 0, 0, "Second"}, {1, 0, 0, "Child"}}));
        path = dir.filePath(QStringLiteral("in.txt"));
    }
    Workspace& ws() { return fx.workspace; }
    // The title holds the full path, whose length changes with the temporary directory. The tests
    // therefore work out the room for text from the title and do not write it as a number.
    QByteArray base() const { return "Imported Note : " + QDir::toNativeSeparators(path).toLocal8Bit(); }
    ImportOutcome import(const QByteArray& bytes, const char* after = "First")
    {
        EXPECT_TRUE(writeFile(path, bytes));
        // Cleared just before the import, so the messages seen later belong to this one alone.
        fx.ui.shown.clear();
        // A null name passes no note to insert after, which is the case of an import without a
        // selection.
        return ImportTextFileAfter(ws(), path,
                                   after ? fx.find(ws().document().visibleTree(), after) : nullptr);
    }
    // The notes at the top level after the first, as records.
    std::vector<NoteRecord> importedAfter(const char* title)
    {
        std::vector<NoteRecord> notes;
        TreeItem* item = fx.find(ws().document().visibleTree(), title);
        // Walks the siblings behind the named note and stops at the first whose title lacks the
        // import prefix. With nothing imported there the result is empty.
        for (item = ws().document().visibleTree().nextSibling(item); item;
             item = ws().document().visibleTree().nextSibling(item)) {
            const NoteRecord& record = fx.record(item);
            if (!record.title.startsWith("Imported Note : "))
                break;
            notes.push_back(record);
        }
        return notes;
    }
    // Title and text of each message in the order shown, joined so that one comparison checks
    // both.
    std::vector<QString> titles() const
    {
        std::vector<QString> shown;
        for (const auto& message : fx.ui.shown)
            shown.push_back(message.title + ": " + message.text);
        return shown;
    }

    WorkspaceFixture fx;
    QTemporaryDir dir;
    QString path;
};

TEST_F(TextImportTest, ASmallFileBecomesOneNoteAfterTheSelectedNote)
{
    const ImportOutcome outcome = import("hello\r\nyou");
    EXPECT_EQ(outcome.created, 1);
    EXPECT_TRUE(fx.ui.shown.empty());
    const auto notes = importedAfter("First");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, base());
    // The import puts the line end that parts title from text in front. Other tests subtract 2
    // from the size of a text to leave it out.
    EXPECT_EQ(notes[0].text(), "\r\nhello\r\nyou");
    EXPECT_EQ(Outline(ws().document().visibleTree()), "First," + base() + ",Second(Child)");
    // The first new note becomes the selected one, and the pane shows its title and text together.
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), outcome.first);
    EXPECT_EQ(ws().pane.noteText, base() + "\r\nhello\r\nyou");
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(TextImportTest, LineEndsAreStoredAsALoadedNoteHoldsThem)
{
    import("a\nb\rc\r\nd\n");
    // A lone "\n", a lone "\r" and a "\r\n" each become one "\r\n".
    EXPECT_EQ(importedAfter("First").at(0).text(), "\r\na\r\nb\r\nc\r\nd\r\n");
    // The pairs cover the places where "\r" and "\n" meet. In "\r\r\n" the first "\r" ends a line
    // of its own and the rest is one line end, so two come out, not three.
    for (const auto& [file, text] : std::vector<std::pair<QByteArray, QByteArray>>{{"x\r", "x\r\n"},
                                                                                   {"\r\r\n", "\r\n\r\n"},
                                                                                   {"\n\n", "\r\n\r\n"},
                                                                                   {"\r\n\r", "\r\n\r\n"},
                                                                                   {"ab", "ab"}})
        EXPECT_EQ(PrepareImportText(file, false).bytes, text) << file.toHex().constData();
}

TEST_F(TextImportTest, AFileWithoutLineFeedsIsCutAtTheRoom)
{
    const QByteArray bytes(40000, 'x');
    import(bytes);
    const auto notes = importedAfter("First");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].title, base() + " - Part 1 of 2");
    EXPECT_EQ(notes[1].title, base() + " - Part 2 of 2");
    // The limit applies to title and text together, so the label " - Part 1 of 2" also takes away
    // from the room.
    const qsizetype room = kImportPartSize - notes[0].title.size();
    // With no line feed to cut behind, the first part fills its room to the last byte and the
    // second takes the rest.
    EXPECT_EQ(notes[0].text().size() - 2, room);
    EXPECT_EQ(notes[1].text().size() - 2, 40000 - room);
    EXPECT_EQ(titles(),
              std::vector<QString>{"File Import Warning: Imported data is greater than maximum note "
                                   "length (28k)!\nData will be broken up into 2 separate notes"});
}

TEST_F(TextImportTest, TheLineFeedWindowIsTheLast255BytesOfThePart)
{
    const QByteArray title = base() + " - Part 1 of 2";
    const qsizetype room = kImportPartSize - title.size();
    struct Case {
        qsizetype fromEnd; // where the line feed stands, counted back from the room's end
        qsizetype firstPart;
    };
    // The cut falls just behind a line feed in the window. At 100 from the end the feed is byte
    // room - 100, so the part is room - 99 long. At 255 it is the first byte of the window and
    // still counts, giving room - 254. At 256 it lies one byte outside, and the part fills the
    // room.
    for (const Case c : {Case{100, room - 99}, Case{300, room}, Case{255, room - 254}, Case{256, room}}) {
        QByteArray bytes(30000, 'y');
        bytes[room - c.fromEnd - 1] = '\r';
        bytes[room - c.fromEnd] = '\n';
        const std::vector<ImportPart> parts = SplitImportText(bytes, base());
        ASSERT_EQ(parts.size(), 2u) << c.fromEnd;
        EXPECT_EQ(parts[0].title, title);
        EXPECT_EQ(parts[0].length, c.firstPart) << c.fromEnd;
        EXPECT_EQ(parts[1].offset, c.firstPart);
        // The "\r\n" stays with the first part; a cut drops no bytes and repeats none.
        EXPECT_EQ(parts[0].length + parts[1].length, bytes.size());
    }
}

TEST_F(TextImportTest, AByteZeroEndsTheTextButNotThePart)
{
    QByteArray bytes(40000, 'z');
    bytes[10] = '\0';
    import(bytes);
    const auto notes = importedAfter("First");
    ASSERT_EQ(notes.size(), 2u);
    // The note ends before the zero at position 10, but the split still counted the whole first
    // part. The second note therefore starts where that part ended and not behind the zero.
    EXPECT_EQ(notes[0].text(), "\r\n" + QByteArray(10, 'z'));
    EXPECT_EQ(notes[1].text().size() - 2, 40000 - (kImportPartSize - notes[0].title.size()));
}

TEST_F(TextImportTest, ALargeFileIsTruncatedAtTheReadLimit)
{
    QByteArray bytes;
    // Each line is 98 letters and a line end, 100 bytes in all, so 3000 lines give 300000 bytes,
    // more than the import reads.
    while (bytes.size() < 300000)
        bytes += QByteArray(98, 'w') + "\r\n";
    bytes.truncate(300000);
    const ImportOutcome outcome = import(bytes);
    ASSERT_EQ(outcome.created, 10);
    // The warning about the read limit comes before the one about the parts, whose number is that
    // of the shortened text.
    EXPECT_EQ(titles().at(0), "Importing Error: File will be truncated !");
    EXPECT_TRUE(titles().at(1).endsWith("broken up into 10 separate notes"));
    qsizetype total = 0;
    for (const NoteRecord& note : importedAfter("First")) {
        EXPECT_LE(note.title.size() + note.text().size() - 2, kImportPartSize);
        EXPECT_TRUE(note.text().endsWith("\r\n") || note.title.endsWith("of 10")) << note.title.constData();
        total += note.text().size() - 2;
    }
    // The line ends are "\r\n" already and need no conversion, so the lengths of the parts add up
    // to exactly what was read.
    EXPECT_EQ(total, kImportReadLimit);
    EXPECT_EQ(importedAfter("First").back().title, base() + " - Part 10 of 10");
}

TEST_F(TextImportTest, WithoutASelectionTheNotesComeFirstInFileOrder)
{
    import(QByteArray(30000, 'q'), nullptr);
    // Without a note to follow, the parts go in front of "First", and part 1 still comes before
    // part 2.
    EXPECT_EQ(Outline(ws().document().visibleTree()),
              base() + " - Part 1 of 2," + base() + " - Part 2 of 2,First,Second(Child)");
}

TEST_F(TextImportTest, UnreadableFilesCreateNothing)
{
    struct Case {
        QString path;
        QString message;
    };
    ASSERT_TRUE(writeFile(dir.filePath("empty.txt"), ""));
    // Each row fails for a different reason: no name, no such file, a directory, a device that
    // never ends, and a file of length zero. The device must be turned down without being read to
    // its end.
    for (const Case& c :
         {Case{"", "Importing Error: Invalid file name !"},
          Case{dir.filePath("missing.txt"), "Importing Error: Error opening file!"},
          Case{dir.path(), "Importing Error: Error opening file!"},
          Case{"/dev/zero", "Importing Error: Error opening file!"},
          Case{dir.filePath("empty.txt"), "Importing Error: Error reading length of file !"}}) {
        fx.ui.shown.clear();
        const ImportOutcome outcome = ImportTextFileAfter(ws(), c.path, nullptr);
        EXPECT_EQ(outcome.created, 0);
        EXPECT_EQ(titles(), std::vector<QString>{c.message});
        EXPECT_EQ(fx.ui.shown.at(0).icon, Ui::Icon::Warning);
    }
    // The three notes of the fixture and an unmodified document: a failed import leaves no trace.
    EXPECT_EQ(ws().noteCount(), 3);
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(TextImportTest, Utf8IsConvertedAndOtherBytesAreKept)
{
    struct Case {
        QByteArray file;
        QByteArray text;
        bool told;
    };
    // E9 announces a longer UTF-8 sequence, but a space follows, so this is not UTF-8 and the
    // bytes are taken over as they are.
    const QByteArray latin1 = "caf\xe9 \x80";
    // C3 A9 becomes E9, and E2 82 AC, the euro sign, becomes 80, its place in Windows-1252. A
    // leading byte order mark is dropped. E6 97 A5 has no place in that character set, so it turns
    // into "?" and the loss is reported. C0 AF is an overlong form that UTF-8 forbids, so that
    // whole text keeps its bytes.
    for (const Case& c : {Case{"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 \x80", false},
                          Case{"\xef\xbb\xbfplain", "plain", false}, Case{"\xe6\x97\xa5 day", "? day", true},
                          Case{latin1, latin1, false}, Case{"\xc0\xafoverlong", "\xc0\xafoverlong", false}}) {
        const ImportText prepared = PrepareImportText(c.file, false);
        EXPECT_EQ(prepared.bytes, c.text) << c.file.toHex().constData();
        EXPECT_EQ(prepared.lostCharacters, c.told);
    }
    // A sequence cut by the read limit does not make the file foreign.
    EXPECT_EQ(PrepareImportText("\xc3\xa9t\xc3", true).bytes, "\xe9t");
    // The same bytes as a complete file end in the middle of a sequence. That is not valid UTF-8,
    // so nothing is converted.
    EXPECT_EQ(PrepareImportText("\xc3\xa9t\xc3", false).bytes, "\xc3\xa9t\xc3");

    import("\xe6\x97\xa5");
    EXPECT_EQ(importedAfter("First").at(0).text(), "\r\n?");
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "File Import Warning");
}

TEST_F(TextImportTest, AnImportBeyondTheNoteLimitIsRefusedWhole)
{
    // Fill the database up to one note below the limit (out of view).
    NotesDocument& document = ws().document();
    // The notes go into the holding tree, so the count rises to one below the limit while the
    // visible tree keeps its outline.
    while (document.noteCount() < TextImport::kMaxNotes - 1)
        ASSERT_NE(document.InsertNote(document.holdingTree(), nullptr, NoteRecord()), nullptr);
    // 30000 bytes need two notes and there is place for one. The import is refused before the
    // first part is added rather than stopped halfway.
    const ImportOutcome outcome = import(QByteArray(30000, 'r'));
    EXPECT_EQ(outcome.created, 0);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "Importing Error");
    EXPECT_TRUE(fx.ui.shown[0].text.contains("2 notes"));
    EXPECT_TRUE(importedAfter("First").empty());
    // A single part still fits, which also shows that the refused import used up none of the
    // count.
    EXPECT_EQ(import("one part").created, 1);
}

TEST_F(TextImportTest, AFailedCreationTakesBackTheNotesAlreadyMade)
{
    ScriptedUi ui;
    NoteTree tree;
    int made = 0;
    std::vector<TreeItem*> removed;
    TextImport import(
        ui,
        [&](TreeItem* parent, TreeItem*, const QByteArray& title, const QByteArray&) -> TreeItem* {
            // The first two creations succeed and the third returns null, as when the document
            // cannot take another note.
            return ++made < 3 ? tree.insertItem(parent, title, 0, 1, made) : nullptr;
        },
        [&](TreeItem* item) {
            removed.push_back(item);
            tree.deleteItem(item);
        });
    const auto parts = SplitImportText(QByteArray(70000, 's'), "T");
    // Three parts are needed for the failure to strike on the last one, with two notes already in
    // the tree.
    ASSERT_EQ(parts.size(), 3u);
    const ImportOutcome outcome = import.AddParts(parts, nullptr, 0);
    // The outcome counts what is left after the removal, so it is 0 and not 2.
    EXPECT_EQ(outcome.created, 0);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_TRUE(tree.isEmpty());
}

} // namespace
} // namespace brenmoor::test

namespace brenmoor::test {
namespace {

// Random texts of every kind of line ending: the parts always cover the bytes in
// order, fit a note, are labelled with the real count, and are cut only where the
// rules allow.
TEST(TextImportSplit, PartsCoverTheTextAndKeepTheirRules)
{
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(12);
    const QByteArray base = "Imported Note : /some/folder/file.txt";
    for (int round = 0; round < 60; ++round) {
        // At least one byte, since an empty text is a case the import turns down earlier.
        const int size = int(random() % 120000) + 1;
        // Sets how often line ends occur. At 1 the file is nothing but line feeds; near 600 there
        // are often stretches longer than the window, so both kinds of cut come up.
        const int lineEvery = 1 + int(random() % 600);
        QByteArray file(size, 'a');
        for (int i = 0; i < size; ++i) {
            const unsigned pick = random() % unsigned(lineEvery);
            file[i] = pick == 0 ? '\n' : pick == 1 ? '\r' : pick == 2 ? '\0' : char('a' + random() % 26);
        }
        // A lone "\r" or "\n" grows to two bytes, so the text can be longer than the file. The
        // checks below measure the prepared bytes for that reason.
        const QByteArray bytes = PrepareImportText(file, false).bytes;
        const std::vector<ImportPart> parts = SplitImportText(bytes, base);
        ASSERT_FALSE(parts.empty());
        qsizetype pos = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            const ImportPart& part = parts[k];
            EXPECT_EQ(part.offset, pos);
            // A part without bytes would mean that the split makes no headway.
            ASSERT_GT(part.length, 0);
            // Taken from the final title, because the count in its label can have one digit or
            // more and so changes the room.
            const qsizetype room = kImportPartSize - part.title.size();
            EXPECT_LE(part.length, room);
            if (parts.size() > 1)
                EXPECT_TRUE(part.title.endsWith(
                    QStringLiteral(" - Part %1 of %2").arg(k + 1).arg(parts.size()).toLatin1()));
            else
                EXPECT_EQ(part.title, base);
            const QByteArray taken = bytes.mid(part.offset, part.length);
            // The text of a part stops at its first zero byte, while offset and length still cover
            // the bytes behind it.
            EXPECT_TRUE(part.text ==
                        "\r\n" + taken.left(taken.indexOf('\0') < 0 ? taken.size() : taken.indexOf('\0')));
            if (k + 1 < parts.size() && !taken.endsWith('\n')) {
                // Cut at the room (or one short of it, not to part "\r\n"): no line
                // feed in the window it searched.
                EXPECT_GE(part.length, room - 1);
                // The window is measured back from the end of the room and not from the cut, which
                // can lie one byte earlier.
                EXPECT_EQ(bytes.mid(part.offset + room - kLineFeedWindow, kLineFeedWindow).indexOf('\n'), -1);
            }
            pos += part.length;
        }
        // Together with the check of each offset, this shows that the parts join up without gap or
        // overlap and reach the end of the text.
        EXPECT_EQ(pos, bytes.size());
    }
}

} // namespace
} // namespace brenmoor::test
