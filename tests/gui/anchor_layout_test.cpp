#include "gui/anchor_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace brenmoor {
namespace {

// A small window: width0 400, height0 200, divider at 170..176 (left pane 0..170).
class AnchorLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<AnchorRule> rules = {
            {1, 0, 1, 1, 0, 0},   // moves right and down
            {2, 1, 0, -1, 0, 1},  // the divider
            {3, 0, 0, -1, -1, 1}, // the editor: follows the divider, keeps its right margin
            {4, 1, 0, 0, -1, 1},  // the tree: right edge with the divider
            {5, 0, 1, -1, -1, 0}, // a bar below the editor
            {6, 0, -1, 0, 0, -1}, // half the vertical growth
        };
        std::vector<Edges> initial = {
            {200, 120, 300, 190}, {170, 0, 176, 200},   {180, 20, 390, 100},
            {5, 20, 165, 195},    {180, 100, 390, 108}, {10, 10, 20, 20},
        };
        layout.initialise(rules, initial, Edges{170, 0, 176, 200}, 400, 200);
    }
    AnchorLayout layout;
};

TEST_F(AnchorLayoutTest, InitialSizeKeepsEveryRectangle)
{
    const auto placed = layout.layout(400, 200);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0], (Edges{200, 120, 300, 190}));
    EXPECT_EQ(placed[3], (Edges{5, 20, 165, 195}));
    EXPECT_EQ(layout.dividerPosition(), 425);
}

TEST_F(AnchorLayoutTest, GrowingMovesByRuleAndDividerKeepsItsShare)
{
    const auto placed = layout.layout(500, 260);
    // Divider share 425/1000 of 500 = 212: offset 42.
    EXPECT_EQ(placed[1], (Edges{212, 0, 218, 260}));
    EXPECT_EQ(placed[0], (Edges{300, 180, 400, 250}));
    // Editor: left follows the divider, right keeps 10 pixels to the border.
    EXPECT_EQ(placed[2], (Edges{222, 20, 490, 160}));
    // Tree: right edge follows the divider, bottom grows.
    EXPECT_EQ(placed[3], (Edges{5, 20, 207, 255}));
    EXPECT_EQ(placed[4], (Edges{222, 160, 490, 168}));
    EXPECT_EQ(placed[5], (Edges{10, 40, 20, 80}));
}

TEST_F(AnchorLayoutTest, DividerPositionIsClampedToBothEnds)
{
    layout.setDividerPosition(10); // far left
    layout.layout(500, 200);
    EXPECT_EQ(layout.dividerPosition(), 170 * 1000 / 500);

    layout.setDividerPosition(990); // right pane narrower than at the start
    const auto placed = layout.layout(500, 200);
    EXPECT_EQ(layout.dividerPosition(), (176 + 500 - 400) * 1000 / 500);
    // Placing still leaves the right pane its initial width.
    EXPECT_LE(placed[1].left, 170 + 100);
}

TEST_F(AnchorLayoutTest, DraggedDividerStopsAtItsLimits)
{
    EXPECT_EQ(layout.clampDragX(-5, 500), 170);
    EXPECT_EQ(layout.clampDragX(100, 500), 170);
    EXPECT_EQ(layout.clampDragX(230, 500), 230);
    EXPECT_EQ(layout.clampDragX(400, 500), 270);
    const auto placed = layout.layoutAtDivider(230, 500, 200);
    EXPECT_EQ(placed[1].left, 230);
    EXPECT_EQ(placed[3].right, 165 + 60);
    EXPECT_EQ(placed[2].right, 490);
}

TEST_F(AnchorLayoutTest, ZeroSizeLaysOutNothing)
{
    EXPECT_TRUE(layout.layout(0, 200).empty());
    EXPECT_TRUE(layout.layout(400, 0).empty());
}

TEST(MainWindowAnchorRules, RowsInProcessingOrder)
{
    const std::vector<int> order = {1097, 1051, 1053, 1052, 1054, 1061, 1055, 1056, 1058, 1093, 1004,
                                    1005, 1044, 1008, 1014, 1070, 1136, 1116, 1120, 1049, 1003, 1050,
                                    1057, 1048, 1047, 1095, 1118, 1002, 1096, 1009, 1122};
    const auto& rules = MainWindowAnchorRules();
    ASSERT_EQ(rules.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(rules[i].control, order[i]) << i;
    std::map<int, AnchorRule> byId;
    for (const auto& rule : rules)
        byId[rule.control] = rule;
    EXPECT_EQ(byId[1047].top, 1);
    EXPECT_EQ(byId[1047].right, -1);
    EXPECT_EQ(byId[1002].group, 1);
    EXPECT_EQ(byId[1002].right, -1);
    EXPECT_EQ(byId[1048].left, 1);
    EXPECT_EQ(byId[1048].bottom, 1);
}

} // namespace
} // namespace brenmoor
