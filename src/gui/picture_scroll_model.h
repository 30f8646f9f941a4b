#pragma once

// The scrolling rules of the picture area without widgets: what a picture scroll bar
// keeps (minimum, maximum, page, position) and how it answers a scroll request, and
// the view's scroll position, which follows the bars and panning with the mouse.

#include <optional>

namespace brenmoor {

// Scroll requests as a scroll bar delivers them. "Up" is also "left" for the
// horizontal bar, "Down" also "right".
enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    EndScroll
};

class PictureScrollBarState {
public:
    static constexpr int kLineStep = 10;

    // Range 0 to size - 1 with the given page, position 0; the arrows work only when
    // there is more picture than page.
    void SetupRange(int size, int page);
    // Everything 0, arrows off (no picture).
    void ResetRange();

    // The position the request leads to, which is also stored; nothing when the
    // picture fits into the page (maximum < page), and the request is then ignored.
    std::optional<int> Scroll(ScrollCode code, int position);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int page() const { return page_; }
    int position() const { return position_; }
    bool arrowsEnabled() const { return arrowsEnabled_; }
    // The largest position a request can reach: the last page shows the picture's end.
    int largestPosition() const { return maximum_ - page_ + 1; }
    bool scrollable() const { return maximum_ >= page_; }

private:
    int minimum_ = 0;
    int maximum_ = 0;
    int page_ = 0;
    int position_ = 0;
    bool arrowsEnabled_ = false;
};

// The part of the picture that the view shows: its top left pixel in picture
// coordinates, kept inside the picture for the view's size.
class PictureViewport {
public:
    // A new picture (or a new view size): back to the top left corner.
    void Reset(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight);

    void SetScrollX(int position);
    void SetScrollY(int position);

    // Panning with the left button: a press starts it, each move shifts the picture
    // with the mouse (the visible part moves the other way), the release ends it.
    void BeginPan(int x, int y);
    // true when a pan is under way (the position was updated).
    bool PanTo(int x, int y);
    void EndPan() { panning_ = false; }

    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }
    int bitmapWidth() const { return bitmapWidth_; }
    int bitmapHeight() const { return bitmapHeight_; }
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }
    bool panning() const { return panning_; }

private:
    static int Clamp(int position, int bitmapSize, int viewSize);

    int scrollX_ = 0;
    int scrollY_ = 0;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    bool panning_ = false;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
};

} // namespace brenmoor
