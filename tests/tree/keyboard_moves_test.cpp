/*
 * Moves branches of a tree one step at a time through StepBranch and checks the resulting outline,
 * selection, sibling orders, modified flag, beeps and messages. The tests build a tree, select a
 * branch by title and step it, then compare the tree written as text, where brackets hold
 * sub-notes. The step acts on the current selection, so selecting has to come first. A step that
 * has no place to go beeps, while one that would nest too deep shows a message.
 */
#include "tree/keyboard_moves.h"

#include "tree/tree_fixture.h"

namespace brenmoor::test {
namespace {

class KeyboardMovesTest : public TreeFixture {
protected:
    KeyboardMoves moves{ws};
    // StepBranch takes just a direction, so the branch to move is named by selecting it first. The
    // result tells whether the branch moved.
    bool step(const char* title, BranchStep how)
    {
        ws.document().visibleTree().selectItem(item(title));
        return moves.StepBranch(how);
    }
    std::string tree() const { return shape(ws.document().visibleTree()); }
};

TEST_F(KeyboardMovesTest, EachStepLandsWhereTheEquivalentDropLands)
{
    struct Case {
        const char* title;
        BranchStep step;
        const char* shape;
    };
    const Case cases[] = {
        {"C", BranchStep::Up, "A(A1 A2) C B D"},
        {"B", BranchStep::Up, "B A(A1 A2) C D"}, // the second sibling becomes the first
        {"A", BranchStep::Down, "B A(A1 A2) C D"},
        {"C", BranchStep::Down, "A(A1 A2) B D C"},
        {"A2", BranchStep::Outdent, "A(A1) A2 B C D"}, // right after its old parent
        {"A1", BranchStep::Outdent, "A(A2) A1 B C D"},
        {"B", BranchStep::Indent, "A(A1 A2 B) C D"}, // the last sub-note of the note above
        {"A2", BranchStep::Indent, "A(A1(A2)) B C D"},
    };
    for (const Case& c : cases) {
        ws.document().visibleTree().deleteAllItems();
        build({Outline("A", {"A1", "A2"}).expanded(), "B", "C", "D"});
        // Cleared after the build, so that a set flag below can come from the step alone.
        ws.document().SetModified(false);
        EXPECT_TRUE(step(c.title, c.step)) << c.title;
        EXPECT_EQ(tree(), c.shape) << c.title;
        // The moved branch stays selected, the orders are renumbered, the file is changed.
        ASSERT_NE(ws.document().visibleTree().selectedItem(), nullptr);
        EXPECT_EQ(ws.document().visibleTree().selectedItem()->text(), QByteArray(c.title));
        // The built top-level orders are 16, 32, 48 and so on. When B moves before A, its old 32
        // would stand first if the list were not renumbered.
        EXPECT_EQ(orders(ws.document().visibleTree(), nullptr).front(), 16) << c.title;
        EXPECT_TRUE(ws.document().isModified()) << c.title;
        EXPECT_EQ(ui.beeps, 0) << c.title;
    }
}

TEST_F(KeyboardMovesTest, AStepWithNowhereToGoBeepsAndChangesNothing)
{
    build({Outline("A", {"A1"}).expanded(), "B"});
    ws.document().SetModified(false);
    EXPECT_FALSE(step("A", BranchStep::Up));
    EXPECT_FALSE(step("B", BranchStep::Down));
    EXPECT_FALSE(step("B", BranchStep::Outdent));
    EXPECT_FALSE(step("A1", BranchStep::Indent));
    EXPECT_EQ(ui.beeps, 4);
    EXPECT_EQ(tree(), "A(A1) B");
    EXPECT_FALSE(ws.document().isModified());
}

TEST_F(KeyboardMovesTest, IndentKeepsTheTwentyLevelLimitOfADrop)
{
    // L0 > ... > L17 > {L18, X > X1}: X1 is on the 20th level. Indenting X below L18
    // would put X1 on the 21st.
    Outline level17("L17", {"L18", Outline("X", {"X1"})});
    Outline top = level17;
    // Wraps from the inside out: L16 is put around L17 first and L0 last, which makes L17 the 18th
    // level and X the 19th.
    for (int level = 16; level >= 0; --level) {
        const QByteArray title = "L" + QByteArray::number(level);
        top = Outline(title.constData(), {top});
    }
    build({top});
    ws.document().SetModified(false);
    EXPECT_FALSE(step("X", BranchStep::Indent));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(
        ui.shown[0].text,
        QStringLiteral("This branch cannot be moved there: notes can be nested at most 20 levels deep."));
    EXPECT_EQ(item("X")->parent(), item("L17"));
    EXPECT_FALSE(ws.document().isModified());
    // The sub-note alone fits.
    EXPECT_TRUE(step("X1", BranchStep::Outdent));
    // Below L17 the outdent gave L18, X, X1. Two steps up give X1, L18, X and one down gives L18,
    // X1, X, so the indent finds L18 just above.
    EXPECT_TRUE(step("X1", BranchStep::Up));
    EXPECT_TRUE(step("X1", BranchStep::Up));
    EXPECT_TRUE(step("X1", BranchStep::Down));
    EXPECT_TRUE(step("X1", BranchStep::Indent));
    EXPECT_EQ(item("X1")->parent(), item("L18"));
}

TEST_F(KeyboardMovesTest, ExpandedNotesOfTheMovedBranchStayOpen)
{
    build({"A", Outline("B", {Outline("B1", {"B11"}).expanded()}).expanded()});
    EXPECT_TRUE(step("B", BranchStep::Up));
    EXPECT_EQ(tree(), "B(B1(B11)) A");
    // Unlike DropBranch, which leaves a moved branch collapsed, the step keeps the open state of B
    // and of B1 inside it.
    EXPECT_TRUE(item("B")->isExpanded());
    EXPECT_TRUE(item("B1")->isExpanded());
}

TEST_F(KeyboardMovesTest, IndentUnderAPrivateNoteMakesTheBranchPrivateAndTakesItsCategory)
{
    build({Outline("P").priv().cat(2), Outline("N", {"N1"}).cat(1)});
    EXPECT_TRUE(step("N", BranchStep::Indent));
    EXPECT_EQ(tree(), "P(N(N1))");
    EXPECT_EQ(record("N").isPrivate, 1);
    EXPECT_EQ(record("N1").isPrivate, 1);
    EXPECT_EQ(record("N").category, 2);
    EXPECT_EQ(record("N1").category, 2);
}

} // namespace
} // namespace brenmoor::test
