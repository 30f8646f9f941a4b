/*
 * Paints the small note icons with QPainter, composing each from a shared sheet, one of two
 * fillings and an optional pen.
 */
#include "gui/note_images.h"

#include <QPainter>
#include <QPixmap>

namespace brenmoor {

namespace {

QPixmap drawImage(int image)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined pixels and the shapes leave some of them unpainted, so it
    // has to be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A sheet of paper with a folded corner.
    const QPolygon sheet({QPoint(2, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)});
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.drawLine(10, 1, 10, 4);
    painter.drawLine(10, 4, 13, 4);
    // The number holds two choices: 2 and up picks shapes over dots, and an odd number adds the
    // pen. So 3 gives shapes with the pen, 0 dots alone.
    const bool picture = image >= 2;
    if (picture) {
        // Coloured shapes.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 40, 40));
        painter.drawEllipse(QRect(4, 6, 4, 4));
        painter.setBrush(QColor(40, 120, 220));
        painter.drawRect(QRect(8, 9, 4, 4));
        painter.setBrush(QColor(40, 170, 60));
        painter.drawPolygon(QPolygon({QPoint(4, 13), QPoint(7, 10), QPoint(9, 13)}));
    } else {
        // Rows of dots.
        painter.setPen(QColor(90, 90, 90));
        for (int y = 5; y <= 12; y += 2)
            for (int x = 4; x <= 11; x += 2)
                painter.drawPoint(x, y);
    }
    if (image % 2 == 1) {
        // A pen across the sheet.
        painter.setPen(QPen(QColor(30, 30, 140), 2));
        painter.drawLine(6, 13, 14, 5);
        painter.setPen(QPen(QColor(230, 190, 60), 2));
        painter.drawLine(12, 7, 14, 5);
    }
    return pixmap;
}

} // namespace

QIcon NoteImage(int image)
{
    // Other numbers give a null icon, which keeps drawImage to 0 through 3.
    if (image < 0 || image > 3)
        return QIcon();
    return QIcon(drawImage(image));
}

} // namespace brenmoor
