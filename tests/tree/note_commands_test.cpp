/*
 * Runs the workspace's note commands on trees built from outlines and checks what they leave
 * behind: the tree, the stored records, the selection, the note pane and the messages shown. The
 * commands that create, delete or expand work from the current selection, so a test selects first;
 * DropBranch is given its items instead. An item's data is the index of its record in a store, so
 * a record can be checked after its item is gone. Siblings are ordered by numbers in steps of 16,
 * and a parent id of 0 marks the top level.
 */
#include "tree/tree_fixture.h"

namespace brenmoor::test {
namespace {

const char* const kUntitled = "<Untitled Note>";

class NoteCommands : public TreeFixture {
protected:
    void SetUp() override
    {
        QObject::connect(&ws, &Workspace::focusNoteEditor, [this] { ++editorFocused; });
        const auto work = std::make_shared<CategoryEntry>(9, 3);
        // The filter index is a position in the first list, while a note stores the category's
        // slot: index 1 is "Work", whose slot is 3.
        ws.categories.setEntries({{"ALL", std::make_shared<CategoryEntry>(0, 0)}, {"Work", work}},
                                 {{"Work", work}});
    }
    void select(const char* title) { ws.document().visibleTree().selectItem(item(title)); }
    TreeItem* untitled() { return item(kUntitled); }

    int editorFocused = 0;
};

// --- Creating notes ---

TEST_F(NoteCommands, NewNoteInAnEmptyTreeTakesTheDisplayCategory)
{
    openDatabase(0);
    ws.display().filterIndex = 1; // "Work", slot 3
    ws.NewNote();

    ASSERT_EQ(ws.document().visibleTree().topLevelCount(), 1);
    TreeItem* created = ws.document().visibleTree().root();
    const NoteRecord note = record(created);
    EXPECT_EQ(created->text(), kUntitled);
    EXPECT_EQ(note.title, kUntitled);
    EXPECT_EQ(note.inUse, 1);
    EXPECT_TRUE(note.text().isEmpty());
    EXPECT_EQ(note.isPrivate, 0);
    EXPECT_EQ(note.category, 3);
    EXPECT_EQ(note.noteId, 1);
    EXPECT_EQ(note.parentId, 0);
    EXPECT_EQ(note.siblingOrder, 16);
    // Record indexes start at 0 but note ids at 1, since 0 as a parent id means the top level.
    // After one note the next index is 1 and the next id 2.
    EXPECT_EQ(created->data(), 0);
    EXPECT_EQ(ws.document().nextIndex(), 1);
    EXPECT_EQ(ws.document().nextNoteId(), 2);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), created);
    EXPECT_EQ(ws.pane.noteText, kUntitled);
    EXPECT_EQ(editorFocused, 1);
    EXPECT_TRUE(ws.document().isModified());

    ws.display().filterIndex = 0; // "ALL": category 0
    ws.NewSuperNote();
    EXPECT_EQ(record(ws.document().visibleTree().selectedItem()).category, 0);
}

TEST_F(NoteCommands, NewNoteLandsAfterTheSelectionAndRenumbers)
{
    build({"A", "B", "C"});
    select("B");
    ws.NewNote();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A B <Untitled Note> C");
    // The new note goes between B and C, and the whole sibling list gets fresh orders, so C moves
    // from 48 to 64.
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48, 64}));
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), untitled());
}

TEST_F(NoteCommands, NewSubNoteComesFirstAndInheritsPrivacyAndTopLevelCategory)
{
    build({Outline("T", {Outline("P", {"P1", "P2"}).priv().cat(7)}).cat(4), Outline("U").cat(2)});
    ws.display().filterIndex = 1; // the filter's slot 3 does not matter below a parent
    select("P");
    ws.NewSubNote();
    EXPECT_EQ(shape(ws.document().visibleTree()), "T(P(<Untitled Note> P1 P2)) U");
    EXPECT_EQ(orders(ws.document().visibleTree(), item("P")), (std::vector<int>{16, 32, 48}));
    const NoteRecord note = record(kUntitled);
    EXPECT_EQ(note.isPrivate, 1);
    // Taken from the top-level ancestor T, which has 4, and not from the direct parent P, which
    // has 7.
    EXPECT_EQ(note.category, 4);
    EXPECT_EQ(note.parentId, record("P").noteId);
}

