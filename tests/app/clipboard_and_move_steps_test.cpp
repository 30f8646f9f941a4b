// Cut, the three pastes and the moves by keyboard are one undo step each (rows of the
// undo step table). The TreeClipboard is no part of the database: undo and redo leave
// its content as it is. A step replayed out of view says so.

#include "undo_step_table.h"

#include "app/workspace.h"
#include "storage/notes_format.h"
#include "support/notes_builder.h"
#include "support/test_support.h"
#include "tree/edit_history.h"
#include "tree/keyboard_moves.h"
#include "tree/tree_clipboard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace brenmoor {
namespace {

using N = test::NoteSpec;

constexpr quint8 kShown = kFlagVisible;
constexpr quint8 kOpen = kFlagVisible | kFlagExpanded;
// Display entries of the template: 0 ALL, 1 Unfiled, 2 Business (category 1), 3 Personal (2).
constexpr int kShowBusiness = 2;

// A (Business, open) with a private and a read-only sub-note; B (Personal, open) with
// a sub-note that has its own; C alone.
const std::vector<N> kNotes = {
    N(0, kOpen, 1, "A", "\r\nalpha"),
    N(1, kShown, kAttrPrivate | 1, "A1", "\r\none"),
    N(1, kShown | kFlagReadOnly, 1, "A2"),
    N(0, kOpen, 2, "B", "\r\nbeta"),
    N(1, kOpen, 2, "B1"),
    N(2, kShown, 2, "B1a"),
    N(0, kShown, 0, "C"),
};

class ClipboardAndMoveSteps : public ::testing::Test {
public:
    test::WorkspaceFixture fx;
    Workspace& ws = fx.workspace;
    TreeClipboard clipboard{ws, [this] { ws.RefreshTree(); }};
    KeyboardMoves moves{ws};

    EditHistory& history() { return ws.document().history(); }
    void SetUp() override { ASSERT_TRUE(fx.load(kNotes)); }

    TreeItem* select(const QByteArray& title)
    {
        TreeItem* item = fx.find(ws.document().visibleTree(), title);
        if (item)
            ws.document().visibleTree().selectItem(item);
        return item;
    }
    void copy(const QByteArray& title)
    {
        ASSERT_TRUE(select(title));
        clipboard.CopyBranch();
    }
    void hidePrivate()
    {
        ws.display().privateHidden = true;
        ws.RefreshTree();
    }
    QByteArray outline() const { return test::Outline(ws.document().visibleTree()); }
    QByteArray clipboardOutline() const { return test::Outline(ws.document().clipboardTree()); }
};

} // namespace

// --- Rows of the undo step table ---

