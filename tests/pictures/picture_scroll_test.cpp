/*
 * Checks how PictureScroll turns keys, scroll bar codes and mouse drags into a scroll offset, and
 * how its two bars keep step with it. SetPicture comes first in each test that scrolls, since it
 * fixes the sizes a bar works from: the maximum is the picture size less one, the page is the view
 * size. The largest position is the picture size less the view size, or 0 if the picture fits, and
 * moves beyond either end stop there.
 */
#include "pictures/picture_scroll.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(PictureScroll, SmallPictureInAWideView)
{
    // 160 x 125 in a view of 187 x 64.
    PictureScroll view;
    view.SetPicture(160, 125, 187, 64);
    const PictureScrollBar& h = view.horizontalBar();
    const PictureScrollBar& v = view.verticalBar();
    EXPECT_TRUE(h.isShown());
    EXPECT_FALSE(h.arrowsEnabled()) << "159 is not greater than 187";
    EXPECT_EQ(h.maximum(), 159);
    EXPECT_EQ(h.page(), 187);
    // Arrows work only while the maximum is greater than the page: 124 against 64 here.
    EXPECT_TRUE(v.arrowsEnabled());
    EXPECT_EQ(v.minimum(), 0);
    EXPECT_EQ(v.maximum(), 124);
    EXPECT_EQ(v.page(), 64);

    view.ScrollHorizontal(ScrollCode::LineDown, 0);
    view.ScrollHorizontal(ScrollCode::Bottom, 0);
    EXPECT_EQ(h.position(), 0) << "a bar whose picture fits ignores scrolling";
    EXPECT_EQ(view.scrollX(), 0);

    view.KeyDown(PictureScroll::Key::PageDown);
    EXPECT_EQ(v.position(), 61) << "125 - 64, since 64 is beyond the largest position";
    EXPECT_EQ(view.scrollY(), 61);
    view.KeyDown(PictureScroll::Key::PageUp);
    EXPECT_EQ(v.position(), 0);
    EXPECT_EQ(view.scrollY(), 0);

    view.KeyDown(PictureScroll::Key::Down);
    EXPECT_EQ(view.scrollY(), 10);
    // A thumb code carries the position itself, so the offset goes from 10 to 3, not to 13.
    view.ScrollVertical(ScrollCode::ThumbTrack, 3);
    EXPECT_EQ(view.scrollY(), 3);
    // A line is 10 pixels, so 3 - 10 would be -7; the step stops at 0.
    view.KeyDown(PictureScroll::Key::Up);
    EXPECT_EQ(view.scrollY(), 0);

    view.ScrollVertical(ScrollCode::Bottom, 0);
    EXPECT_EQ(view.scrollY(), 61);
    view.ScrollVertical(ScrollCode::Top, 0);
    EXPECT_EQ(view.scrollY(), 0);
    view.ScrollVertical(ScrollCode::ThumbPosition, 500);
    EXPECT_EQ(view.scrollY(), 61);
    // The position passed with EndScroll is not a place to go to, so the 0 must leave the offset
    // at 61.
    view.ScrollVertical(ScrollCode::EndScroll, 0);
    EXPECT_EQ(view.scrollY(), 61);
}

TEST(PictureScroll, KeysMoveTheRightBar)
{
    PictureScroll view;
    view.SetPicture(800, 500, 300, 200);
    view.KeyDown(PictureScroll::Key::Right);
    EXPECT_EQ(view.scrollX(), 10);
    // End and Home page the horizontal bar instead of jumping to its ends: 10 + 300 = 310, short
    // of the limit 800 - 300 = 500, and Home takes the 300 off again.
    view.KeyDown(PictureScroll::Key::End);
    EXPECT_EQ(view.scrollX(), 310);
    view.KeyDown(PictureScroll::Key::Home);
    EXPECT_EQ(view.scrollX(), 10);
    view.KeyDown(PictureScroll::Key::Left);
    EXPECT_EQ(view.scrollX(), 0);
    EXPECT_EQ(view.scrollY(), 0);
    EXPECT_TRUE(view.KeyDown(PictureScroll::Key::Insert)) << "Insert edits like a double-click";
    EXPECT_FALSE(view.KeyDown(PictureScroll::Key::Other));

    // A new picture (or the window resized) returns to the top left corner.
    view.KeyDown(PictureScroll::Key::PageDown);
    EXPECT_EQ(view.scrollY(), 200);
    view.SetPicture(800, 500, 400, 250);
    EXPECT_EQ(view.scrollX(), 0);
    EXPECT_EQ(view.scrollY(), 0);
    EXPECT_EQ(view.verticalBar().position(), 0);
    EXPECT_EQ(view.verticalBar().page(), 250);
}

TEST(PictureScroll, PanningDragsThePictureAndTheThumbs)
{
    PictureScroll view;
    view.SetPicture(800, 500, 300, 200);
    view.MouseMove(10, 10);
    EXPECT_EQ(view.scrollX(), 0) << "no panning without the button";

    view.ButtonDown(100, 100);
    EXPECT_TRUE(view.isPanning());
    view.MouseMove(70, 100); // the picture dragged 30 pixels to the left
    EXPECT_EQ(view.scrollX(), 30);
    EXPECT_EQ(view.horizontalBar().position(), 30);
    view.MouseMove(-1000, 60); // far beyond the right edge
    EXPECT_EQ(view.scrollX(), 500);
    EXPECT_EQ(view.horizontalBar().position(), 500);
    EXPECT_EQ(view.scrollY(), 40);
    EXPECT_EQ(view.verticalBar().position(), 40);
    view.MouseMove(5000, 5000); // and back past the top left
    EXPECT_EQ(view.scrollX(), 0);
    EXPECT_EQ(view.scrollY(), 0);
    view.ButtonUp();
    EXPECT_FALSE(view.isPanning());
    // Were the drag still on, this move up and to the left would scroll away from 0.
    view.MouseMove(0, 0);
    EXPECT_EQ(view.scrollX(), 0);
}

TEST(PictureScroll, APictureExactlyAsWideAsTheViewNeverScrollsSideways)
{
    PictureScroll view;
    view.SetPicture(320, 500, 320, 100);
    // The width leaves 320 - 320 = 0 pixels to scroll, so bar codes, a drag and a direct
    // SetScrollX must all end at 0.
    view.ScrollHorizontal(ScrollCode::PageDown, 0);
    view.ScrollHorizontal(ScrollCode::ThumbPosition, 40);
    EXPECT_EQ(view.scrollX(), 0);
    view.ButtonDown(50, 50);
    view.MouseMove(10, 50);
    EXPECT_EQ(view.scrollX(), 0);
    view.SetScrollX(25);
    EXPECT_EQ(view.scrollX(), 0);

    view.ClearPicture();
    EXPECT_FALSE(view.hasPicture());
    EXPECT_FALSE(view.horizontalBar().isShown());
    EXPECT_EQ(view.verticalBar().maximum(), 0);
    EXPECT_FALSE(view.verticalBar().arrowsEnabled());
}

} // namespace
} // namespace brenmoor
