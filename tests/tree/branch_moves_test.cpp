/*
 * Checks the commands that move, order, search and mark branches, and that tree items and the
 * records behind them stay in step. The tests build a small outline through the fixture, run
 * commands of the document, the workspace or its tree commands, and compare the tree's shape and
 * the record fields afterwards. An item's data() is the index of its record, which stays the same
 * when a branch is moved, whereas the items themselves are made anew.
 */
#include "tree/tree_fixture.h"

namespace brenmoor::test {
namespace {

using BranchMoves = TreeFixture;

TEST_F(BranchMoves, MoveBranchRecreatesTheBranchCollapsedWithTheSameData)
{
    build({Outline("A", {Outline("A1", {"A11"}).expanded().picture(), "A2"}).expanded(), "B"});
    TreeItem* a = item("A");
    const int indexA = a->data();
    const int indexA1 = item("A1")->data();
    const NoteRecord before = record("A");
    const qint32 idB = record("B").noteId;

    // The branch is recreated below B, so the indexes were read beforehand, and the checks go
    // through the returned item instead of the old pointer a.
    TreeItem* moved = ws.document().MoveBranch(ws.document().visibleTree(), a, item("B"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(shape(ws.document().visibleTree()), "B(A(A1(A11) A2))");
    EXPECT_EQ(moved->data(), indexA);
    EXPECT_FALSE(moved->isExpanded());
    TreeItem* movedA1 = moved->child(0);
    EXPECT_EQ(movedA1->data(), indexA1);
    EXPECT_FALSE(movedA1->isExpanded());
    // The picture note A1 has images 2 and 3 where the text note A has 0 and 1, so the recreated
    // items must get the images that fit their kind of note.
    EXPECT_EQ(movedA1->image(), 2);
    EXPECT_EQ(movedA1->selectedImage(), 3);
    EXPECT_EQ(moved->image(), 0);
    EXPECT_EQ(moved->selectedImage(), 1);
    // The moved note hangs below its new parent; nothing else of the records changes.
    EXPECT_EQ(ws.document().mainStore().get(indexA).parentId, idB);
    EXPECT_EQ(ws.document().mainStore().get(indexA1).parentId, before.noteId);
    EXPECT_EQ(ws.document().mainStore().get(indexA).siblingOrder, before.siblingOrder);
}

TEST_F(BranchMoves, MoveBranchRefusesAMoveIntoItsOwnBranch)
{
    build({{"A", {{"A1", {"A11"}}}}});
    // A11 lies two levels below A, so a look at the target's direct parent would not be enough. A
    // itself counts as part of its branch, too. Both calls give null and leave the tree as it was.
    EXPECT_EQ(ws.document().MoveBranch(ws.document().visibleTree(), item("A"), item("A11")), nullptr);
    EXPECT_EQ(ws.document().MoveBranch(ws.document().visibleTree(), item("A"), item("A")), nullptr);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1(A11))");
}

TEST_F(BranchMoves, PlaceItemSortsByOrderAndRenumbers)
{
    build({"A", "B", "C", "D"});
    // A's order plus 5 falls into the gap before B, so D sorts in right behind A. Renumbering then
    // spreads the four siblings in steps of 16 again, which leaves gaps for the next placement.
    ws.treeCommands().PlaceItem(item("D"), record("A").siblingOrder + 5);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A D B C");
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48, 64}));

    // A stands at 16 after the renumbering, so order 5 puts C in front of all its siblings.
    ws.treeCommands().PlaceItem(item("C"), 5);
    EXPECT_EQ(shape(ws.document().visibleTree()), "C A D B");
    EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48, 64}));

    ws.treeCommands().PlaceItem(nullptr, 5); // nothing
    EXPECT_EQ(shape(ws.document().visibleTree()), "C A D B");
}

TEST_F(BranchMoves, SortIsStableAndRenumberWritesEveryChild)
{
    build({{"P", {"X", "Y", "Z"}}});
    // All three get 40, then Y alone drops to 10. X and Z still tie, so only a stable sort is sure
    // to keep X before Z.
    for (const char* title : {"X", "Y", "Z"})
        ws.document().SetSiblingOrder(ws.document().visibleTree(), item(title), 40);
    ws.document().SetSiblingOrder(ws.document().visibleTree(), item("Y"), 10);
    ws.treeCommands().SortChildren(ws.document().visibleTree(), item("P"));
    EXPECT_EQ(shape(ws.document().visibleTree()), "P(Y X Z)");
    ws.treeCommands().RenumberChildren(ws.document().visibleTree(), item("P"));
    EXPECT_EQ(orders(ws.document().visibleTree(), item("P")), (std::vector<int>{16, 32, 48}));

    // The comparison takes record indexes, not items. Y, X and Z now hold 16, 32 and 48, so Y
    // comes before X and Z after it.
    EXPECT_EQ(ws.treeCommands().CompareSiblingOrder(item("Y")->data(), item("X")->data()), -1);
    EXPECT_EQ(ws.treeCommands().CompareSiblingOrder(item("Z")->data(), item("X")->data()), 1);
    EXPECT_EQ(ws.treeCommands().CompareSiblingOrder(item("X")->data(), item("X")->data()), 0);
}