namespace test {
namespace {

// With B open and a sub-note below B1, so that a move shows the expanded states it keeps.
std::vector<NoteSpec> OpenNotes()
{
    return kNotes;
}

TreeClipboard ClipboardOf(UndoStepTest& t)
{
    return TreeClipboard(t.ws, [&t] { t.ws.RefreshTree(); });
}

void CopyBranch(UndoStepTest& t, const QByteArray& title)
{
    ASSERT_TRUE(t.select(title));
    ClipboardOf(t).CopyBranch();
}

void HidePrivate(UndoStepTest& t)
{
    t.ws.display().privateHidden = true;
    t.ws.RefreshTree();
}

void Move(UndoStepTest& t, BranchStep step)
{
    KeyboardMoves moves(t.ws);
    ASSERT_TRUE(moves.StepBranch(step));
}

const UndoRow kClipboardAndMoveRows[] = {
    {.name = "CutBranch",
     .stepName = "Cut Branch",
     .select = "A",
     .run = [](UndoStepTest& t) { ClipboardOf(t).CutBranch(); },
     .undoSelects = "A"},
    // The hidden private sub-note is neither cut nor copied; undone, it is back below A.
    {.name = "CutBranchWithHiddenPrivateSubNotes",
     .stepName = "Cut Branch",
     .select = "A",
     .run = [](UndoStepTest& t) { ClipboardOf(t).CutBranch(); },
     .undoSelects = "A",
     .prepare = HidePrivate},
    {.name = "CutSubNoteWithItsOwn",
     .stepName = "Cut Branch",
     .select = "B1",
     .run = [](UndoStepTest& t) { ClipboardOf(t).CutBranch(); },
     .undoSelects = "B1",
     .notes = OpenNotes()},
    {.name = "PasteAfterCurrent",
     .stepName = "Paste After Current",
     .select = "A1",
     .run = [](UndoStepTest& t) { ClipboardOf(t).PasteAfterCurrent(); },
     .undoSelects = "A1",
     .redoSelects = "B1",
     .notes = OpenNotes(),
     .prepare = [](UndoStepTest& t) { CopyBranch(t, "B1"); }},
    // Below the private A1 the pasted branch becomes private and takes A's category.
    {.name = "PasteIntoAPrivateNote",
     .stepName = "Paste Into Current",
     .select = "A1",
     .run = [](UndoStepTest& t) { ClipboardOf(t).PasteIntoCurrent(); },
     .undoSelects = "A1",
     .notes = OpenNotes(),
     .prepare = [](UndoStepTest& t) { CopyBranch(t, "B"); }},
    {.name = "PasteAsSuper",
     .stepName = "Paste As Super",
     .select = "C",
     .run = [](UndoStepTest& t) { ClipboardOf(t).PasteAsSuper(); },
     .undoSelects = "C",
     .redoSelects = "B1",
     .notes = OpenNotes(),
     .prepare = [](UndoStepTest& t) { CopyBranch(t, "B1"); }},
    // Private notes pasted while hidden go out of sight with one warning, not repeated.
    {.name = "PasteWithPrivateNotesHidden",
     .stepName = "Paste As Super",
     .select = "C",
     .run = [](UndoStepTest& t) { ClipboardOf(t).PasteAsSuper(); },
     .undoSelects = "C",
     .questions = 1,
     .prepare =
         [](UndoStepTest& t) {
             CopyBranch(t, "A");
             HidePrivate(t);
         }},
    // With one category on display the pasted branch takes it.
    {.name = "PasteUnderADisplayCategory",
     .stepName = "Paste As Super",
     .select = "A",
     .run = [](UndoStepTest& t) { ClipboardOf(t).PasteAsSuper(); },
     .undoSelects = "A",
     .redoSelects = "C",
     .prepare =
         [](UndoStepTest& t) {
             CopyBranch(t, "C");
             t.ws.SetDisplayFilter(kShowBusiness);
         }},
    {.name = "MoveBranchUp",
     .stepName = "Move Branch Up",
     .select = "B",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Up); },
     .undoSelects = "B",
     .redoSelects = "B",
     .notes = OpenNotes()},
    // A first sibling has none above: the one above goes below it instead.
    {.name = "MoveFirstSubNoteUp",
     .stepName = "Move Branch Up",
     .select = "A2",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Up); },
     .undoSelects = "A2",
     .redoSelects = "A2"},
    {.name = "MoveBranchDown",
     .stepName = "Move Branch Down",
     .select = "A",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Down); },
     .undoSelects = "A",
     .redoSelects = "A",
     .notes = OpenNotes()},
    {.name = "MoveBranchLeft",
     .stepName = "Move Branch Left",
     .select = "B1",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Outdent); },
     .undoSelects = "B1",
     .redoSelects = "B1",
     .notes = OpenNotes()},
    // Into A, with the expanded notes of the moved branch open again after redo.
    {.name = "MoveOpenBranchRight",
     .stepName = "Move Branch Right",
     .select = "B",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Indent); },
     .undoSelects = "B",
     .redoSelects = "B",
     .notes = OpenNotes()},
    // Into the private note above: the moved note becomes private too.
    {.name = "MoveBranchRightIntoAPrivateNote",
     .stepName = "Move Branch Right",
     .select = "A2",
     .run = [](UndoStepTest& t) { Move(t, BranchStep::Indent); },
     .undoSelects = "A2",
     .redoSelects = "A2"},
};

INSTANTIATE_TEST_SUITE_P(ClipboardAndMoves, UndoStepTest, ::testing::ValuesIn(kClipboardAndMoveRows),
                         UndoRowName);

} // namespace
} // namespace test

