/*
 * Checks the whole-number zoom of PictureZoom, which runs from 1 to 4. Steps, ActualSize and Fit
 * change the factor; Fit also turns on a fitting mode in which Refit follows the view size, until
 * a step such as ZoomOut ends it.
 */
#include "pictures/picture_zoom.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(PictureZoom, StepsBetweenOneAndFourTimes)
{
    PictureZoom zoom;
    EXPECT_EQ(zoom.factor(), 1);
    EXPECT_FALSE(zoom.ZoomOut());
    for (int expected : {2, 3, 4})
        EXPECT_TRUE(zoom.ZoomIn() && zoom.factor() == expected);
    EXPECT_FALSE(zoom.ZoomIn());
    EXPECT_EQ(zoom.factor(), 4);
    EXPECT_TRUE(zoom.ZoomOut());
    EXPECT_EQ(zoom.factor(), 3);
    EXPECT_TRUE(zoom.ActualSize());
    EXPECT_EQ(zoom.factor(), 1);
}

TEST(PictureZoom, FitTakesTheLargestWholeFactorThatShowsThePicture)
{
    struct Case {
        int width, height, viewWidth, viewHeight, factor;
    };
    // The smaller of the two whole quotients decides: 319 / 160 gives 1 although 600 / 125 gives
    // 4. 2000 / 160 = 12 is cut to 4, and an empty picture gets 1.
    const Case cases[] = {
        {160, 125, 320, 250, 2}, {160, 125, 319, 600, 1}, {160, 125, 2000, 2000, 4},
        {160, 125, 480, 376, 3}, {800, 500, 300, 200, 1}, {0, 0, 300, 200, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureZoom::FittingFactor(c.width, c.height, c.viewWidth, c.viewHeight), c.factor)
            << c.width << "x" << c.height << " in " << c.viewWidth << "x" << c.viewHeight;

    PictureZoom zoom;
    EXPECT_TRUE(zoom.Fit(160, 125, 330, 260));
    EXPECT_TRUE(zoom.fits());
    EXPECT_EQ(zoom.factor(), 2);
    // The fit follows a new view size until a step is chosen.
    EXPECT_TRUE(zoom.Refit(160, 125, 650, 510));
    EXPECT_EQ(zoom.factor(), 4);
    EXPECT_TRUE(zoom.ZoomOut());
    EXPECT_FALSE(zoom.fits());
    EXPECT_FALSE(zoom.Refit(160, 125, 100, 100));
    EXPECT_EQ(zoom.factor(), 3);
}

TEST(PictureZoom, TheMiddleOfTheViewStaysOnTheSamePicturePoint)
{
    // At 1x a 100-pixel view scrolled to 30 has picture point 80 in its middle.
    EXPECT_EQ(PictureZoom::KeepCentre(30, 100, 1, 2), 110); // 160 - 50
    EXPECT_EQ(PictureZoom::KeepCentre(110, 100, 2, 1), 30);
    // (0 + 50) / 2 - 50 = -25, which is raised to 0.
    EXPECT_EQ(PictureZoom::KeepCentre(0, 100, 2, 1), 0); // never before the start
}

} // namespace
} // namespace brenmoor