TEST_F(NoteCommands, NewSuperNoteFollowsTheTopLevelAncestor)
{
    build({{"A", {{"A1", {"A11"}}}}, "B"});
    select("A11");
    // The new note goes after A, the top-level ancestor of A11, so the depth of the selection does
    // not matter.
    ws.NewSuperNote();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1(A11)) <Untitled Note> B");
    EXPECT_EQ(record(kUntitled).parentId, 0);
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48}));
}

TEST_F(NoteCommands, WithoutSelectionNewSubNoteCreatesTheFirstTopLevelNote)
{
    build({"A", "B"});
    // Nothing is selected after build, so there is no parent to use and the note goes to the top
    // level, before A.
    ws.NewSubNote();
    EXPECT_EQ(shape(ws.document().visibleTree()), "<Untitled Note> A B");
    EXPECT_EQ(record(kUntitled).parentId, 0);
}

TEST_F(NoteCommands, CreatingBeyondTwentyLevelsIsRefused)
{
    build({chain(20)}); // L19 stands at depth 19, the deepest the file holds
    // Kept to show that a refusal uses up no record index.
    const int nextIndex = ws.document().nextIndex();
    select("L19");
    ws.NewSubNote();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "This note cannot be created: notes can be nested at most 20 levels deep.");
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Exclamation);
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::Ok);
    EXPECT_FALSE(item("L19")->hasChildren());
    EXPECT_EQ(ws.document().nextIndex(), nextIndex);
    EXPECT_FALSE(ws.document().isModified());

    ws.NewNote(); // a sibling at depth 19 is fine
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(untitled()->parent(), item("L18"));
}

TEST_F(NoteCommands, CreatingBeyondTenThousandNotesIsRefused)
{
    int fatal = 0;
    QObject::connect(&ws, &Workspace::fatalError, [&fatal](int) { ++fatal; });
    build({"A"});
    // Notes the filter keeps out count as much as those on show.
    NoteRecord filler;
    filler.title = "filler";
    NoteTree& holding = ws.document().holdingTree();
    // A takes one index, and the fillers use up the rest until the limit is reached. Each filler
    // gets the next free note id, so no two share one.
    while (ws.document().nextIndex() < Workspace::kMaxNotes) {
        filler.noteId = ws.document().nextNoteId();
        ws.document().RestoreNote(holding, nullptr, filler);
    }
    select("A");
    ws.NewNote();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "This note cannot be created: a database can hold at most 10,000 notes.");
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(shape(ws.document().visibleTree()), "A");
    EXPECT_EQ(fatal, 0);

    // Deleting a note makes room again.
    ws.document().RemoveBranch(holding, holding.topLevelItem(5));
    ws.NewNote();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A <Untitled Note>");
}

// --- Deleting a branch ---

struct DeleteCase {
    const char* name;
    std::vector<Outline> notes; // "X" is the note deleted
    // Puts a private H below X1 in the private tree. The question still says 1 sub-note: hidden
    // notes add a warning line and are left out of the count.
    bool hiddenBelowSubNote;
    // The same with H directly below X. As X has no visible sub-notes, the title stays DELETE
    // NOTE.
    bool hiddenBelowNote;
    const char* question;
    const char* title;
};

TEST_F(NoteCommands, DeleteQuestionsAreBuiltExactly)
{
    // The spaces and blank lines are part of the expected text. In the third case X1, X2, X21 and
    // X3 make 4 sub-notes; X1 and X21 are read-only, giving 2 and a plural, and X3 alone is
    // private, giving 1 and a singular.
    const std::vector<DeleteCase> cases = {
        {"no sub-notes", {"X"}, false, false, "WARNING\n\nDelete this note ?? \n\n \n", "DELETE NOTE"},
        {"one sub-note",
         {{"X", {"X1"}}},
         false,
         false,
         "WARNING\n\nDelete this note and 1 sub-note ?? \n\n   \n",
         "DELETE NOTE AND ALL SUB-NOTES"},
        {"four with two read-only and one private",
         {{"X", {Outline("X1").readOnly(), {"X2", {Outline("X21").readOnly()}}, Outline("X3").priv()}}},
         false,
         false,
         "WARNING\n\nDelete this note and 4 sub-notes ?? \n\n WARNING :  2  Readonly Sub-Notes detected!\n"
         " WARNING :  1  Private Sub-Note detected!\n \n",
         "DELETE NOTE AND ALL SUB-NOTES"},
        {"hidden below a sub-note",
         {{"X", {"X1"}}},
         true,
         false,
         "WARNING\n\nDelete this note and 1 sub-note ?? \n\n   WARNING : Hidden Sub-Notes detected!\n\n",
         "DELETE NOTE AND ALL SUB-NOTES"},
        {"hidden below the note",
         {"X"},
         false,
         true,
         "WARNING\n\nDelete this note ?? \n\n WARNING : Hidden Sub-Notes detected!\n\n",
         "DELETE NOTE"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ws.document().visibleTree().deleteAllItems();
        // Cancel leaves the notes in place, so the hidden ones of the previous case have to be
        // removed here too, or they would still be there for the next.
        ws.document().privateTree().deleteAllItems();
        ui.shown.clear();
        build(c.notes);
        if (c.hiddenBelowSubNote)
            hideBelow("X1", Outline("H").priv());
        if (c.hiddenBelowNote)
            hideBelow("X", Outline("H").priv());
        select("X");
        ui.setNextAnswer(Ui::Answer::Cancel);
        ws.DeleteBranchCommand();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, c.question);
        EXPECT_EQ(ui.shown[0].title, c.title);
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::None);
        EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::OkCancel);
    }
}

