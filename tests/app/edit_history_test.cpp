/*
 * Runs edits on a small loaded database, undoes and redoes them, and compares the exact bytes the
 * database would be saved as, together with the outline, the note counters and the modified mark.
 * Changes enter in two ways: through workspace commands, which record their own steps, and through
 * direct document calls, which need an EditHistory::Step open around them. The fixture loads the
 * same notes before each test, and that load is the first saved point, against which the modified
 * mark is judged. The later tests push the history past its limits on steps and bytes to see what
 * is dropped and what can still be reached.
 */
#include "app/workspace.h"
#include "storage/notes_format.h"
#include "support/notes_builder.h"
#include "support/test_support.h"
#include "tree/edit_history.h"
#include "tree/tree_clipboard.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace brenmoor {
namespace {

using test::NoteSpec;
using N = NoteSpec;

constexpr quint8 kShown = kFlagVisible;
constexpr quint8 kOpen = kFlagVisible | kFlagExpanded;

// A: two sub-notes (one private, one read-only), B with a sub-note, C alone; categories 1 and 2.
const std::vector<NoteSpec> kNotes = {
    N(0, kOpen, 1, "A", "\r\nalpha"),
    N(1, kShown, kAttrPrivate | 1, "A1", "\r\none"),
    N(1, kShown | kFlagReadOnly, 1, "A2"),
    N(0, kShown, 2, "B", "\r\nbeta"),
    N(1, kShown, 2, "B1"),
    N(0, kShown, 0, "C"),
};

// Members are public because the functions in the command table reach them through an
// EditHistoryTest reference, which protected access would not allow.
class EditHistoryTest : public ::testing::Test {
public:
    test::WorkspaceFixture fx;
    Workspace& ws = fx.workspace;
    EditHistory& history() { return ws.document().history(); }

    void SetUp() override { ASSERT_TRUE(fx.load(kNotes)); }

