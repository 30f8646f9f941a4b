#pragma once

// The scrolling of the picture view without widgets: the two PictureScrollBar
// states (minimum, maximum, page, position, arrows) and the view's scroll position,
// moved by the bars, the keys and panning with the mouse. The GUI mirrors the bar
// states into its scroll bars and draws the picture from (scrollX, scrollY).

#include <optional>

namespace brenmoor {

// The scroll requests of a scroll bar (the Windows SB_ codes).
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

class PictureScrollBar {
public:
    static constexpr int kLineStep = 10;

    // Shows the bar with range 0 .. size - 1, the page, position 0; the arrows are
    // enabled only when size - 1 is greater than page (compared unsigned).
    void SetupRange(int size, int page);
    // Everything 0, arrows disabled.
    void ResetRange();
    // Moves the position by the request; the new position, or nullopt when the
    // picture fits into the view (maximum < page) and the request is ignored.
    std::optional<int> Scroll(ScrollCode code, int position);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int page() const { return page_; }
    int position() const { return position_; }
    bool arrowsEnabled() const { return arrowsEnabled_; }
    bool isShown() const { return shown_; }
    void hide() { shown_ = false; }

private:
    int minimum_ = 0;
    int maximum_ = 0;
    int page_ = 0;
    int position_ = 0;
    bool arrowsEnabled_ = false;
    bool shown_ = false;
};

class PictureScroll {
public:
    enum class Key { Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Other };

    // A picture of bitmapWidth x bitmapHeight shown in a view of viewWidth x
    // viewHeight: back to the top left corner, both bars set up.
    void SetPicture(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight);
    // No picture: hidden, bars reset and hidden.
    void ClearPicture();
    bool hasPicture() const { return hasPicture_; }

    void SetScrollX(int position);
    void SetScrollY(int position);
    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }

    // A scroll message of the horizontal or the vertical bar.
    void ScrollHorizontal(ScrollCode code, int position);
    void ScrollVertical(ScrollCode code, int position);

    // A key in the view; true for Insert, which asks for the external editor.
    bool KeyDown(Key key);

    // Panning: dragging the picture with the left button.
    void ButtonDown(int x, int y);
    void MouseMove(int x, int y);
    void ButtonUp();
    bool isPanning() const { return panning_; }

    const PictureScrollBar& horizontalBar() const { return horizontal_; }
    const PictureScrollBar& verticalBar() const { return vertical_; }
    int bitmapWidth() const { return bitmapWidth_; }
    int bitmapHeight() const { return bitmapHeight_; }
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }

private:
    static int Clamped(int scroll, int bitmapSize, int viewSize);

    PictureScrollBar horizontal_;
    PictureScrollBar vertical_;
    bool hasPicture_ = false;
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