namespace {

TEST_F(ClipboardAndMoveSteps, UndoingACutBringsTheNotesBackAndTheClipboardKeepsItsCopy)
{
    const QByteArray all = outline();
    ASSERT_TRUE(select("B"));
    clipboard.CutBranch();
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(outline(), all);
    EXPECT_EQ(clipboardOutline(), "B+(B1+(B1a))");

    // A copy meanwhile is no step: redo still cuts B, and the clipboard keeps the copy.
    copy("C");
    ASSERT_TRUE(ws.Redo());
    EXPECT_EQ(outline(), "A+(A1,A2),C");
    EXPECT_EQ(clipboardOutline(), "C");

    // After undoing the cut again, the clipboard pastes new notes beside the ones back.
    ASSERT_TRUE(ws.Undo());
    copy("B");
    ASSERT_TRUE(select("C"));
    clipboard.PasteAfterCurrent();
    EXPECT_EQ(outline(), "A+(A1,A2),B+(B1+(B1a)),C,B+(B1+(B1a))");
    EXPECT_EQ(history().undoName(), "Paste After Current");
    EXPECT_FALSE(history().canRedo());
}

TEST_F(ClipboardAndMoveSteps, RefusedPastesAndMovesLeaveNoStep)
{
    // Nothing to paste, nowhere to move: no step, the newest one stays the newest.
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    clipboard.PasteAsSuper();
    clipboard.PasteIntoCurrent();
    ASSERT_TRUE(select("A"));
    EXPECT_FALSE(moves.StepBranch(BranchStep::Up));
    EXPECT_FALSE(moves.StepBranch(BranchStep::Outdent));
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoName(), "Rename");
}

TEST_F(ClipboardAndMoveSteps, AStepWhoseNotesTheDisplayLeavesOutSaysSoInTheStatusLine)
{
    QStringList notices;
    QObject::connect(&ws, &Workspace::notice, [&](const QString& line) { notices.append(line); });
    // Shown: nothing to say.
    ASSERT_TRUE(select("B"));
    ws.DeleteBranchCommand();
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(notices.count(), 0);
    ASSERT_TRUE(ws.Redo());

    // B (Personal) comes back while the display shows Business.
    ws.SetDisplayFilter(kShowBusiness);
    ASSERT_TRUE(ws.Undo());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0), "Undone: Delete Branch (out of view: the Display combo shows another category)");
    // Redone, B is gone: nothing is out of view.
    ASSERT_TRUE(ws.Redo());
    EXPECT_EQ(notices.count(), 1);

    // A private note cut while shown comes back while private notes are hidden.
    ASSERT_TRUE(select("A1"));
    clipboard.CutBranch();
    hidePrivate();
    ASSERT_TRUE(ws.Undo());
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.at(1), "Undone: Cut Branch (out of view: private notes are hidden)");
    EXPECT_TRUE(fx.find(ws.document().privateTree(), "A1"));
}

TEST_F(ClipboardAndMoveSteps, AMoveUndoesAfterTheDisplayPartedItsNotes)
{
    // Into the private A1, then private notes hidden: A2 and A1 are out of the tree
    // that holds A, and the undo still puts A2 back under A.
    ASSERT_TRUE(select("A2"));
    ASSERT_TRUE(moves.StepBranch(BranchStep::Indent));
    hidePrivate();
    EXPECT_EQ(outline(), "A+,B+(B1+(B1a)),C");
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(outline(), "A+(A2),B+(B1+(B1a)),C");
    EXPECT_EQ(fx.record(fx.find(ws.document().visibleTree(), "A2")).isPrivate, 0);
    EXPECT_TRUE(ws.display().privateHidden);
    EXPECT_TRUE(fx.find(ws.document().privateTree(), "A1"));
    ASSERT_TRUE(ws.Redo());
    EXPECT_EQ(outline(), "A+,B+(B1+(B1a)),C");
    EXPECT_TRUE(history().canUndo());
}

} // namespace
} // namespace brenmoor
