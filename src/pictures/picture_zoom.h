#pragma once

// The picture view's magnification: a picture is shown at 1, 2, 3 or 4 times, each
// pixel a square of that many screen pixels (never smoothed), or at the largest of
// these that lets the whole picture fit the view.

namespace brenmoor {

class PictureZoom {
public:
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 4;

    int factor() const { return factor_; }
    bool fits() const { return fit_; }

    // Each returns whether the factor changed. In and out leave the fit choice.
    bool ZoomIn();
    bool ZoomOut();
    bool ActualSize();
    // Fit: the factor follows the picture and the view from now on (Refit).
    bool Fit(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight);
    bool Refit(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight);

    // The largest factor at which the picture fits the view, at least 1.
    static int FittingFactor(int bitmapWidth, int bitmapHeight, int viewWidth, int viewHeight);
    // A scroll position along one axis kept on the same picture point when the factor
    // changes: the point at the middle of the view stays in the middle.
    static int KeepCentre(int scroll, int viewSize, int oldFactor, int newFactor);

private:
    bool setFactor(int factor);

    int factor_ = 1;
    bool fit_ = false;
};

} // namespace brenmoor
