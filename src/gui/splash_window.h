#pragma once

// Dialog 185: the framed window without title bar shown while the program starts.

#include <QWidget>

namespace brenmoor {

// The program's banner (bitmap 183) for a place of the given size: as drawn when it
// fits, scaled down to fit otherwise.
QPixmap BannerPixmap(const QSize& size);

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
    // Shows the window and paints it at once.
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brenmoor
