// Cut, the three pastes and the moves by keyboard are one undo step each: undo gives
// the bytes saved before the command, redo the bytes saved right after it, and
// neither asks or warns again. The TreeClipboard is no part of the database: undo and
// redo leave its content as it is.

#include "app/workspace.h"
#include "storage/notes_format.h"
#include "support/notes_builder.h"
#include "support/test_support.h"
#include "tree/edit_history.h"
#include "tree/keyboard_moves.h"
#include "tree/tree_clipboard.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

    QByteArray bytes()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ws.WriteDatabaseTo(buffer, ws.document().path()));
        return buffer.data();
    }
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

struct StepCase {
    const char* name;
    std::function<void(ClipboardAndMoveSteps&)> prepare; // before the first save
    const char* selected;
    std::function<void(ClipboardAndMoveSteps&)> run;
    const char* outlineAfter;
    int messages; // questions and warnings the command shows, once
};

using T = ClipboardAndMoveSteps;

// Where two files first differ (-1 when they are the same), for a readable failure.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype at = 0; at < common; ++at)
        if (a[at] != b[at])
            return at;
    return a.size() == b.size() ? -1 : common;
}
void Nothing(T&) {}

TEST_F(ClipboardAndMoveSteps, EachCommandIsOneStepThatUndoesAndRedoesToTheSavedBytes)
{
    const StepCase cases[] = {
        {"Cut Branch", Nothing, "A", [](T& t) { t.clipboard.CutBranch(); }, "B+(B1+(B1a)),C", 0},
        // The hidden private sub-note stays out of the cut and comes back under A.
        {"Cut Branch", [](T& t) { t.hidePrivate(); }, "A", [](T& t) { t.clipboard.CutBranch(); },
         "B+(B1+(B1a)),C", 0},
        {"Cut Branch", Nothing, "B1", [](T& t) { t.clipboard.CutBranch(); }, "A+(A1,A2),B+,C", 0},
        {"Paste After Current", [](T& t) { t.copy("B1"); }, "A1",
         [](T& t) { t.clipboard.PasteAfterCurrent(); }, "A+(A1,B1+(B1a),A2),B+(B1+(B1a)),C", 0},
        // Below the private A1: the pasted branch becomes private and takes A's category.
        {"Paste Into Current", [](T& t) { t.copy("B"); }, "A1", [](T& t) { t.clipboard.PasteIntoCurrent(); },
         "A+(A1+(B+(B1+(B1a))),A2),B+(B1+(B1a)),C", 0},
        {"Paste As Super", [](T& t) { t.copy("B1"); }, "C", [](T& t) { t.clipboard.PasteAsSuper(); },
         "A+(A1,A2),B+(B1+(B1a)),C,B1+(B1a)", 0},
        // Private notes pasted while hidden go out of sight with one warning.
        {"Paste As Super",
         [](T& t) {
             t.copy("A");
             t.hidePrivate();
         },
         "C", [](T& t) { t.clipboard.PasteAsSuper(); }, "A+(A2),B+(B1+(B1a)),C,A+(A2)", 1},
        // With one category shown the pasted branch takes it.
        {"Paste As Super",
         [](T& t) {
             t.copy("C");
             t.ws.SetDisplayFilter(kShowBusiness);
         },
         "A", [](T& t) { t.clipboard.PasteAsSuper(); }, "A+(A1,A2),C", 0},
        {"Move Branch Up", Nothing, "B", [](T& t) { t.moves.StepBranch(BranchStep::Up); },
         "B+(B1+(B1a)),A+(A1,A2),C", 0},
        // A first sibling has none above: the one above goes below it instead.
        {"Move Branch Up", Nothing, "A2", [](T& t) { t.moves.StepBranch(BranchStep::Up); },
         "A+(A2,A1),B+(B1+(B1a)),C", 0},
        {"Move Branch Down", Nothing, "A", [](T& t) { t.moves.StepBranch(BranchStep::Down); },
         "B+(B1+(B1a)),A+(A1,A2),C", 0},
        {"Move Branch Left", Nothing, "B1", [](T& t) { t.moves.StepBranch(BranchStep::Outdent); },
         "A+(A1,A2),B+,B1+(B1a),C", 0},
        {"Move Branch Right", Nothing, "B", [](T& t) { t.moves.StepBranch(BranchStep::Indent); },
         "A+(A1,A2,B+(B1+(B1a))),C", 0},
        // Into the private note above: the moved note becomes private too.
        {"Move Branch Right", Nothing, "A2", [](T& t) { t.moves.StepBranch(BranchStep::Indent); },
         "A+(A1+(A2)),B+(B1+(B1a)),C", 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.selected);
        ASSERT_TRUE(fx.load(kNotes));
        c.prepare(*this);
        ASSERT_TRUE(select(c.selected));
        const QByteArray before = bytes();
        const QByteArray outlineBefore = outline();
        const qint32 nextIdBefore = ws.document().nextNoteId();
        const int noteCount = ws.document().noteCount();
        history().Clear();

        const size_t shownBefore = fx.ui.shown.size();
        c.run(*this);
        EXPECT_EQ(fx.ui.shown.size() - shownBefore, size_t(c.messages));
        const QByteArray after = bytes();
        const QByteArray clipboardAfter = clipboardOutline();
        ASSERT_NE(after, before);
        EXPECT_EQ(outline(), QByteArray(c.outlineAfter));
        ASSERT_EQ(history().count(), 1);
        EXPECT_EQ(history().undoName(), QString::fromUtf8(c.name));

        const size_t shownDone = fx.ui.shown.size();
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(ws.Undo());
            EXPECT_EQ(FirstDifference(bytes(), before), -1);
            EXPECT_EQ(outline(), outlineBefore);
            EXPECT_EQ(ws.document().nextNoteId(), nextIdBefore);
            EXPECT_EQ(ws.document().noteCount(), noteCount);
            EXPECT_FALSE(ws.document().isModified());
            EXPECT_EQ(clipboardOutline(), clipboardAfter);

            ASSERT_TRUE(ws.Redo());
            EXPECT_EQ(FirstDifference(bytes(), after), -1);
            EXPECT_EQ(outline(), QByteArray(c.outlineAfter));
            EXPECT_TRUE(ws.document().isModified());
            EXPECT_EQ(clipboardOutline(), clipboardAfter);
        }
        EXPECT_EQ(fx.ui.shown.size(), shownDone);
    }
}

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

} // namespace
} // namespace brenmoor