    // The file the database would be saved as now.
    QByteArray bytes()
    {
        // Saves into memory, so states can be compared without touching a file. The check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ws.WriteDatabaseTo(buffer, ws.document().path()));
        return buffer.data();
    }
    TreeItem* select(const QByteArray& title)
    {
        // Looks only in the visible tree. For an unknown title it returns null and leaves the
        // selection alone, so callers that depend on the selection assert the result.
        TreeItem* item = fx.find(ws.document().visibleTree(), title);
        if (item)
            ws.document().visibleTree().selectItem(item);
        return item;
    }
    QByteArray outline() const { return test::Outline(ws.document().visibleTree()); }
};

// One row of the command table: the title to select first, the edit to run, and the step name and
// number of messages expected from it.
struct CommandCase {
    const char* name; // the step's name
    const char* selected;
    std::function<void(EditHistoryTest&)> run;
    int questions; // messages the command shows, once
};

TEST_F(EditHistoryTest, EachCommandIsOneStepThatUndoesAndRedoesToTheSameBytes)
{
    const CommandCase cases[] = {
        {"New Note", "B", [](EditHistoryTest& t) { t.ws.NewNote(); }, 0},
        {"New Sub Note", "B", [](EditHistoryTest& t) { t.ws.NewSubNote(); }, 0},
        {"New Super Note", "B1", [](EditHistoryTest& t) { t.ws.NewSuperNote(); }, 0},
        {"Delete Branch", "A", [](EditHistoryTest& t) { t.ws.DeleteBranchCommand(); }, 1},
        {"Move Branch", "C", [](EditHistoryTest& t) { t.ws.DropBranch(t.select("C"), t.select("A"), false); },
         0},
        {"Move Branch", "A2",
         [](EditHistoryTest& t) { t.ws.DropBranch(t.select("A2"), t.select("B"), true); }, 0},
        {"Rename", "B",
         [](EditHistoryTest& t) { t.ws.RenameNote(t.select("B"), QByteArrayLiteral("Renamed")); }, 0},
        {"Typing", "B",
         [](EditHistoryTest& t) {
             // Two changes to the same note in a row must end up as one step, so one undo goes
             // from "Bxy" straight back to "B", past "Bx".
             t.ws.OnNoteTextChanged("Bx\r\nbeta");
             t.ws.OnNoteTextChanged("Bxy\r\nbeta and more");
         },
         0},
        {"Private", "B", [](EditHistoryTest& t) { t.ws.ChoosePrivate(true); }, 1},
        {"Private", "A1", [](EditHistoryTest& t) { t.ws.ChoosePrivate(false); }, 0},
        {"Read Only", "C", [](EditHistoryTest& t) { t.ws.ChooseReadOnly(true); }, 0},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again also empties the history, so the count of 1 checked below belongs to this
        // case alone.
        ASSERT_TRUE(fx.load(kNotes));
        ASSERT_TRUE(select(c.selected));
        const QByteArray before = bytes();
        const QByteArray outlineBefore = outline();
        const qint32 nextIdBefore = ws.document().nextNoteId();
        const int noteCountBefore = ws.document().noteCount();
        EXPECT_FALSE(history().canUndo());

        // The list of shown messages grows over all the cases, so only the difference counts.
        const size_t shownBefore = fx.ui.shown.size();
        c.run(*this);
        EXPECT_EQ(fx.ui.shown.size() - shownBefore, size_t(c.questions));
        const QByteArray after = bytes();
        const QByteArray outlineAfter = outline();
        // A command that did nothing would make the undo and redo comparisons below meaningless.
        ASSERT_NE(after, before);
        ASSERT_EQ(history().count(), 1);
        EXPECT_EQ(history().undoName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(ws.document().isModified());

        const size_t shownDone = fx.ui.shown.size();
        // The second round shows that a redone step can be undone again and that nothing drifts
        // from one pass to the next.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(ws.Undo());
            EXPECT_EQ(bytes(), before);
            EXPECT_EQ(outline(), outlineBefore);
            // The id counter has to go back too, or the next new note would get another id than it
            // would have had without the undone command.
            EXPECT_EQ(ws.document().nextNoteId(), nextIdBefore);
            EXPECT_EQ(ws.document().noteCount(), noteCountBefore);
            // The loaded state is the saved one, so arriving back at it clears the mark.
            EXPECT_FALSE(ws.document().isModified());
            EXPECT_EQ(history().redoName(), QString::fromUtf8(c.name));

            ASSERT_TRUE(ws.Redo());
            EXPECT_EQ(bytes(), after);
            EXPECT_EQ(outline(), outlineAfter);
            EXPECT_TRUE(ws.document().isModified());
        }
        // Undo and redo never ask again.
        EXPECT_EQ(fx.ui.shown.size(), shownDone);
    }
}

TEST_F(EditHistoryTest, ACancelledQuestionLeavesNoStep)
{
    ASSERT_TRUE(select("A"));
    // Set before the command, which asks its question before it deletes anything.
    fx.ui.setNextAnswer(Ui::Answer::Cancel);
    ws.DeleteBranchCommand();
    EXPECT_FALSE(history().canUndo());
    EXPECT_EQ(outline(), "A+(A1,A2),B(B1),C");
}

TEST_F(EditHistoryTest, StepsUndoInTurnAndTheModifiedMarkFollowsTheSavedPoint)
{
    const QByteArray original = bytes();
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    const QByteArray renamed = bytes();
    // Puts the saved point between the two steps: after the rename and before the deletion.
    ws.document().SetModified(false); // saved here
    ASSERT_TRUE(select("A"));
    ws.DeleteBranchCommand();
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(history().undoName(), "Delete Branch");

    ASSERT_TRUE(ws.Undo());
    EXPECT_FALSE(ws.document().isModified()); // back at the saved point
    EXPECT_EQ(bytes(), renamed);
    ASSERT_TRUE(ws.Undo());
    // Going back past the saved point counts as a change as well: the saved state has "C2", the
    // current one has "C".
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(bytes(), original);
    EXPECT_FALSE(history().canUndo());
    ASSERT_TRUE(ws.Redo());
    EXPECT_FALSE(ws.document().isModified());
    ASSERT_TRUE(ws.Redo());
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_FALSE(history().canRedo());

    // A new step after an undo ends the steps undone, and the saved point with them.
    ASSERT_TRUE(ws.Undo());
    // Both steps are undone now, so the saved state lies ahead, reachable only by redo. The rename
    // of B cuts that path off.
    ASSERT_TRUE(ws.Undo());
    ws.RenameNote(select("B"), QByteArrayLiteral("B2"));
    EXPECT_FALSE(history().canRedo());
    ASSERT_TRUE(ws.Undo());
    // The bytes are those of the original, yet the last saved state was the one with "C2", so the
    // mark has to stay on.
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(bytes(), original);
}

TEST_F(EditHistoryTest, TypingIsOneStepPerNoteAndOpeningAnotherDatabaseForgetsAll)
{
    ASSERT_TRUE(select("B"));
    ws.OnNoteTextChanged("B\r\nb");
    ws.OnNoteTextChanged("B\r\nbe");
    EXPECT_EQ(history().count(), 1);
    // Moving to another note ends the run of typing, so the next change opens a second step even
    // though both are typing.
    ASSERT_TRUE(select("C"));
    ws.OnNoteTextChanged("C\r\nc");
    EXPECT_EQ(history().count(), 2);
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(fx.record(fx.find(ws.document().visibleTree(), "C")).text(), QByteArray());
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(fx.record(fx.find(ws.document().visibleTree(), "B")).text(), "\r\nbeta");

    // Leaves one step to undo and one to redo, so the load has something to clear in both
    // directions.
    ASSERT_TRUE(ws.Redo());
    ASSERT_TRUE(fx.load(kNotes));
    EXPECT_EQ(history().count(), 0);
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().canRedo());
}

