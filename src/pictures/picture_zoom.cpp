/*
 * Holds the whole-number zoom factor and whether it follows the view; every change of the factor
 * passes through setFactor, which limits it and reports whether it really changed.
 */
#include "pictures/picture_zoom.h"

#include <QtGlobal>

#include <algorithm>

namespace brenmoor {

bool PictureZoom::setFactor(int factor)
{
    factor = std::clamp(factor, kMinFactor, kMaxFactor);
    if (factor == factor_)
        return false;
    factor_ = factor;
    return true;
}

bool PictureZoom::ZoomIn()
{
    fit_ = false;
    return setFactor(factor_ + 1);
}

bool PictureZoom::ZoomOut()
{
    fit_ = false;
    return setFactor(factor_ - 1);
}

bool PictureZoom::ActualSize()
{
    fit_ = false;
    return setFactor(1);
}

bool PictureZoom::Fit(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight)
{
    fit_ = true;
    return Refit(bitmapWidth, bitmapHeight, viewWidth, viewHeight);
}

bool PictureZoom::Refit(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight)
{
    if (!fit_)
        return false;
    return setFactor(FittingFactor(bitmapWidth, bitmapHeight, viewWidth, viewHeight));
}

int PictureZoom::FittingFactor(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight)
{
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return kMinFactor;
    // Counts down from 4, so the first factor that fits both ways is the largest: 300 x 100 in a
    // view of 1000 x 250 fails at 4 and 3 and stops at 2.
    int factor = kMaxFactor;
    while (factor > kMinFactor &&
           (qint64(bitmapWidth) * factor > viewWidth || qint64(bitmapHeight) * factor > viewHeight))
        --factor;
    return factor;
}

int PictureZoom::KeepCentre(int scroll, int viewSize, int oldFactor, int newFactor)
{
    if (oldFactor <= 0 || newFactor <= 0)
        return 0;
    // Scroll 100 in a view of 200, going from factor 1 to 2: (100 + 100) * 2 - 100 = 300. Only the
    // lower end is limited here.
    const qint64 centre = (qint64(scroll) + viewSize / 2) * newFactor / oldFactor;
    return int(std::max<qint64>(0, centre - viewSize / 2));
}

} // namespace brenmoor