TEST_F(NoteCommands, MoreThan250FlaggedSubNotesUseTheFixedLines)
{
    // Both sides of the limit: 250 is still written as a number, while 251 switches to the fixed
    // line.
    for (const int count : {250, 251}) {
        SCOPED_TRACE(count);
        ws.document().visibleTree().deleteAllItems();
        ui.shown.clear();
        Outline x("X");
        for (int i = 0; i < count; ++i)
            x.children.push_back(Outline("S").readOnly().priv());
        build({x});
        select("X");
        ui.setNextAnswer(Ui::Answer::Cancel);
        ws.DeleteBranch(true, true);
        ASSERT_EQ(ui.shown.size(), 1u);
        // The total stays exact, so at 251 the question says 251 sub-notes while the flag lines
        // say more than 250.
        const QString n = QString::number(count);
        const QString flagLines = count == 250 ? " WARNING :  250  Readonly Sub-Notes detected!\n"
                                                 " WARNING :  250  Private Sub-Notes detected!\n"
                                               : " WARNING :  More than 250 Readonly Sub-Notes detected!\n"
                                                 " WARNING :  More than 250 Private Sub-Notes detected!\n";
        EXPECT_EQ(ui.shown[0].text,
                  "WARNING\n\nDelete this note and " + n + " sub-notes ?? \n\n" + flagLines + " \n");
    }
}

TEST_F(NoteCommands, CancelLeavesTheTreeButMarksModified)
{
    openDatabase(3);
    build({{"A", {"A1"}}, "B"});
    select("A");
    ui.setNextAnswer(Ui::Answer::Cancel);
    ws.DeleteBranchCommand();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1) B");
    EXPECT_EQ(record("A1").inUse, 1);
    EXPECT_EQ(recordCount(), 3);
    // A cancelled deletion sets the flag too, so a set flag does not prove that a note changed.
    EXPECT_TRUE(ws.document().isModified());
}

TEST_F(NoteCommands, DeleteRemovesHiddenPrivateBranchesAndCountsEveryNote)
{
    openDatabase(8);
    build({{"A", {"A1"}}, "B"});
    // H1 holds H11 and hangs below A1, H2 hangs below A and H3 below B. Deleting A has to take the
    // first three out of the private tree and leave H3, whose parent remains.
    hideBelow("A1", Outline("H1", {Outline("H11").priv()}).priv());
    hideBelow("A", Outline("H2").priv());
    hideBelow("B", Outline("H3").priv());
    // Read now, because the items are gone after the deletion and the index is what still leads to
    // the record.
    const int h11 = item("H11")->data();
    const int h2 = item("H2")->data();
    select("A");

    // No answer is set here, so the default one confirms the deletion.
    ws.DeleteBranchCommand();

    EXPECT_EQ(shape(ws.document().visibleTree()), "B");
    EXPECT_EQ(shape(ws.document().privateTree()), "H3");
    EXPECT_EQ(ws.document().mainStore().get(h11).inUse, 0);
    EXPECT_EQ(ws.document().mainStore().get(h2).inUse, 0);
    // The count drops by one for each deleted note from the 8 it was opened with: 8 - 5 = 3. It is
    // not a recount of the trees, as noteCount gives 2 for B and H3.
    EXPECT_EQ(recordCount(), 3); // A, A1, H1, H11, H2 gone
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), item("B"));
    EXPECT_EQ(ws.noteCount(), 2);
}

