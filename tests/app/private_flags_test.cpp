// The "&Private Note" and "&Read Only" boxes: their questions, refusals and what
// they mark modified.

#include "support/notes_builder.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

// Drives the private and read-only choices of a workspace on a small outline and checks the return
// value, the question shown, the stored flags and the modified state. A test selects a note by
// title, scripts an answer where a question needs one, then calls ChoosePrivate or ChooseReadOnly,
// which act on the selected note. A refused or cancelled choice must leave the records and the
// modified state as they were. The tests read messages from the fixture's list by index, so it has
// to start out empty.
constexpr quint8 kPrivate = kAttrPrivate;

class PrivateFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first number is the depth, so Top holds Child, which holds Grandchild, and Secret
        // holds Inner. The third is the attribute byte with the private bit.
        ASSERT_TRUE(f.load({
            {0, 0, 0, "Lone"},
            {0, 0, 0, "Top"},
            {1, 0, 0, "Child"},
            {2, 0, 0, "Grandchild"},
            {0, 0, kPrivate, "Secret"},
            {1, 0, kPrivate, "Inner"},
        }));
        // Modified state and messages are reset after loading, so that what a test finds there
        // comes from its own choice.
        f.workspace.SetModified(false);
        f.ui.shown.clear();
    }
    NoteTree& tree() { return f.workspace.document().visibleTree(); }
    TreeItem* note(const char* title) { return findByTitle(tree(), title); }
    void select(const char* title) { tree().selectItem(note(title)); }
    // Looks in the visible tree only, so the title must be one that is shown there.
    int privateOf(const char* title) { return f.record(note(title)).isPrivate; }
    bool modified() const { return f.workspace.document().isModified(); }

    WorkspaceFixture f;
};

TEST_F(PrivateFlagsTest, TickingANoteWithoutSubNotesAsksNothing)
{
    select("Lone");
    EXPECT_TRUE(f.workspace.ChoosePrivate(true));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(privateOf("Lone"), 1);
    EXPECT_TRUE(modified());
}

TEST_F(PrivateFlagsTest, TickingABranchAsksAndCancelChangesNothing)
{
    select("Top");
    f.ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(f.workspace.ChoosePrivate(true));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, "WARNING!!\n\nSetting this note to Private will set all sub-notes to "
                                  "private!\n\nDo you wish to continue??\n");
    EXPECT_EQ(f.ui.shown[0].title, "Enabling Private Status");
    EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::OkCancel);
    // The pane's box is back to unticked, in step with the records.
    EXPECT_EQ(f.workspace.pane.privateCheck, 0);
    for (const char* title : {"Top", "Child", "Grandchild"})
        EXPECT_EQ(privateOf(title), 0) << title;
    EXPECT_FALSE(modified());

    // Top is still selected after the cancel, so the same choice can be made again and accepted.
    f.ui.setNextAnswer(Ui::Answer::Ok);
    EXPECT_TRUE(f.workspace.ChoosePrivate(true));
    for (const char* title : {"Top", "Child", "Grandchild"})
        EXPECT_EQ(privateOf(title), 1) << title;
    EXPECT_TRUE(modified());
}

TEST_F(PrivateFlagsTest, WhileHiddenATickedBranchLeavesTheVisibleTree)
{
    f.workspace.display().privateHidden = true;
    f.workspace.RefreshTree();
    EXPECT_EQ(note("Secret"), nullptr);
    select("Top");
    f.ui.setNextAnswer(Ui::Answer::Ok);
    EXPECT_TRUE(f.workspace.ChoosePrivate(true));
    EXPECT_EQ(Outline(tree()), "Lone");
    // The branch moves as a whole and lands before Secret, as in the loaded order.
    EXPECT_EQ(Outline(f.workspace.document().privateTree()), "Top(Child(Grandchild)),Secret(Inner)");
}

TEST_F(PrivateFlagsTest, ClearingBelowAPrivateParentIsRefused)
{
    select("Inner");
    EXPECT_FALSE(f.workspace.ChoosePrivate(false));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, "ERROR!!\n\nYou must turn off the Private option in the\nEnclosing Parent "
                                  "note before you can turn\noff the Private option in this note.\n\n");
    EXPECT_EQ(f.ui.shown[0].title, "Private Error");
    EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::Ok);
    EXPECT_EQ(f.workspace.pane.privateCheck, 1);
    EXPECT_EQ(privateOf("Inner"), 1);
    EXPECT_FALSE(modified());
}

TEST_F(PrivateFlagsTest, ClearingATopLevelBranchAsksWhetherTheSubNotesFollow)
{
    struct Case {
        Ui::Answer answer;
        int innerAfter;
    };
    for (const Case& c : {Case{Ui::Answer::No, 1}, Case{Ui::Answer::Yes, 0}}) {
        // Reloads the notes and empties the messages, since the case before has already cleared
        // Secret and left its question in the list.
        SetUp();
        select("Secret");
        f.ui.setNextAnswer(c.answer);
        EXPECT_TRUE(f.workspace.ChoosePrivate(false));
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(f.ui.shown[0].text,
                  "Do you want to turn off the\nPrivate option in all sub-notes, too ?\n");
        EXPECT_EQ(f.ui.shown[0].title, "Change Private Status");
        EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::YesNo);
        EXPECT_EQ(privateOf("Secret"), 0);
        // A private note below one that is not private is allowed.
        EXPECT_EQ(privateOf("Inner"), c.innerAfter);
        EXPECT_TRUE(modified());
    }
}

TEST_F(PrivateFlagsTest, ReadOnlyBelongsToTheOneNoteAndAsksNothing)
{
    select("Top");
    EXPECT_TRUE(f.workspace.ChooseReadOnly(true));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(f.record(note("Top")).isReadOnly, 1);
    // Unlike Private, the flag is not passed down to sub-notes.
    EXPECT_EQ(f.record(note("Child")).isReadOnly, 0);
    EXPECT_TRUE(modified());
}

} // namespace
} // namespace brenmoor::test
