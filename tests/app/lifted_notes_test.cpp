// Notes shown under a visible ancestor while their private parent is hidden
// ("lifted") go back below that parent, in their place, whatever the user did
// meanwhile.

#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::NoteSpec;

constexpr quint8 kOpen = kFlagVisible | kFlagExpanded;

class LiftedNotes : public ::testing::Test {
protected:
    // V holds A and the private H, which holds the plain L and the private K.
    void SetUp() override
    {
        ASSERT_TRUE(fx.load({NoteSpec(0, kOpen, 0, "V"), NoteSpec(1, kFlagVisible, 0, "A"),
                             NoteSpec(1, kOpen, kAttrPrivate, "H"), NoteSpec(2, kFlagVisible, 0, "L"),
                             NoteSpec(2, kFlagVisible, kAttrPrivate, "K")}));
        showPrivate(false);
        ASSERT_EQ(outline(), "V+(A,L)");
    }
    void showPrivate(bool shown)
    {
        ws.display().privateHidden = !shown;
        ws.RefreshTree();
    }
    QByteArray outline() const { return test::Outline(ws.document().visibleTree()); }
    void select(const char* title)
    {
        ws.document().visibleTree().selectItem(fx.find(ws.document().visibleTree(), title));
    }

    test::WorkspaceFixture fx;
    Workspace& ws = fx.workspace;
};

TEST_F(LiftedNotes, KeepTheirPlaceWhenNotesAreAddedBesideThem)
{
    // The new note's place renumbers the notes shown beside it.
    select("A");
    ws.NewNote();
    showPrivate(true);
    EXPECT_TRUE(outline().contains("H+(L,K)")) << outline().toStdString();
}

TEST_F(LiftedNotes, GoBackBelowTheirParentWhenTheAncestorTurnsPrivate)
{
    select("V");
    ASSERT_TRUE(ws.ChoosePrivate(true));
    showPrivate(true);
    EXPECT_EQ(outline(), "V+(A,H+(L,K))");
}

} // namespace
} // namespace brenmoor