TEST_F(NoteCommands, DeletingTheLastNoteEmptiesThePane)
{
    build({"A"});
    select("A");
    ASSERT_EQ(ws.pane.noteText, "A");
    ws.DeleteBranchCommand();
    EXPECT_TRUE(ws.document().visibleTree().isEmpty());
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), nullptr);
    EXPECT_EQ(ws.pane.state, NotePane::State::Empty);
    EXPECT_TRUE(ws.pane.noteText.isEmpty());

    ws.DeleteBranchCommand(); // nothing selected: nothing asked, still marked
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ws.document().isModified());
}

TEST_F(NoteCommands, DeleteWithoutQuestionEmptiesTheClipboardTree)
{
    openDatabase(1);
    build({"A"});
    build({{"C", {"C1"}}}, &ws.document().clipboardTree());
    // DeleteBranch is given a tree but no item, so the branch to delete is the one selected in
    // that tree.
    ws.document().clipboardTree().selectItem(ws.document().clipboardTree().root());
    ws.DeleteBranch(ws.document().clipboardTree(), false, false);
    EXPECT_TRUE(ws.document().clipboardTree().isEmpty());
    EXPECT_TRUE(ui.shown.empty());
    // The clipboard has a store of its own, where C has index 0. The record count of the file
    // stays at 1, because clipboard notes are not part of it.
    EXPECT_EQ(ws.document().clipboardStore().get(0).inUse, 0);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A");
}

// --- Expanding and collapsing ---

TEST_F(NoteCommands, ExpandAndCollapseCommands)
{
    ws.ExpandCurrent();
    ws.CollapseCurrent();
    ws.CollapseAll(); // empty tree: nothing
    EXPECT_TRUE(ws.document().visibleTree().isEmpty());

    build({{"A", {{"A1", {"A11"}}}}, {"B", {"B1"}}});
    ws.ExpandCurrent(); // no selection: nothing
    EXPECT_FALSE(item("A")->isExpanded());

    // The selection decides what is on top after ExpandAll: B is expected as the first visible
    // item although A stands before it.
    select("B");
    ws.ExpandAll();
    for (const char* title : {"A", "A1", "B"})
        EXPECT_TRUE(item(title)->isExpanded()) << title;
    // A note without sub-notes cannot be expanded, so no leaf is saved as expanded.
    EXPECT_FALSE(item("A11")->isExpanded());
    EXPECT_FALSE(item("B1")->isExpanded());
    EXPECT_EQ(ws.document().visibleTree().firstVisible(), item("B"));
    select("B1");
    ws.ExpandCurrent();
    EXPECT_FALSE(item("B1")->isExpanded());

    // Once the branches are closed A11 is out of sight, so the selection climbs to its top-level
    // ancestor A and the pane follows it.
    select("A11");
    ws.CollapseAll();
    EXPECT_FALSE(item("A")->isExpanded());
    EXPECT_FALSE(item("A1")->isExpanded());
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), item("A"));
    EXPECT_EQ(ws.pane.currentIndex, item("A")->data());

    select("A");
    ws.ExpandCurrent();
    // ExpandCurrent opens the whole branch, sub-notes included, and leaves B alone.
    // CollapseCurrent closes A1 too, so it does not come back open with A.
    EXPECT_TRUE(item("A1")->isExpanded());
    EXPECT_FALSE(item("B")->isExpanded());
    EXPECT_EQ(ws.document().visibleTree().firstVisible(), item("A"));
    ws.CollapseCurrent();
    EXPECT_FALSE(item("A")->isExpanded());
    EXPECT_FALSE(item("A1")->isExpanded());
    EXPECT_FALSE(ws.document().isModified());
}

// --- Drag and drop ---

TEST_F(NoteCommands, RefusedDropsOnlyBeep)
{
    build({{"P", {{"S", {"S1"}}, "X"}}});
    struct Refused {
        const char* target;
        bool dropAfter;
    };
    // A branch cannot go into or beside itself or a note inside it, and dropping S into P would
    // change nothing, as P is its parent already. P with dropAfter true is a valid move and has
    // its own test.
    for (const Refused& r : {Refused{"S", false}, Refused{"S", true}, Refused{"S1", false},
                             Refused{"S1", true}, Refused{"P", false}}) {
        SCOPED_TRACE(r.target);
        const int beeps = ui.beeps;
        // Stands for the mark a drag leaves on its target; a refused drop has to clear it.
        ws.document().visibleTree().setDropHighlight(item(r.target));
        ws.DropBranch(item("S"), item(r.target), r.dropAfter);
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(ws.document().visibleTree().dropHighlight(), nullptr);
    }
    ws.DropBranch(item("S"), nullptr, false); // no target: nothing at all
    EXPECT_EQ(ui.beeps, 5);
    EXPECT_EQ(shape(ws.document().visibleTree()), "P(S(S1) X)");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(ws.document().isModified());
}

