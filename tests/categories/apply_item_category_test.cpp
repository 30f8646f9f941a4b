/*
 * Checks what choosing a category does to the selected note: the choice reaches its whole branch,
 * marks the document only on a real change, and moves the branch out of a tree filtered on another
 * category. Each test starts with all notes in category 1, selects one in the visible tree and
 * calls ApplyItemCategory, which tells whether anything changed.
 */
#include "category_fixture.h"

namespace brenmoor::test {
namespace {

class ApplyItemCategory : public CategoryFixture {
protected:
    void SetUp() override
    {
        load({
            NoteSpec(0, quint8(kFlagVisible | kFlagExpanded), 1, "Top"),
            NoteSpec(1, quint8(kFlagVisible | kFlagExpanded), 1, "Sub"),
            NoteSpec(2, kFlagVisible, 1, "Subsub"),
            NoteSpec(0, kFlagVisible, 1, "Other"),
        });
    }
    int rebuilds = 0;
};

TEST_F(ApplyItemCategory, SetsTheWholeBranchAndMarksOnlyAChange)
{
    // Connected after SetUp has loaded the notes, so the resets of loading are not counted.
    QObject::connect(&ws.document().visibleTree(), &NoteTree::modelReset, [this] { ++rebuilds; });
    ws.document().visibleTree().selectItem(f.find(ws.document().visibleTree(), "Top"));
    EXPECT_FALSE(editor().ApplyItemCategory(1)); // Business already
    EXPECT_FALSE(ws.document().isModified());

    EXPECT_TRUE(editor().ApplyItemCategory(2)); // Personal
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(ws.pane.categoryChoice, 2);
    for (const char* title : {"Top", "Sub", "Subsub"})
        EXPECT_EQ(categoryOf(title), 2) << title;
    EXPECT_EQ(categoryOf("Other"), 1);
    // With "ALL" shown, the tree is not rebuilt.
    EXPECT_EQ(rebuilds, 0);

    // A choice out of range takes entry 0.
    EXPECT_TRUE(editor().ApplyItemCategory(-1));
    EXPECT_EQ(categoryOf("Top"), 0);
    EXPECT_EQ(ws.pane.categoryChoice, 0);
}

TEST_F(ApplyItemCategory, ABranchLeavesTheShownCategory)
{
    // The filter's numbers are one higher than the item choices: 2 is Business here but Personal
    // in ApplyItemCategory below.
    ws.SetDisplayFilter(2); // Business
    ws.document().visibleTree().selectItem(f.find(ws.document().visibleTree(), "Other"));
    EXPECT_TRUE(editor().ApplyItemCategory(2));
    EXPECT_EQ(Outline(ws.document().visibleTree()), "Top+(Sub+(Subsub))");
    EXPECT_NE(f.find(ws.document().holdingTree(), "Other"), nullptr);
}

TEST_F(ApplyItemCategory, OnlyATopLevelNoteTakesACategory)
{
    ws.document().visibleTree().selectItem(f.find(ws.document().visibleTree(), "Sub"));
    EXPECT_FALSE(editor().ApplyItemCategory(2));
    EXPECT_EQ(categoryOf("Sub"), 1);
    EXPECT_FALSE(ws.document().isModified());
}

} // namespace
} // namespace brenmoor::test
