/*
 * Checks how a refresh deals the notes out over three trees: the visible tree, the private tree
 * for hidden private notes and the holding tree for branches of other categories. The fixture
 * loads a database built with the real codec; the tests then change the filter or privateHidden,
 * refresh, and compare the trees as outline text. Lifting both restrictions must bring back the
 * loaded order, nesting and expanded states without touching the modified mark. Further tests
 * cover unusual category slots, notes added under a filter and a very large tree.
 */
#include "support/notes_builder.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

constexpr quint8 kOpen = kFlagExpanded;
constexpr quint8 kPrivate = kAttrPrivate;

// Display entries of the template: 0 ALL, 1 Unfiled, 2 Business, 3 Personal.
constexpr int kShowBusiness = 2;

// The outline of the notes loaded in SetUp. Tests that show everything again compare with it, so
// the list and this text must be changed together.
const char kAll[] = "A+(A1+(A1a),A2),B(B1),C,D,E+(E1+(E1a,E1b),E2),F(F1,F2,F3)";

class DisplayRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each row gives depth, flags, attributes and title, and the low four bits of the
        // attributes are the category. Some sub-notes differ in category from their top-level
        // note, such as A1 with 0 below A with 1, which shows whose category the filter goes by.
        ASSERT_TRUE(f.load({
            {0, kOpen, 1, "A"},
            {1, kOpen, 0, "A1"},
            {2, 0, 0, "A1a"},
            {1, 0, 0, "A2"},
            {0, 0, 2, "B"},
            {1, 0, 0, "B1"},
            {0, 0, 1, "C"},
            {0, 0, kPrivate, "D"},
            {0, kOpen, 0, "E"},
            {1, kOpen, kPrivate, "E1"},
            {2, 0, 0, "E1a"},
            {2, 0, kPrivate, "E1b"},
            {1, 0, 0, "E2"},
            {0, 0, 0, "F"},
            {1, 0, 0, "F1"},
            {1, 0, kPrivate, "F2"},
            {1, 0, 0, "F3"},
        }));
        ASSERT_EQ(Outline(w.document().visibleTree()), kAll);
        // Connected only after the load, so that signals sent while loading are not counted.
        QObject::connect(&w, &Workspace::modifiedChanged, [this] { ++modifiedSignals; });
    }
    void refreshHidden(bool hidden)
    {
        // Setting the flag moves nothing by itself; the notes change trees when the refresh runs.
        w.display().privateHidden = hidden;
        w.RefreshTree();
    }

    WorkspaceFixture f;
    Workspace& w = f.workspace;
    int modifiedSignals = 0;
};

TEST_F(DisplayRefresh, FilterShowsOneCategoryAndAllRestoresOrderAndExpandedStates)
{
    int resets = 0;
    QObject::connect(&w.document().visibleTree(), &NoteTree::modelReset, [&] { ++resets; });
    // C passes the filter as well, so the old selection could have been kept; that A ends up
    // selected proves the selection is set anew.
    w.document().visibleTree().selectItem(f.find(w.document().visibleTree(), "C"));

    // Entry 2 stands for slot 1, the category of A and C. The top-level note decides for its whole
    // branch, so A1, A1a and A2 stay with A although their own category is 0.
    w.SetDisplayFilter(kShowBusiness);
    EXPECT_EQ(w.display().filterIndex, kShowBusiness);
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1+(A1a),A2),C");
    EXPECT_EQ(Outline(w.document().holdingTree()), "B(B1),D,E+(E1+(E1a,E1b),E2),F(F1,F2,F3)");
    EXPECT_TRUE(w.document().privateTree().isEmpty());
    EXPECT_EQ(resets, 1); // one rebuild, one view reset
    // Whatever was selected, the first note shown is selected and in the pane.
    EXPECT_EQ(w.document().visibleTree().selectedItem(), w.document().visibleTree().root());
    EXPECT_EQ(w.pane.currentIndex, 0);
    EXPECT_FALSE(w.display().treeBusy);

    w.SetDisplayFilter(0);
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
    EXPECT_EQ(modifiedSignals, 0);
    EXPECT_FALSE(w.document().isModified());
}

