#pragma once

// The main window's layout engine: every control keeps its initial rectangle and
// moves by a rule per edge when the client area grows or the divider moves. Pure
// arithmetic, so that it can be checked without widgets.

#include <vector>

namespace brenmoor {

// Windows-style rectangle: right and bottom are exclusive.
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Edges&, const Edges&) = default;
};

// Rule values: 0 stays, 1 follows the full growth, -1 follows half the vertical
// growth / the divider (left) / the divider or the right border (right, by group).
struct AnchorRule {
    int control = 0;
    int group = 0; // 1: tree side, whose right rule -1 follows the divider
    int top = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
};

// The main window's rows, in processing order.
const std::vector<AnchorRule>& MainWindowAnchorRules();

class AnchorLayout {
public:
    // rules and initial rectangles pair up by position; divider is the divider's
    // initial rectangle; width0/height0 the client size at initialisation.
    void initialise(std::vector<AnchorRule> rules, std::vector<Edges> initial, Edges divider, int width0,
                    int height0);
    bool initialised() const { return initialised_; }

    int dividerPosition() const { return dividerPosition_; } // thousandths of the client width
    void setDividerPosition(int position) { dividerPosition_ = position; }
    int width0() const { return width0_; }
    int height0() const { return height0_; }
    int dividerLeft0() const { return dividerLeft0_; }
    int dividerRight0() const { return dividerRight0_; }

    // Layout for a client of width by height: clamps the divider position, then
    // places every row. Returns the new rectangles in rule order (empty for a zero
    // width or height).
    std::vector<Edges> layout(int width, int height);
    // Layout with the divider's left edge at x exactly (the end of a divider drag).
    std::vector<Edges> layoutAtDivider(int x, int width, int height) const;
    // Keeps a dragged divider x between its initial place and the place where the
    // right pane would become narrower than at the initial size.
    int clampDragX(int x, int width) const;

    const std::vector<AnchorRule>& rules() const { return rules_; }

private:
    std::vector<AnchorRule> rules_;
    std::vector<Edges> initial_;
    int width0_ = 0, height0_ = 0;
    int dividerLeft0_ = 0, dividerRight0_ = 0;
    int dividerPosition_ = 0;
    bool initialised_ = false;
};

} // namespace brenmoor
