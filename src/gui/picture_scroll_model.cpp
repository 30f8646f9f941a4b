/*
 * Computes scroll positions as plain numbers, with no drawing. PictureScrollBarState turns a
 * scroll request into a limited position, while PictureViewport keeps the top left pixel of the
 * visible part. The two share no state, so a caller has to hand the position that Scroll returns
 * to SetScrollX or SetScrollY.
 */
#include "gui/picture_scroll_model.h"

namespace brenmoor {

void PictureScrollBarState::SetupRange(int size, int page)
{
    minimum_ = 0;
    // The maximum is the last pixel, not the last position: size 300 with page 100 gives maximum
    // 299 and largestPosition 200.
    maximum_ = size - 1;
    page_ = page;
    position_ = 0;
    // Compared unsigned, as the scroll bar control itself does.
    arrowsEnabled_ = unsigned(size - 1) > unsigned(page);
}

void PictureScrollBarState::ResetRange()
{
    minimum_ = maximum_ = page_ = position_ = 0;
    arrowsEnabled_ = false;
}

std::optional<int> PictureScrollBarState::Scroll(ScrollCode code, int position)
{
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
        p = largestPosition();
        break;
    // Moves nothing, but still returns the current position.
    case ScrollCode::EndScroll:
        break;
    }
    if (p < minimum_)
        p = minimum_;
    if (p > maximum_ - page_)
        p = largestPosition();
    position_ = p;
    return p;
}

void PictureViewport::Reset(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight)
{
    scrollX_ = scrollY_ = 0;
    bitmapWidth_ = bitmapWidth;
    bitmapHeight_ = bitmapHeight;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
}

int PictureViewport::Clamp(int position, int bitmapSize, int viewSize)
{
    if (bitmapSize <= viewSize || position < 0)
        return 0;
    // With a 300-pixel picture and a 100-pixel view, 250 becomes 200.
    return position > bitmapSize - viewSize ? bitmapSize - viewSize : position;
}

void PictureViewport::SetScrollX(int position)
{
    scrollX_ = Clamp(position, bitmapWidth_, viewWidth_);
}

void PictureViewport::SetScrollY(int position)
{
    scrollY_ = Clamp(position, bitmapHeight_, viewHeight_);
}

void PictureViewport::BeginPan(int x, int y)
{
    lastMouseX_ = x;
    lastMouseY_ = y;
    panning_ = true;
}

bool PictureViewport::PanTo(int x, int y)
{
    if (!panning_)
        return false;
    // Old minus new: a mouse going from 50 to 40 raises the scroll position by 10.
    const int dx = lastMouseX_ - x;
    const int dy = lastMouseY_ - y;
    // Stored even when the clamp stops the picture, so turning back at an edge moves it at once.
    lastMouseX_ = x;
    lastMouseY_ = y;
    scrollX_ = Clamp(scrollX_ + dx, bitmapWidth_, viewWidth_);
    scrollY_ = Clamp(scrollY_ + dy, bitmapHeight_, viewHeight_);
    return true;
}

} // namespace brenmoor
