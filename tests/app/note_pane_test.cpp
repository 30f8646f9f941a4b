/*
 * Checks what the note pane holds after notes are selected, typed into or cut to the maximum
 * length. The fixture builds a database from a table of notes, loads it and selects by title;
 * typing is imitated by calling OnNoteTextChanged with the whole text of the editor. Results are
 * read from the pane and, where storage matters, from the record behind it, because the two can
 * differ, as they do for tabs in a title. In the lengths checked here a line break counts as one
 * character, although it is stored as two bytes.
 */
#include "app/workspace.h"
#include "storage/notes_format.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::NoteSpec;
using N = NoteSpec; // short, for the tables of notes below

class NotePaneTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    NullProgress progress;
    // Built from the three objects above, so it has to be declared after them: members are
    // initialised in this order and destroyed in reverse.
    Workspace ws{ui, profile, progress};
    int paneWrites = 0;

    void SetUp() override
    {
        // Counting the signal tells a pane that was left alone from one that was written again
        // with the same content.
        QObject::connect(&ws, &Workspace::paneChanged, [this] { ++paneWrites; });
    }

    void load(const std::vector<NoteSpec>& notes)
    {
        ASSERT_TRUE(test::LoadBytes(ws, test::BuildNotesDatabase(notes)));
    }

    TreeItem* select(const QByteArray& title)
    {
        TreeItem* found = test::findByTitle(ws.document().visibleTree(), title);
        if (found)
            ws.document().visibleTree().selectItem(found);
        return found;
    }

    // Reads the stored note that the pane points at and not the pane's own copy, so tests can see
    // whether an edit reached the database.
    NoteRecord shownRecord() const { return ws.document().mainStore().get(ws.pane.currentIndex); }
};

TEST_F(NotePaneTest, TextNoteShowsSizeAndWords)
{
    load({N(0, kFlagVisible, 0, "abc", "\r\nhello world"), N(0, kFlagVisible, 0, "other", {})});
    ASSERT_TRUE(select("abc"));
    EXPECT_EQ(ws.pane.state, NotePane::State::Text);
    EXPECT_EQ(ws.pane.noteText, "abc\r\nhello world");
    // 3 letters, 1 for the line break and 11 for "hello world" make 15; the bytes would make 16.
    EXPECT_EQ(ws.pane.recordSizeText, "15");
    EXPECT_EQ(ws.pane.wordCountText, "3");
    EXPECT_EQ(ws.pane.noteLength, 15);
    EXPECT_TRUE(ws.pane.categoryEnabled);
}

TEST_F(NotePaneTest, WordsAreRunsOfLettersAndDigitsCountedPerPart)
{
    const struct {
        QByteArray title, text;
        const char* words;
    } cases[] = {
        {"a, b", {}, "2"},
        {"e-mail", {}, "2"},
        {"a", {}, "1"},
        {{}, {}, "0"},
        {"caf\xE9 2024", "\r\n\xC0la", "3"}, // Windows-1252 letters are letters
        {"ab", "\r\ncd", "2"},               // no word spans title and text
    };
    for (const auto& c : cases) {
        NoteRecord record;
        record.title = c.title;
        record.setText(c.text);
        // The record is in no database: the statistics are worked out from the record passed in,
        // so no note needs to be loaded or selected.
        EXPECT_EQ(ws.UpdateNoteStatistics(record), 0);
        EXPECT_EQ(ws.pane.wordCountText, c.words) << c.title.constData();
    }
}

TEST_F(NotePaneTest, EditingSplitsTitleAndTextAndMarksModified)
{
    load({N(0, kFlagVisible, 0, "one", {})});
    ASSERT_TRUE(select("one"));
    ws.OnNoteTextChanged("one\r\n");
    EXPECT_EQ(shownRecord().title, "one");
    // The stored text begins with the line break that ends the title, so title and text joined
    // give back what the editor held.
    EXPECT_EQ(shownRecord().text(), "\r\n");
    EXPECT_TRUE(ws.document().isModified());

    // A tab in the first line shows as four spaces in the title and the tree; the
    // editor keeps it.
    ws.OnNoteTextChanged("a\tb\r\nsecond\tline");
    EXPECT_EQ(shownRecord().title, "a    b");
    EXPECT_EQ(ws.document().visibleTree().selectedItem()->text(), "a    b");
    EXPECT_EQ(shownRecord().text(), "\r\nsecond\tline");
    EXPECT_EQ(ws.pane.noteText, "a\tb\r\nsecond\tline");
    // The size follows the stored note, not the editor: the title "a    b" has 6 characters, the
    // break 1 and "second\tline" 11, which makes 18. With the tab left in the title it would be
    // 15.
    EXPECT_EQ(ws.pane.recordSizeText, "18");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NotePaneTest, PastingBeyondTheMaximumCutsTheTextOnce)
{
    load({N(0, kFlagVisible, 0, "T", {})});
    ASSERT_TRUE(select("T"));
    // Title 1 + line feed 1 + 28,678 letters = 28,680 characters.
    const QByteArray pasted = "T\r\n" + QByteArray(28678, 'x');
    ws.OnNoteTextChanged(pasted);
    // This is a size in bytes, with both bytes of the line break. It comes to 28,672 like the
    // length below, but that one is made up differently: title 1, break 1 and 28,670 letters.
    EXPECT_EQ(shownRecord().text().size(), 2 + 28678 - 8);
    EXPECT_EQ(ws.pane.noteText, pasted.left(pasted.size() - 8));
    EXPECT_EQ(ws.pane.recordSizeText, "28672");
    EXPECT_EQ(ws.pane.noteLength, 28672);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Text was truncated!");
    EXPECT_EQ(ui.shown[0].title, "Warning");
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::Ok);
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::None); // a plain box: the title alone says "Warning"
}

