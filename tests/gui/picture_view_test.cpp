/*
 * Checks a scrolling picture widget from the outside: Rows builds one-bit picture data, the
 * fixture puts the view and two scroll bars in a shown window, and the tests send keys, drags and
 * bar actions. The outcome is read back in three places that have to agree: the view's scroll
 * offset, the value of the bar widget and the pixel colours in a grab of the view. Most expected
 * offsets rest on one sum, picture size minus view size, which is the furthest the picture can
 * scroll.
 */
#include "gui/picture_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace brenmoor {
namespace {

// --- The widgets ---

// Rows of a width x height picture in display polarity: white, with the pixels for
// which black(x, y) holds black.
QByteArray Rows(int width, int height, const std::function<bool(int, int)>& black)
{
    // Rows are padded to whole bytes: 187 pixels take (187 + 7) / 8 = 24 bytes, and the 5 spare
    // bits at the end stay 1 because the array starts out all white.
    const int rowBytes = (width + 7) / 8;
    QByteArray rows(rowBytes * height, char(0xFF));
    // The leftmost pixel is the high bit of its byte. In a 320-wide picture a black (30, 20) falls
    // in byte 20 * 40 + 3 = 803, where the mask 0x80 >> 6 turns 0xFF into 0xFD.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black(x, y))
                rows[y * rowBytes + x / 8] = char(quint8(rows[y * rowBytes + x / 8]) & ~(0x80 >> (x % 8)));
    return rows;
}

// The view in a window, its drawable area 187 x 64 inside the 2-pixel edge.
class PictureViewTest : public ::testing::Test {
protected:
    static constexpr int kViewWidth = 187;
    static constexpr int kViewHeight = 64;

    void SetUp() override
    {
        // The window owns the view and both bars as its children, so the raw pointers set below
        // are valid only as long as it lives.
        window = std::make_unique<QWidget>();
        window->resize(400, 200);
        view = new PictureView(window.get());
        horizontal = new QScrollBar(Qt::Horizontal, window.get());
        vertical = new QScrollBar(Qt::Vertical, window.get());
        view->setScrollBars(horizontal, vertical);
        view->setGeometry(10, 10, kViewWidth + 4, kViewHeight + 4);
        window->show();
    }

    // The colour shown at a point of the drawable area.
    QColor shownAt(int x, int y)
    {
        // grab() includes the edge, so the point is shifted by the corner of the contents
        // rectangle: (0, 0) here is (2, 2) in the image.
        return view->grab().toImage().pixelColor(view->contentsRect().topLeft() + QPoint(x, y));
    }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    }

    std::unique_ptr<QWidget> window;
    PictureView* view = nullptr;
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;
};

TEST_F(PictureViewTest, SetPictureSetsUpBothBarsForTheViewSize)
{
    view->SetPicture(160, 125, Rows(160, 125, [](int, int) { return false; }));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->scroll().viewWidth(), kViewWidth);
    EXPECT_EQ(view->scroll().viewHeight(), kViewHeight);

    EXPECT_FALSE(horizontal->isEnabled()) << "159 is not greater than 187";
    EXPECT_EQ(view->scroll().horizontalBar().maximum(), 159);
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(view->scroll().verticalBar().maximum(), 124);
    EXPECT_EQ(view->scroll().verticalBar().page(), 64);
    // The bar widget moves over the positions the rules can reach.
    EXPECT_EQ(vertical->minimum(), 0);
    // The picture rules count to the last row, 124, while the widget stops at the furthest offset:
    // 125 - 64 = 61, or 124 - 64 + 1, the page being part of the range.
    EXPECT_EQ(vertical->maximum(), 61);
    EXPECT_EQ(vertical->pageStep(), 64);
}

TEST_F(PictureViewTest, KeysScrollByLineAndPage)
{
    view->SetPicture(160, 125, Rows(160, 125, [](int, int) { return false; }));
    view->setFocus();
    struct Press {
        Qt::Key key;
        int scrollY;
    };
    // A press starts from where the last one ended: 0 + 10, then 10 + 64 cut to 61, then 61 - 64
    // cut to 0, then 61 again, then 61 - 10.
    for (const Press& press : {Press{Qt::Key_Down, 10}, Press{Qt::Key_PageDown, 61}, Press{Qt::Key_PageUp, 0},
                               Press{Qt::Key_PageDown, 61}, Press{Qt::Key_Up, 51}}) {
        QTest::keyClick(view, press.key);
        EXPECT_EQ(view->scrollY(), press.scrollY) << press.key;
        EXPECT_EQ(vertical->value(), press.scrollY);
    }
    // The picture fits sideways: Right, End and Home do nothing.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_Home, Qt::Key_Left}) {
        QTest::keyClick(view, key);
        EXPECT_EQ(view->scrollX(), 0);
    }

    // Sideways on a wide picture: Home and End page left and right.
    view->SetPicture(480, 125, Rows(480, 125, [](int, int) { return false; }));
    // The offsets run 10, 197, 293, 106, 96: the second End would reach 384 but stops at 480 - 187
    // = 293, and Home goes back one page from there rather than to the start.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->scrollX(), 10);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->scrollX(), 10 + kViewWidth);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->scrollX(), 480 - kViewWidth);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->scrollX(), 480 - 2 * kViewWidth);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->scrollX(), 480 - 2 * kViewWidth - 10);
    EXPECT_EQ(horizontal->value(), view->scrollX());
}

