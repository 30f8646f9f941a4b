/*
 * Computes where the main window's controls go for a given client size, from their initial
 * rectangles and a table of edge rules. After initialise() has stored that starting state,
 * layout() turns the divider's share of the width into a limited x and hands it to
 * layoutAtDivider(), which moves the edges.
 */
#include "gui/anchor_layout.h"

#include <algorithm>

namespace brenmoor {

const std::vector<AnchorRule>& MainWindowAnchorRules()
{
    static const std::vector<AnchorRule> rules = [] {
        std::vector<AnchorRule> list;
        const auto add = [&list](std::initializer_list<int> controls, int group, int top, int left, int right,
                                 int bottom) {
            for (int control : controls)
                list.push_back({control, group, top, left, right, bottom});
        };
        add({1097, 1051, 1053, 1052, 1054, 1061, 1055, 1056, 1058, 1093, 1004, 1005, 1044, 1008, 1014}, 0, 1,
            1, 0, 0);
        add({1070, 1136}, 0, 0, 1, 0, 0);
        add({1116}, 1, 0, -1, 0, 1);
        add({1120, 1049}, 0, 0, -1, 0, 0);
        add({1003}, 0, 0, -1, -1, 1);
        add({1050}, 0, 0, -1, 0, 0);
        add({1057}, 0, 0, -1, -1, 1);
        add({1048}, 0, 0, 1, 0, 1);
        add({1047}, 0, 1, -1, -1, 0);
        add({1095, 1118}, 1, 0, 0, 0, 0);
        add({1002}, 1, 0, 0, -1, 1);
        add({1096, 1009, 1122}, 1, 0, -1, 0, 0);
        return list;
    }();
    return rules;
}

void AnchorLayout::initialise(std::vector<AnchorRule> rules, std::vector<Edges> initial, Edges divider,
                              int width0, int height0)
{
    rules_ = std::move(rules);
    initial_ = std::move(initial);
    // Pads with empty rectangles or drops extras, so that initial_[i] exists for every rule.
    initial_.resize(rules_.size());
    width0_ = width0;
    height0_ = height0;
    dividerLeft0_ = divider.left;
    dividerRight0_ = divider.right;
    dividerPosition_ = width0 > 0 ? dividerLeft0_ * 1000 / width0 : 0;
    initialised_ = true;
}

std::vector<Edges> AnchorLayout::layout(int width, int height)
{
    if (width == 0 || height == 0)
        return {};
    // With width0_ 800, divider 200 to 205, width 1000 and position 900, x is 900 and leaves 100
    // where the right side started with 600. The position becomes (205 + 200) * 1000 / 1000 = 405,
    // and the check below then sets x to the exact limit, 400.
    if (initialised_) {
        const int x = width * dividerPosition_ / 1000;
        if (x < dividerLeft0_)
            dividerPosition_ = dividerLeft0_ * 1000 / width;
        else if (width - x < width0_ - dividerLeft0_)
            dividerPosition_ = (dividerRight0_ + width - width0_) * 1000 / width;
    }
    int x = width * dividerPosition_ / 1000;
    if (width - x < width0_ - dividerLeft0_)
        x = dividerLeft0_ + (width - width0_);
    return layoutAtDivider(x, width, height);
}

std::vector<Edges> AnchorLayout::layoutAtDivider(int x, int width, int height) const
{
    // The minimum window size keeps the client at least as large as at the start;
    // should a platform still hand us less, nothing shrinks below its initial place.
    const int dw = std::max(0, width - width0_);
    const int dh = std::max(0, height - height0_);
    const int halfH = dh / 2;
    const int offset = x - dividerLeft0_;

    std::vector<Edges> placed;
    placed.reserve(rules_.size());
    for (size_t i = 0; i < rules_.size(); ++i) {
        const AnchorRule& rule = rules_[i];
        const Edges& from = initial_[i];
        Edges to;
        to.top = from.top + (rule.top == 1 ? dh : rule.top == -1 ? halfH : 0);
        // The top has already moved, so a bottom rule adds height: top 1 with bottom 0 shifts a
        // control without stretching it.
        to.bottom = to.top + from.height() + (rule.bottom == 1 ? dh : rule.bottom == -1 ? halfH : 0);
        to.left = from.left + (rule.left == 1 ? dw : rule.left == -1 ? offset : 0);
        to.right = to.left + from.width();
        // The right edge starts from the moved left edge. With dw 200, offset 50 and both rules
        // -1, a group 0 control's right edge moves 50 + 150 = 200, keeping its distance to the
        // window's right border.
        if (rule.right == 1)
            to.right += dw;
        else if (rule.right == -1)
            to.right += rule.group == 1 ? offset : dw - offset;
        placed.push_back(to);
    }
    return placed;
}

int AnchorLayout::clampDragX(int x, int width) const
{
    if (x < dividerLeft0_)
        x = dividerLeft0_;
    // For width0_ 800, dividerLeft0_ 200 and width 1000, x is kept within 200 to 400.
    const int rightmost = dividerLeft0_ + width - width0_;
    if (x > rightmost)
        x = rightmost;
    return x;
}

} // namespace brenmoor