TEST_F(EditHistoryTest, AChangeOutsideAStepEmptiesTheHistory)
{
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    ASSERT_TRUE(history().canUndo());
    NoteTree& tree = ws.document().visibleTree();
    // Called with no step open, so the history cannot reverse this change. The steps before it
    // would be undone from a state they were not recorded against, which is why they have to go.
    ws.document().SetTitle(tree, select("B"), QByteArrayLiteral("unrecorded"));
    EXPECT_FALSE(history().canUndo());
}

TEST_F(EditHistoryTest, CopyingKeepsTheHistoryAndIsNoStep)
{
    TreeClipboard clipboard(ws, [] {});
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    ASSERT_TRUE(select("A"));
    clipboard.CopyBranch();
    EXPECT_FALSE(clipboard.isEmpty());
    EXPECT_EQ(history().undoName(), "Rename");
    EXPECT_EQ(history().count(), 1);
}

TEST_F(EditHistoryTest, TheHistoryIsBoundedByStepsAndBytesDroppingTheOldest)
{
    NoteTree& tree = ws.document().visibleTree();
    TreeItem* c = select("C");
    // The titles run from 0 to kMaxSteps + 4. The five oldest steps, which set 0 to 4, are
    // dropped; the oldest one kept changed "4" to "5", so undoing everything ends at "4".
    for (int step = 0; step < EditHistory::kMaxSteps + 5; ++step) {
        // The step stays open until the end of the loop body and takes in the change made
        // meanwhile, so each pass records one step.
        EditHistory::Step edit(history(), QStringLiteral("Rename"));
        ws.document().SetTitle(tree, c, QByteArray::number(step));
    }
    EXPECT_EQ(history().count(), EditHistory::kMaxSteps);
    while (ws.Undo()) {
    }
    EXPECT_EQ(fx.record(c).title, "4"); // the oldest five steps are gone

    // Twelve texts of 8 MiB come to 96 MiB, so here the limit on bytes is what drops steps, long
    // before the limit on their number.
    const QByteArray big(8 * 1024 * 1024, 'x');
    for (int step = 0; step < 12; ++step) {
        EditHistory::Step edit(history(), QStringLiteral("Typing"));
        ws.document().SetText(tree, c, big + QByteArray::number(step));
    }
    EXPECT_LE(history().bytes(), EditHistory::kMaxBytes);
    const int kept = history().count();
    EXPECT_LT(kept, 12);
    EXPECT_GE(kept, 1);
    // The oldest went first: undoing every kept step ends at the text before the
    // oldest of them, and the saved point went with the dropped ones.
    for (int step = 0; step < kept; ++step)
        ASSERT_TRUE(ws.Undo());
    EXPECT_FALSE(history().canUndo());
    // The kept steps are the last ones, numbered 12 - kept to 11, and the text before them has the
    // number one lower. If 4 were kept, they would be 8 to 11 and the undo would end at "7".
    EXPECT_EQ(fx.record(c).text(), big + QByteArray::number(12 - kept - 1));
    EXPECT_TRUE(ws.document().isModified());
    while (ws.Redo()) {
    }
    EXPECT_EQ(fx.record(c).text(), big + "11");

    // A step larger than the bound alone is still kept, without its predecessors,
    // and undoes and redoes.
    const QByteArray huge(40 * 1024 * 1024, 'y');
    {
        EditHistory::Step edit(history(), QStringLiteral("Typing"));
        ws.document().SetText(tree, c, huge);
    }
    // The newest step stays even when it breaks the limit by itself; otherwise the latest edit
    // could not be undone.
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoName(), "Typing");
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(fx.record(c).text(), big + "11");
    ASSERT_TRUE(ws.Redo());
    EXPECT_EQ(fx.record(c).text(), huge);
}

TEST_F(EditHistoryTest, DroppingTheSavedPointWithTheOldestStepLeavesTheMarkOn)
{
    NoteTree& tree = ws.document().visibleTree();
    TreeItem* c = select("C");
    ASSERT_FALSE(ws.document().isModified()); // saved as loaded
    // The <= makes one step more than the history holds. The first one, from "C" to "0", is
    // dropped, and with it the only way back to the saved state.
    for (int step = 0; step <= EditHistory::kMaxSteps; ++step) {
        EditHistory::Step edit(history(), QStringLiteral("Rename"));
        ws.document().SetTitle(tree, c, QByteArray::number(step));
        // Set while the step is still open, so that the step ends with the mark on.
        ws.document().SetModified(true);
    }
    while (ws.Undo())
        EXPECT_TRUE(ws.document().isModified()); // the loaded state is out of reach
    EXPECT_EQ(fx.record(c).title, "0");
}

} // namespace
} // namespace brenmoor
