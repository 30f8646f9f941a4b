/*
 * Draws a one-bit picture inside a frame and lets two scroll bars choose the visible part. The
 * bars themselves hold the scroll position: setPicture and resizeEvent give them ranges that fit
 * the picture and the inner size, and paintEvent reads their values, so a changed value needs
 * nothing more than a repaint.
 */
#include "gui/picture_area.h"

#include <QPainter>
#include <QScrollBar>

namespace brenmoor {

PictureArea::PictureArea(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureArea::setScrollBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    horizontal_ = horizontal;
    vertical_ = vertical;
    for (QScrollBar* bar : {horizontal, vertical})
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
}

void PictureArea::setPicture(int width, int height, const QByteArray& bits)
{
    // Rounded up to whole bytes: 10 pixels take 2 bytes, so 5 such rows need at least 10 bytes,
    // and a shorter array clears the picture.
    const int rowBytes = (width + 7) / 8;
    if (width <= 0 || height <= 0 || bits.size() < qsizetype(rowBytes) * height) {
        clearPicture();
        return;
    }
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Copied row by row because QImage pads scan lines to 4 bytes while the incoming rows are
    // packed.
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), bits.constData() + qsizetype(y) * rowBytes, size_t(rowBytes));
    image_ = image;
    show();
    updateScrollBars();
    if (horizontal_)
        horizontal_->setValue(0);
    if (vertical_)
        vertical_->setValue(0);
    // A bar already at 0 emits nothing when set to 0, so the new picture asks for its own repaint.
    update();
}

void PictureArea::clearPicture()
{
    image_ = QImage();
    hide();
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateScrollBars();
}

void PictureArea::updateScrollBars()
{
    const QRect inner = contentsRect();
    if (horizontal_) {
        // A 300-pixel picture in 100 inner pixels gives 0 to 200; one that fits gives 0 to 0.
        horizontal_->setRange(0, qMax(0, image_.width() - inner.width()));
        horizontal_->setPageStep(qMax(1, inner.width()));
        horizontal_->setSingleStep(8);
    }
    if (vertical_) {
        vertical_->setRange(0, qMax(0, image_.height() - inner.height()));
        vertical_->setPageStep(qMax(1, inner.height()));
        vertical_->setSingleStep(8);
    }
}

void PictureArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.fillRect(inner, Qt::white);
    if (image_.isNull())
        return;
    painter.setClipRect(inner);
    const int dx = horizontal_ ? horizontal_->value() : 0;
    const int dy = vertical_ ? vertical_->value() : 0;
    painter.drawImage(inner.topLeft() - QPoint(dx, dy), image_);
}

} // namespace brenmoor
