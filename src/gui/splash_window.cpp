#include "gui/splash_window.h"

#include "gui/dialog_units.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace brenmoor {

QPixmap BannerPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(246, 242, 228));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A moor under an evening sky, with the program's name.
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(70, 96, 140));
    sky.setColorAt(0.6, QColor(222, 186, 130));
    painter.fillRect(QRect(0, 0, size.width(), size.height() * 2 / 3), sky);
    QPainterPath hills;
    hills.moveTo(0, size.height() * 0.62);
    hills.cubicTo(size.width() * 0.3, size.height() * 0.5, size.width() * 0.6, size.height() * 0.75,
                  size.width(), size.height() * 0.58);
    hills.lineTo(size.width(), size.height());
    hills.lineTo(0, size.height());
    hills.closeSubpath();
    painter.fillPath(hills, QColor(92, 74, 96));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), Qt::AlignCenter,
                     QStringLiteral("Brenmoor"));
    return pixmap;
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
    repaint();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect().adjusted(2, 2, -2, -2), BannerPixmap(size() - QSize(4, 4)));
    painter.setPen(QColor(40, 40, 40));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brenmoor