TEST_F(DisplayRefresh, CategoryWithoutNotesEmptiesTreeAndPane)
{
    w.SetDisplayFilter(3); // Personal
    EXPECT_EQ(Outline(w.document().visibleTree()), "B(B1)");
    // With slots 0, 1 and 5 named, the entries are ALL, Unfiled, Business and Empty. Entry 3
    // therefore means slot 5, which neither note uses.
    QByteArray block = AppInfoWithCategories({{0, "Unfiled"}, {1, "Business"}, {5, "Empty"}});
    ASSERT_TRUE(f.load({{0, 0, 1, "Work"}, {0, 0, 0, "Misc"}}, block));
    w.SetDisplayFilter(3); // Empty: no notes
    EXPECT_TRUE(w.document().visibleTree().isEmpty());
    EXPECT_EQ(w.document().visibleTree().selectedItem(), nullptr);
    EXPECT_EQ(w.pane.state, NotePane::State::Empty);
    EXPECT_EQ(Outline(w.document().holdingTree()), "Work,Misc");
    w.SetDisplayFilter(0);
    EXPECT_EQ(Outline(w.document().visibleTree()), "Work,Misc");
    EXPECT_EQ(w.pane.state, NotePane::State::Text);
}

TEST(DisplayFilter, UsesTheEntrysSlotNotItsPosition)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({{0, 0, 0, "Plain"}, {0, 0, 3, "Third"}, {0, 0, 9, "Ninth"}},
                       AppInfoWithCategories({{0, "Unfiled"}, {3, "Three"}, {9, "Nine"}})));
    // Only named slots get an entry: 1 is slot 0, 2 is slot 3 and 3 is slot 9. Taking the entry
    // number less one as the slot would look for categories 1 and 2 and find no note.
    f.workspace.SetDisplayFilter(2);
    EXPECT_EQ(Outline(f.workspace.document().visibleTree()), "Third");
    f.workspace.SetDisplayFilter(3);
    EXPECT_EQ(Outline(f.workspace.document().visibleTree()), "Ninth");
}

TEST_F(DisplayRefresh, HiddenPrivateNotesLeaveAndComeBackInPlace)
{
    refreshHidden(true);
    // A private note takes its private sub-branch along; a note that is not private
    // below it stays visible under its nearest visible ancestor.
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1+(A1a),A2),B(B1),C,E+(E1a,E2),F(F1,F3)");
    // D, E1 and F2 all stand at the top of the private tree although their parents differ, so its
    // shape alone does not tell where they belong.
    EXPECT_EQ(Outline(w.document().privateTree()), "D,E1+(E1b),F2");
    EXPECT_TRUE(w.document().holdingTree().isEmpty());

    // Expanded states hold in all trees through further refreshes.
    refreshHidden(true);
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1+(A1a),A2),B(B1),C,E+(E1a,E2),F(F1,F3)");
    EXPECT_EQ(Outline(w.document().privateTree()), "D,E1+(E1b),F2");

    refreshHidden(false);
    // Each hidden branch is back below its parent, ordered by siblingOrder, and E1a
    // is back below E1: the outline is the one loaded.
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
    EXPECT_TRUE(w.document().privateTree().isEmpty());
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
    // The touched parents are renumbered.
    const TreeItem* e = f.find(w.document().visibleTree(), "E");
    // E has E1 and E2 below it again, so they must carry 16 and 32.
    for (int row = 0; row < e->childCount(); ++row)
        EXPECT_EQ(f.record(e->child(row)).siblingOrder, 16 * (row + 1));
    EXPECT_EQ(modifiedSignals, 0);
}

