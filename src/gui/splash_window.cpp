/*
 * Draws the start-up window: a centred banner on the window colour inside a thin dark frame. The
 * constructor fixes size and position, and showNow forces the first painting.
 */
#include "gui/splash_window.h"

#include "gui/art.h"
#include "gui/dialog_units.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace brenmoor {

QPixmap BannerPixmap(const QSize& size)
{
    const QPixmap banner = art::Bitmap(art::kBanner);
    if (banner.isNull() || (banner.width() <= size.width() && banner.height() <= size.height()))
        return banner;
    // The aspect ratio is kept: a 400x200 banner in a 200x150 place becomes 200x100.
    return banner.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dialog185"));
    const DialogUnits units(font());
    setFixedSize(units.size(167, 142));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void SplashWindow::showNow()
{
    show();
    raise();
    // repaint() paints immediately, whereas update() would wait for an event loop that may not be
    // running yet.
    repaint();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect inside = rect().adjusted(2, 2, -2, -2);
    const QPixmap banner = BannerPixmap(inside.size());
    QRect place(QPoint(0, 0), banner.size());
    place.moveCenter(inside.center());
    painter.drawPixmap(place.topLeft(), banner);
    painter.setPen(QColor(40, 40, 40));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brenmoor
