/*
 * Checks WalkBranch, the single routine that visits notes and counts, expands, deletes or changes
 * them, depending on the action it is given. Its last argument sets the reach: true stays within
 * the start item and its sub-notes, false goes on to the siblings and their sub-notes. Results
 * show in the returned counts, the shape of the trees, the records and the record count. Hidden
 * notes hang in the private tree and are reached through the visible note they belong to.
 */
#include "tree/tree_fixture.h"

namespace brenmoor::test {
namespace {

using BranchWalk = TreeFixture;

TEST_F(BranchWalk, CountsWholeSiblingChainOrOneBranch)
{
    build({{"A", {Outline("A1").readOnly(), {"A2", {Outline("A21").priv().readOnly()}}}},
           Outline("B").priv(),
           "C"});
    // Sub-notes of A: counted through its first child and that child's siblings.
    const WalkCounts below = ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A1"),
                                                          WalkAction::CountFlags, 0, false);
    // The three are A1, A2 and A21. A1 and A21 are read-only, and A21 alone is private.
    EXPECT_EQ(below.items, 3);
    EXPECT_EQ(below.readOnly, 2);
    EXPECT_EQ(below.privateCount, 1);

    const WalkCounts all = ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"),
                                                        WalkAction::CountFlags, 0, false);
    // From A on, the walk also takes in B and C: four notes in A's branch plus two. The private
    // ones are A21 and B.
    EXPECT_EQ(all.items, 6);
    EXPECT_EQ(all.privateCount, 2);

    const WalkCounts single =
        ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::Count, 0, true);
    EXPECT_EQ(single.items, 4);
    EXPECT_EQ(single.readOnly, 0); // Count counts items only

    // A null start item, such as the first child of a note without sub-notes, is allowed and
    // counts nothing.
    EXPECT_EQ(
        ws.treeCommands().WalkBranch(ws.document().visibleTree(), nullptr, WalkAction::Count, 0, false).items,
        0);
}

TEST_F(BranchWalk, ExpandAndCollapseReachEveryLevel)
{
    build({{"A", {{"A1", {"A11"}}}}, {"B", {"B1"}}});
    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::Expand, 0, true);
    EXPECT_TRUE(item("A")->isExpanded());
    EXPECT_TRUE(item("A1")->isExpanded());
    EXPECT_FALSE(item("B")->isExpanded()); // single: the next sibling is left alone

    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::Expand, 0, false);
    EXPECT_TRUE(item("B")->isExpanded());
    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::Collapse, 0, false);
    EXPECT_FALSE(item("A")->isExpanded());
    EXPECT_FALSE(item("A1")->isExpanded());
    EXPECT_FALSE(item("B")->isExpanded());
}

TEST_F(BranchWalk, DeleteClearsRecordsReleasesPicturesAndCountsDownMainStoreOnly)
{
    openDatabase(4);
    build({{"A", {Outline("A1").picture(), "A2"}}, "B"});
    // The indexes are taken now because the items are gone after the walk, while the record slots
    // can still be looked at.
    const int pictureIndex = item("A1")->data();
    const int indexA = item("A")->data();
    const NoteRecord pictureBefore = ws.document().mainStore().get(pictureIndex);

    const WalkCounts counts =
        ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::Delete, 0, true);

    EXPECT_EQ(counts.items, 3);
    EXPECT_EQ(shape(ws.document().visibleTree()), "B");
    EXPECT_EQ(ws.document().mainStore().get(indexA).inUse, 0);
    EXPECT_EQ(ws.document().mainStore().get(pictureIndex).inUse, 0);
    EXPECT_TRUE(ws.document().mainStore().get(pictureIndex).pictureData.isEmpty());
    EXPECT_EQ(pictureBefore.pictureData.size(), 8); // a copy taken earlier keeps its bytes
    // The count was opened at 4, and A, A1 and A2 take three off it.
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(ws.document().nextIndex(), 4); // slots are not reused

    // The clipboard tree has its own store: deleting there leaves the record count.
    build({{"C1", {"C2"}}}, &ws.document().clipboardTree());
    // Starting at the root without the single limit takes the whole sibling chain, which empties
    // the tree.
    ws.treeCommands().WalkBranch(ws.document().clipboardTree(), ws.document().clipboardTree().root(),
                                 WalkAction::Delete, 0, false);
    EXPECT_TRUE(ws.document().clipboardTree().isEmpty());
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(BranchWalk, HiddenChildrenAreCountedAndDeletedThroughPrivateTree)
{
    openDatabase(7);
    build({{"A", {"A1", "A2"}}, "B"});
    hideBelow("A1", Outline("H1", {Outline("H11").priv()}).priv());
    hideBelow("A2", Outline("H2").priv());
    hideBelow("B", Outline("H3").priv());

    const WalkCounts hidden = ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A1"),
                                                           WalkAction::CountHiddenChildren, 0, false);
    // H11 is not counted, since it hangs below the hidden H1 and not directly below a walked note.
    EXPECT_EQ(hidden.hidden, 2); // H1 below A1, H2 below A2; H3 hangs below B

    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A1"), WalkAction::DeleteHiddenChildren, 0,
                                 false);
    // H11 goes along with its parent H1, so three records are deleted and the count falls from 7
    // to 4. H3 stays because the walk from A1 never reaches B.
    EXPECT_EQ(shape(ws.document().privateTree()), "H3");
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1 A2) B"); // the walked notes themselves stay
    EXPECT_EQ(recordCount(), 4);
}

TEST_F(BranchWalk, RecordActionsChangeOnlyTheirField)
{
    build({{"A", {"A1", "A2"}}});
    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A"), WalkAction::SetCategory, 7, false);
    // Starting at A1 covers A1 and its sibling A2 but not their parent, so A must stay as it is.
    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A1"), WalkAction::MarkPrivate, 0, false);
    EXPECT_EQ(record("A").category, 7);
    EXPECT_EQ(record("A2").category, 7);
    EXPECT_EQ(record("A").isPrivate, 0);
    EXPECT_EQ(record("A1").isPrivate, 1);
    EXPECT_EQ(record("A2").isPrivate, 1);
    EXPECT_EQ(record("A2").title, "A2");

    // Limited to the single branch, the walk clears A2 and leaves its sibling A1 private.
    ws.treeCommands().WalkBranch(ws.document().visibleTree(), item("A2"), WalkAction::ClearPrivate, 0, true);
    EXPECT_EQ(record("A1").isPrivate, 1);
    EXPECT_EQ(record("A2").isPrivate, 0);
}

} // namespace
} // namespace brenmoor::test