TEST_F(DisplayRefresh, HiddenBranchOfADeletedParentComesBackAtTheTop)
{
    refreshHidden(true);
    TreeItem* e = f.find(w.document().visibleTree(), "E");
    // E1a was lifted to E while E1 was hidden, so it is removed together with E and does not come
    // back. E1 and E1b sit in the private tree and survive; with their old parent gone, E1 becomes
    // a top-level note.
    w.document().RemoveBranch(w.document().visibleTree(), e);

    refreshHidden(false);
    const TreeItem* e1 = f.find(w.document().visibleTree(), "E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->parent(), nullptr);
    EXPECT_EQ(Outline(w.document().visibleTree(), e1), "E1b");
    EXPECT_TRUE(e1->isExpanded());
    EXPECT_EQ(f.find(w.document().visibleTree(), "E1a"), nullptr);
}

TEST_F(DisplayRefresh, FilterAndHidingTogether)
{
    // Set without a refresh of its own: the one made by SetDisplayFilter takes up both changes at
    // once.
    w.display().privateHidden = true;
    w.SetDisplayFilter(1); // Unfiled
    EXPECT_EQ(Outline(w.document().visibleTree()), "E+(E1a,E2),F(F1,F3)");
    // D has category 0 and would pass the Unfiled filter, yet it is here: hiding private notes
    // comes before the category.
    EXPECT_EQ(Outline(w.document().privateTree()), "D,E1+(E1b),F2");
    EXPECT_EQ(Outline(w.document().holdingTree()), "A+(A1+(A1a),A2),B(B1),C");
    w.display().privateHidden = false;
    w.SetDisplayFilter(0);
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
}

TEST_F(DisplayRefresh, NeverChangesTheModifiedMark)
{
    w.SetModified(true);
    // Setting the mark may itself send the signal, so counting starts afresh here.
    modifiedSignals = 0;
    w.SetDisplayFilter(kShowBusiness);
    refreshHidden(true);
    w.SetDisplayFilter(0);
    EXPECT_TRUE(w.document().isModified());
    EXPECT_EQ(modifiedSignals, 0);
    EXPECT_TRUE(w.title().endsWith(QStringLiteral(" *]")));
}

TEST_F(DisplayRefresh, NoteCreatedWhileFilteredKeepsItsPlaceAmongTheShownNotes)
{
    w.SetDisplayFilter(kShowBusiness);
    TreeItem* a = f.find(w.document().visibleTree(), "A");
    // A null parent puts the note at the top level. It gets the same order value as A and must
    // land right behind it.
    TreeItem* added = w.treeCommands().AddNote(nullptr, f.record(a).siblingOrder);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1+(A1a),A2),<Untitled Note>,C");

    w.SetDisplayFilter(0);
    const NoteTree& tree = w.document().visibleTree();
    const int rowA = f.find(tree, "A")->row();
    const int rowNew = f.find(tree, "<Untitled Note>")->row();
    const int rowC = f.find(tree, "C")->row();
    // B was in the holding tree when the note was added, so only the order among the shown notes
    // is promised: behind A and before C. Its place relative to B is left open.
    EXPECT_LT(rowA, rowNew);
    EXPECT_LT(rowNew, rowC);
    // The six loaded top-level notes and the new one make seven, numbered from 16 to 112.
    EXPECT_EQ(tree.topLevelCount(), 7);
    for (int row = 0; row < tree.topLevelCount(); ++row)
        EXPECT_EQ(f.record(tree.topLevelItem(row)).siblingOrder, 16 * (row + 1));
}

TEST(DistributeAfterLoad, MovesEveryBranchWithItsExpandedState)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({{0, kOpen, 1, "X"}, {1, kOpen, 0, "X1"}, {2, 0, 0, "X2"}, {0, 0, 2, "Y"}}));
    Workspace& w = f.workspace;
    EXPECT_EQ(Outline(w.document().visibleTree()), "X+(X1+(X2)),Y");
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
    // Items keep their slots: the records are never copied.
    EXPECT_EQ(f.find(w.document().visibleTree(), "X2")->data(), 2);
    EXPECT_EQ(f.find(w.document().visibleTree(), "Y")->data(), 3);
}

TEST(DisplayRefreshLarge, ManyExpandedNotesStayExpanded)
{
    // More expanded notes than the program's old list could hold.
    std::vector<NoteSpec> notes;
    // Each even i is a top-level note and the odd one after it its sub-note; both get the same
    // category. Pairs alternate between categories 1 and 2, so the filter on entry 2 shows 2,550
    // pairs, which is 5,100 notes.
    for (int i = 0; i < 10'200; ++i)
        notes.push_back({i % 2, kOpen, quint8(i % 4 < 2 ? 1 : 2), "N" + QByteArray::number(i)});
    WorkspaceFixture f;
    ASSERT_TRUE(f.load(notes));
    Workspace& w = f.workspace;
    const QByteArray before = Outline(w.document().visibleTree());
    w.SetDisplayFilter(2);
    EXPECT_EQ(w.document().visibleTree().count(), 5'100);
    w.SetDisplayFilter(0);
    // The outline marks each expanded note with a plus sign, so a single lost state would make the
    // two texts differ.
    EXPECT_EQ(Outline(w.document().visibleTree()), before);
}

} // namespace
} // namespace brenmoor::test