TEST_F(BranchMoves, FindByNoteIdSearchesEveryLevel)
{
    build({{"A", {{"A1", {"A11"}}}}, {"B", {"B1"}}});
    // A null start item searches from the top of the tree; a given one, as B below, leaves out the
    // siblings before it.
    EXPECT_EQ(ws.treeCommands().FindByNoteId(ws.document().visibleTree(), record("A11").noteId, nullptr),
              item("A11"));
    EXPECT_EQ(ws.treeCommands().FindByNoteId(ws.document().visibleTree(), record("B").noteId, nullptr),
              item("B"));
    EXPECT_EQ(ws.treeCommands().FindByNoteId(ws.document().visibleTree(), record("A").noteId, item("B")),
              nullptr); // B's chain only
    EXPECT_EQ(ws.treeCommands().FindByNoteId(ws.document().visibleTree(), 999, nullptr), nullptr);
}

TEST_F(BranchMoves, SetBranchCategoryReachesTheWholeBranchOnly)
{
    build({{"A", {{"A1", {"A11"}}}}, "B"});
    // B is a sibling of A and would change as well if the walk were not limited to the single
    // branch.
    ws.treeCommands().SetBranchCategory(ws.document().visibleTree(), item("A"), 5);
    for (const char* title : {"A", "A1", "A11"})
        EXPECT_EQ(record(title).category, 5) << title;
    EXPECT_EQ(record("B").category, 0);
}

TEST_F(BranchMoves, SetBranchPrivateMarksAndClearsAsAskedFor)
{
    build({{"A", {{"A1", {"A11"}}}}, "B"});
    ws.SetBranchPrivate(item("A"), 1, 1); // setting asks nothing
    EXPECT_TRUE(ui.shown.empty());
    for (const char* title : {"A", "A1", "A11"})
        EXPECT_EQ(record(title).isPrivate, 1) << title;

    // The answer decides only about the sub-notes: with No, A itself is still cleared while A1 and
    // A11 stay private.
    ui.setNextAnswer(Ui::Answer::No);
    ws.SetBranchPrivate(item("A"), 0, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Do you want to turn off the\nPrivate option in all sub-notes, too ?\n");
    EXPECT_EQ(ui.shown[0].title, "Change Private Status");
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::YesNo);
    EXPECT_EQ(record("A").isPrivate, 0);
    EXPECT_EQ(record("A1").isPrivate, 1);
    EXPECT_EQ(record("A11").isPrivate, 1);

    ui.setNextAnswer(Ui::Answer::Yes);
    ws.SetBranchPrivate(item("A1"), 0, 1);
    EXPECT_EQ(record("A1").isPrivate, 0);
    EXPECT_EQ(record("A11").isPrivate, 0);

    // The branch is marked again first, because A11 was already cleared above and the next call
    // would otherwise prove nothing.
    ws.SetBranchPrivate(item("A"), 1, 0);
    ws.SetBranchPrivate(item("A"), 0, 0); // ask 0 takes the answer as Yes
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(record("A11").isPrivate, 0);

    ws.SetBranchPrivate(item("B"), 0, 1); // no sub-notes: no question
    EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(BranchMoves, SetBranchPrivateWorksInPrivateTree)
{
    build({"A"});
    TreeItem* hidden = hideBelow("A", {"H", {"H1"}});
    // The call names no tree, so it must work out for itself that the item belongs to the private
    // tree.
    ws.SetBranchPrivate(hidden, 1, 0);
    EXPECT_EQ(record("H1").isPrivate, 1);
}

TEST_F(BranchMoves, BranchHeightAndNoteCount)
{
    // chain(4) nests L0 to L3, so three levels lie below L0, one below L2 and none below B. With B
    // that makes five notes.
    build({chain(4), "B"});
    EXPECT_EQ(ws.treeCommands().BranchHeight(ws.document().visibleTree(), item("L0")), 3);
    EXPECT_EQ(ws.treeCommands().BranchHeight(ws.document().visibleTree(), item("L2")), 1);
    EXPECT_EQ(ws.treeCommands().BranchHeight(ws.document().visibleTree(), item("B")), 0);
    EXPECT_EQ(ws.noteCount(), 5);

    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("B"), WalkAction::Delete, 0, true);
    EXPECT_EQ(ws.noteCount(), 4);
    // Notes parked in the clipboard's store are not notes of the database.
    build({"C"}, &ws.document().clipboardTree());
    EXPECT_EQ(ws.noteCount(), 4);
}

} // namespace
} // namespace brenmoor::test