TEST_F(NotePaneTest, CutThroughALineBreakCountsItOnceAndLeavesNoCarriageReturn)
{
    load({N(0, kFlagVisible, 0, "T", {})});
    ASSERT_TRUE(select("T"));
    // 1 + 1 + 28,670 + 1 + 2 = 28,675 characters: three too many, "ab" and the break.
    const QByteArray body = "\r\n" + QByteArray(28670, 'x');
    ws.OnNoteTextChanged("T" + body + "\r\nab");
    // Three characters are cut but four bytes go, "\r\nab". Cutting three bytes would leave a lone
    // carriage return at the end.
    EXPECT_EQ(shownRecord().text(), body);
    EXPECT_EQ(ws.pane.noteText, "T" + body);
    EXPECT_EQ(ws.pane.noteLength, 28672);
}

TEST_F(NotePaneTest, PictureNoteShowsRecordAndImageSize)
{
    const NoteSpec picture =
        N(0, kFlagVisible | kFlagPicture, 0, "Map", {}, 160, 125, QByteArray(1000, '\0'));
    load({picture, N(0, kFlagVisible, 0, "text", {})});
    ASSERT_TRUE(select("Map"));
    EXPECT_EQ(ws.pane.state, NotePane::State::Picture);
    EXPECT_EQ(ws.pane.recordSizeText, "1010");
    EXPECT_EQ(ws.pane.imageSizeText, "160 x 125");
    EXPECT_EQ(ws.pane.noteLength, 0);
    EXPECT_EQ(ws.pane.pictureWidth, 160);
    EXPECT_EQ(ws.pane.pictureHeight, 125);
    // One bit per pixel: 160 pixels take 20 bytes a row, and 125 rows make 2,500 bytes. The size
    // follows from the dimensions, not from the 1,000 bytes given to the record.
    EXPECT_EQ(ws.pane.pictureBits.size(), 20 * 125);

    ASSERT_TRUE(select("text"));
    EXPECT_EQ(ws.pane.state, NotePane::State::Text);
    EXPECT_TRUE(ws.pane.pictureBits.isEmpty());
}

TEST_F(NotePaneTest, CategoryFollowsTheNoteAndIsOnlyForTopLevelNotes)
{
    load({N(0, quint8(kFlagVisible | kFlagExpanded), 2, "Personal top", {}), N(1, kFlagVisible, 2, "Sub", {}),
          N(0, kFlagVisible, 9, "Unnamed category", {})});
    ASSERT_TRUE(select("Sub"));
    EXPECT_FALSE(ws.pane.categoryEnabled);
    const auto& entries = ws.categories.itemCategoryEntries();
    // The cast turns a negative choice into a huge number, so this one check guards both ends of
    // the index used next.
    ASSERT_LT(size_t(ws.pane.categoryChoice), entries.size());
    EXPECT_EQ(entries[size_t(ws.pane.categoryChoice)].entry->slot, 2);

    ASSERT_TRUE(select("Personal top"));
    EXPECT_TRUE(ws.pane.categoryEnabled);
    ASSERT_TRUE(select("Unnamed category"));
    // No category is named in slot 9, so the choice falls back to the first entry.
    EXPECT_EQ(ws.pane.categoryChoice, 0);
}

TEST_F(NotePaneTest, SelectionChangesWhileTreesAreBusyAreIgnored)
{
    load({N(0, kFlagVisible, 0, "first", {}), N(0, kFlagVisible, 0, "second", {})});
    ASSERT_TRUE(select("first"));
    const int writes = paneWrites;
    ws.display().treeBusy = true;
    // The selection in the tree does move, as the result shows; it is the pane that must not
    // follow while the flag is set.
    ASSERT_TRUE(select("second"));
    EXPECT_EQ(ws.pane.noteText, "first");
    EXPECT_EQ(paneWrites, writes);
    ws.display().treeBusy = false;
    // The selection made meanwhile was ignored, so the pane catches up through this call.
    ws.ShowSelectedNote();
    EXPECT_EQ(ws.pane.noteText, "second");
}

TEST_F(NotePaneTest, EmptyTreeEmptiesThePane)
{
    load({});
    EXPECT_EQ(ws.pane.state, NotePane::State::Empty);
    EXPECT_TRUE(ws.pane.noteText.isEmpty());
    EXPECT_EQ(ws.pane.categoryChoice, 0);

    // Without a selection the first note is selected and shown.
    load({N(0, kFlagVisible, 0, "only", {})});
    // Clears the selection, so that ShowSelectedNote has to choose a note itself.
    ws.document().visibleTree().selectItem(nullptr);
    ws.ShowSelectedNote();
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), ws.document().visibleTree().root());
    EXPECT_EQ(ws.pane.noteText, "only");
}

} // namespace
} // namespace brenmoor
