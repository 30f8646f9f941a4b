/*
 * Keeps the view's scroll offset and two scroll-bar models in step. Bar messages and keys first
 * move a bar, and the position it returns, if any, becomes the view's offset; panning goes the
 * other way, changing the offset first and then sending it through the bars as a thumb position.
 * SetPicture has to run first, because it supplies the sizes against which both sides limit their
 * values.
 */
#include "pictures/picture_scroll.h"

#include <QtGlobal>

namespace brenmoor {

void PictureScrollBar::SetupRange(int size, int page)
{
    shown_ = true;
    minimum_ = 0;
    maximum_ = size - 1;
    page_ = page;
    position_ = 0;
    arrowsEnabled_ = quint32(size - 1) > quint32(page);
}

void PictureScrollBar::ResetRange()
{
    minimum_ = maximum_ = page_ = position_ = 0;
    arrowsEnabled_ = false;
}

std::optional<int> PictureScrollBar::Scroll(ScrollCode code, int position)
{
    // A picture no larger than the page has nothing to scroll: size 200 with page 200 gives
    // maximum 199, which is below 200.
    if (maximum_ < page_)
        return std::nullopt;
    int p = position_;
    switch (code) {
    case ScrollCode::LineUp:
        p -= kLineStep;
        break;
    case ScrollCode::LineDown:
        p += kLineStep;
        break;
    case ScrollCode::PageUp:
        p -= page_;
        break;
    case ScrollCode::PageDown:
        p += page_;
        break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        p = position;
        break;
    case ScrollCode::Top:
        p = 0;
        break;
    case ScrollCode::Bottom:
        p = maximum_ - page_ + 1;
        break;
    case ScrollCode::EndScroll:
        break;
    }
    if (p < minimum_)
        p = minimum_;
    // The furthest position is size - page, which equals maximum - page + 1: size 500 and page 200
    // give maximum 499, so anything above 299 becomes 300 and the picture's last pixel meets the
    // edge of the view.
    if (p > maximum_ - page_)
        p = maximum_ - page_ + 1;
    position_ = p;
    return p;
}

void PictureScroll::SetPicture(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight)
{
    hasPicture_ = true;
    scrollX_ = 0;
    scrollY_ = 0;
    bitmapWidth_ = bitmapWidth;
    bitmapHeight_ = bitmapHeight;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    vertical_.SetupRange(bitmapHeight, viewHeight);
    horizontal_.SetupRange(bitmapWidth, viewWidth);
}

void PictureScroll::ClearPicture()
{
    hasPicture_ = false;
    panning_ = false;
    horizontal_.ResetRange();
    vertical_.ResetRange();
    horizontal_.hide();
    vertical_.hide();
}

int PictureScroll::Clamped(int scroll, int bitmapSize, int viewSize)
{
    if (bitmapSize <= viewSize || scroll < 0)
        return 0;
    return scroll > bitmapSize - viewSize ? bitmapSize - viewSize : scroll;
}

// A direct call moves only the view's offset; ScrollHorizontal moves the bar's position along with
// it.
void PictureScroll::SetScrollX(int position)
{
    // The bars never pass a negative position; a direct caller gets 0 for one.
    scrollX_ = position < 0 ? 0 : position;
    if (bitmapWidth_ <= viewWidth_)
        scrollX_ = 0;
    else if (position > bitmapWidth_ - viewWidth_)
        scrollX_ = bitmapWidth_ - viewWidth_;
}

void PictureScroll::SetScrollY(int position)
{
    scrollY_ = position < 0 ? 0 : position;
    if (bitmapHeight_ <= viewHeight_)
        scrollY_ = 0;
    else if (position > bitmapHeight_ - viewHeight_)
        scrollY_ = bitmapHeight_ - viewHeight_;
}

void PictureScroll::ScrollHorizontal(ScrollCode code, int position)
{
    if (const std::optional<int> p = horizontal_.Scroll(code, position))
        SetScrollX(*p);
}

void PictureScroll::ScrollVertical(ScrollCode code, int position)
{
    if (const std::optional<int> p = vertical_.Scroll(code, position))
        SetScrollY(*p);
}

// Home and End page sideways rather than jump to the ends; Insert moves nothing and is the one key
// that returns true.
bool PictureScroll::KeyDown(Key key)
{
    switch (key) {
    case Key::Up:
        ScrollVertical(ScrollCode::LineUp, 0);
        break;
    case Key::Down:
        ScrollVertical(ScrollCode::LineDown, 0);
        break;
    case Key::Left:
        ScrollHorizontal(ScrollCode::LineUp, 0);
        break;
    case Key::Right:
        ScrollHorizontal(ScrollCode::LineDown, 0);
        break;
    case Key::PageUp:
        ScrollVertical(ScrollCode::PageUp, 0);
        break;
    case Key::PageDown:
        ScrollVertical(ScrollCode::PageDown, 0);
        break;
    case Key::Home:
        ScrollHorizontal(ScrollCode::PageUp, 0);
        break;
    case Key::End:
        ScrollHorizontal(ScrollCode::PageDown, 0);
        break;
    case Key::Insert:
        return true;
    case Key::Other:
        break;
    }
    return false;
}

void PictureScroll::ButtonDown(int x, int y)
{
    lastMouseX_ = x;
    lastMouseY_ = y;
    panning_ = true;
}

void PictureScroll::MouseMove(int x, int y)
{
    if (!panning_)
        return;
    // Last minus current makes the picture follow the pointer: moving from x 100 to 130 gives dx
    // -30, so an offset of 50 becomes 20.
    const int dx = lastMouseX_ - x;
    const int dy = lastMouseY_ - y;
    // Stored even when the offset is already at its limit, so dragging back moves the picture at
    // once.
    lastMouseX_ = x;
    lastMouseY_ = y;
    scrollX_ = Clamped(scrollX_ + dx, bitmapWidth_, viewWidth_);
    scrollY_ = Clamped(scrollY_ + dy, bitmapHeight_, viewHeight_);
    // The thumbs follow the picture.
    ScrollHorizontal(ScrollCode::ThumbPosition, scrollX_);
    ScrollVertical(ScrollCode::ThumbPosition, scrollY_);
}

void PictureScroll::ButtonUp()
{
    panning_ = false;
}

} // namespace brenmoor