TEST_F(NoteCommands, CtrlDropOntoOwnParentMakesTheNoteItsNextSibling)
{
    build({{"P", {Outline("S", {"S1"}).cat(2), "X"}}, "Q"});
    // S1 stores the note id of S, which stays the same when S moves, so S alone gets a new parent
    // id.
    const qint32 s1Parent = record("S1").parentId;
    ws.DropBranch(item("S"), item("P"), true);
    EXPECT_EQ(shape(ws.document().visibleTree()), "P(X) S(S1) Q");
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(record("S").parentId, 0);
    EXPECT_EQ(record("S1").parentId, s1Parent);
    EXPECT_EQ(record("S1").category, 2); // at the top level the branch keeps its own category
    EXPECT_TRUE(ws.document().isModified());
}

TEST_F(NoteCommands, DropIntoANoteAppendsAndTakesItsCategoryAndPrivacy)
{
    build({Outline("A", {"A1"}).cat(2), Outline("T", {Outline("T1").cat(5).priv()}).cat(5), "B"});
    ws.DropBranch(item("A"), item("T1"), false);
    EXPECT_EQ(shape(ws.document().visibleTree()), "T(T1(A(A1))) B");
    for (const char* title : {"A", "A1"}) {
        EXPECT_EQ(record(title).category, 5) << title;
        EXPECT_EQ(record(title).isPrivate, 1) << title;
    }
    EXPECT_EQ(record("A").parentId, record("T1").noteId);
    EXPECT_EQ(record("A1").parentId, record("A").noteId);
    EXPECT_EQ(orders(ws.document().visibleTree(), item("T1")), (std::vector<int>{16}));
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr),
              (std::vector<int>{32, 48})); // untouched parents keep values
}

TEST_F(NoteCommands, PrivateBranchStaysPrivateOutsideAPrivateParent)
{
    build({Outline("P", {Outline("S", {Outline("S1").priv()}).priv()}).priv(), {"T", {"T1"}}});
    // T is not private, and S lands beside T1 inside it. A move can make a branch private, but
    // does not lift the privacy it already has.
    ws.DropBranch(item("S"), item("T1"), true);
    EXPECT_EQ(shape(ws.document().visibleTree()), "P T(T1 S(S1))");
    EXPECT_EQ(record("S").isPrivate, 1);
    EXPECT_EQ(record("S1").isPrivate, 1);
    EXPECT_EQ(orders(ws.document().visibleTree(), item("T")), (std::vector<int>{16, 32}));
}

TEST_F(NoteCommands, MovedBranchIsCollapsedAndNotSelected)
{
    build({Outline("A", {Outline("A1", {"A11"}).expanded()}).expanded(), "B", "C"});
    select("C");
    ws.DropBranch(item("A"), item("B"), false);
    EXPECT_EQ(shape(ws.document().visibleTree()), "B(A(A1(A11))) C");
    // A and A1 were built open; the drop closes them both and leaves the selection on C, whereas a
    // keyboard step keeps the open state and selects the moved branch.
    EXPECT_FALSE(item("A")->isExpanded());
    EXPECT_FALSE(item("A1")->isExpanded());
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), item("C"));
}

TEST_F(NoteCommands, DropAfterASiblingReorders)
{
    build({"A", "B", "C"});
    ws.DropBranch(item("A"), item("B"), true);
    EXPECT_EQ(shape(ws.document().visibleTree()), "B A C");
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48}));
}

TEST_F(NoteCommands, DropThatWouldNestBeyondTwentyLevelsIsRefused)
{
    build({chain(15), chain(6, "M")});             // L14 at depth 14; the M branch is 5 levels below M0
    // The limit applies to the deepest note of the branch: M0 itself would land at depth 15, but
    // M5, 5 levels lower, is one past the last allowed depth of 19.
    ws.DropBranch(item("M0"), item("L14"), false); // M5 would stand at depth 20
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "This branch cannot be moved there: notes can be nested at most 20 levels deep.");
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Exclamation);
    EXPECT_EQ(ws.document().visibleTree().topLevelCount(), 2);
    EXPECT_FALSE(ws.document().isModified());

    ws.DropBranch(item("M0"), item("L14"), true); // beside L14: M5 at depth 19
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ws.document().visibleTree().topLevelCount(), 1);
    EXPECT_EQ(NoteTree::depth(item("M5")), 19);
}

} // namespace
} // namespace brenmoor::test