TEST_F(PictureViewTest, UsingTheBarsFollowsThePictureRules)
{
    view->SetPicture(160, 125, Rows(160, 125, [](int, int) { return false; }));
    // The actions go to the bar widget and not to the view, so the two values can agree only if
    // the view follows the bar.
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(vertical->value(), 61);
    EXPECT_EQ(view->scrollY(), 61);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->scrollY(), 51);
    vertical->setSliderPosition(20); // dragging the thumb
    EXPECT_EQ(view->scrollY(), 20);
    EXPECT_EQ(vertical->value(), 20);
    vertical->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view->scrollY(), 61);
}

TEST_F(PictureViewTest, DraggingMovesThePictureAndTheThumbs)
{
    view->SetPicture(320, 250, Rows(320, 250, [](int x, int y) { return x == 30 && y == 20; }));
    EXPECT_EQ(shownAt(30, 20), QColor(Qt::black));

    drag({100, 40}, {70, 40}); // 30 pixels to the left
    EXPECT_EQ(view->scrollX(), 30);
    EXPECT_EQ(horizontal->value(), 30);
    EXPECT_EQ(view->scrollY(), 0);
    EXPECT_EQ(shownAt(0, 20), QColor(Qt::black)) << "the visible part moved 30 pixels to the right";
    EXPECT_EQ(shownAt(30, 20), QColor(Qt::white));

    drag({100, 40}, {100, 20}); // up: the visible part moves down
    EXPECT_EQ(view->scrollY(), 20);
    EXPECT_EQ(vertical->value(), 20);
    EXPECT_EQ(shownAt(0, 0), QColor(Qt::black));

    // Both drags ask for 180 pixels. From offset 30 the first already passes 320 - 187 = 133 and
    // is cut there; the second starts at the limit and has to leave it alone.
    drag({180, 40}, {0, 40});
    drag({180, 40}, {0, 40});
    EXPECT_EQ(view->scrollX(), 320 - kViewWidth) << "never beyond the right edge";
    EXPECT_EQ(horizontal->value(), 320 - kViewWidth);

    // Moving without the button held pans nothing.
    QTest::mouseMove(view, {10, 10});
    QTest::mouseMove(view, {150, 60});
    EXPECT_EQ(view->scrollX(), 320 - kViewWidth);
    EXPECT_FALSE(view->scroll().isPanning());
}

TEST_F(PictureViewTest, APictureAsWideAsTheViewDoesNotPanSideways)
{
    // The edge case between fitting and scrolling: the furthest offset is 187 - 187 = 0, so
    // neither a drag of 130 pixels nor a page step on the bar may move anything.
    view->SetPicture(kViewWidth, 125, Rows(kViewWidth, 125, [](int, int) { return false; }));
    drag({150, 40}, {20, 40});
    EXPECT_EQ(view->scrollX(), 0);
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->scrollX(), 0);
}

TEST_F(PictureViewTest, DoubleClickAndInsertAskForTheEditor)
{
    view->SetPicture(160, 125, Rows(160, 125, [](int, int) { return false; }));
    QSignalSpy edits(view, &PictureView::editRequested);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, {20, 20});
    EXPECT_EQ(edits.count(), 1);
    EXPECT_FALSE(view->scroll().isPanning()) << "the double-click starts no pan";
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(edits.count(), 2);
}

TEST_F(PictureViewTest, PaintingShowsTheRowsInDisplayPolarity)
{
    // Bit 0 is black: the top left pixel black, the rest white; beyond the picture the
    // window colour.
    QByteArray rows(20 * 10, char(0xFF));
    rows[0] = char(0x7F);
    view->SetPicture(160, 10, rows);
    EXPECT_EQ(shownAt(0, 0), QColor(Qt::black));
    EXPECT_EQ(shownAt(1, 0), QColor(Qt::white));
    EXPECT_EQ(shownAt(159, 9), QColor(Qt::white));
    EXPECT_EQ(shownAt(170, 5), view->palette().color(QPalette::Window));
    EXPECT_EQ(shownAt(5, 30), view->palette().color(QPalette::Window));
    // Rows the caller left out are white, not garbage.
    view->SetPicture(160, 10, rows.left(20));
    // Only the 20 bytes of row 0 were passed, so its black pixel is still there, while row 5 has
    // no data behind it.
    EXPECT_EQ(shownAt(0, 0), QColor(Qt::black));
    EXPECT_EQ(shownAt(0, 5), QColor(Qt::white));
}

TEST_F(PictureViewTest, ResizingReturnsToTheTopLeftCorner)
{
    view->SetPicture(320, 250, Rows(320, 250, [](int, int) { return false; }));
    drag({100, 40}, {50, 10});
    // If the drag had moved nothing, the zeros after the resize would prove nothing.
    ASSERT_NE(view->scrollX(), 0);
    view->resize(300 + 4, 100 + 4);
    EXPECT_EQ(view->scrollX(), 0);
    EXPECT_EQ(view->scrollY(), 0);
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(view->scroll().horizontalBar().page(), 300);
    EXPECT_EQ(view->scroll().verticalBar().page(), 100);
    EXPECT_EQ(horizontal->maximum(), 20);
}

TEST_F(PictureViewTest, ClearPictureHidesTheView)
{
    view->SetPicture(160, 125, Rows(160, 125, [](int, int) { return false; }));
    view->ClearPicture();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->hasPicture());
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FALSE(vertical->isVisible());
    // A later picture shows the view again.
    view->SetPicture(320, 250, Rows(320, 250, [](int, int) { return false; }));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(view->image().size(), QSize(320, 250));
    // A picture without pixels shows nothing to scroll.
    view->SetPicture(0, 0, QByteArray());
    // Zero size counts as no picture, and the maximum is held at 0 where size minus one would give
    // -1.
    EXPECT_FALSE(view->hasPicture());
    EXPECT_FALSE(vertical->isEnabled());
    EXPECT_EQ(view->scroll().verticalBar().maximum(), 0);
}

} // namespace
} // namespace brenmoor
