#include "gui/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

namespace brenmoor {

PictureScrollBar::PictureScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setSingleStep(PictureScrollBarState::kLineStep);
    connect(this, &QAbstractSlider::actionTriggered, this, &PictureScrollBar::onActionTriggered);
    ResetRange();
}

void PictureScrollBar::SetupRange(int size, int page)
{
    state_.SetupRange(size, page);
    show();
    showState();
}

void PictureScrollBar::ResetRange()
{
    state_.ResetRange();
    showState();
}

void PictureScrollBar::Scroll(ScrollCode code, int position)
{
    const std::optional<int> result = state_.Scroll(code, position);
    showState();
    if (result)
        Q_EMIT scrolled(*result);
}

// The widget shows the state: its values are the positions a request can reach.
void PictureScrollBar::showState()
{
    setRange(0, state_.scrollable() ? std::max(0, state_.largestPosition()) : 0);
    setPageStep(std::max(0, state_.page()));
    setValue(state_.position());
    setEnabled(state_.arrowsEnabled());
}

// The user's clicks, drags and wheel turns on the bar arrive here before the bar
// takes its new value; Scroll puts the position the picture rules allow in its place.
void PictureScrollBar::onActionTriggered(int action)
{
    switch (action) {
    case SliderSingleStepSub:
        Scroll(ScrollCode::LineUp);
        break;
    case SliderSingleStepAdd:
        Scroll(ScrollCode::LineDown);
        break;
    case SliderPageStepSub:
        Scroll(ScrollCode::PageUp);
        break;
    case SliderPageStepAdd:
        Scroll(ScrollCode::PageDown);
        break;
    case SliderToMinimum:
        Scroll(ScrollCode::Top);
        break;
    case SliderToMaximum:
        Scroll(ScrollCode::Bottom);
        break;
    case SliderMove:
        Scroll(ScrollCode::ThumbTrack, sliderPosition());
        break;
    default:
        break;
    }
}

PictureView::PictureView(QWidget* parent) : QFrame(parent)
{
    // A 2-pixel sunken edge; the picture starts inside it and the view's size is what
    // lies within, so every pixel of the picture can be scrolled into sight.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureView::setScrollBars(PictureScrollBar* horizontal, PictureScrollBar* vertical)
{
    for (PictureScrollBar* old : {horizontal_.data(), vertical_.data()})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    horizontal_ = horizontal;
    vertical_ = vertical;
    if (horizontal)
        connect(horizontal, &PictureScrollBar::scrolled, this, &PictureView::SetScrollX);
    if (vertical)
        connect(vertical, &PictureScrollBar::scrolled, this, &PictureView::SetScrollY);
}

void PictureView::SetPicture(int width, int height, const QByteArray& rows)
{
    show();
    QImage image;
    if (width > 0 && height > 0)
        image = QImage(width, height, QImage::Format_Mono);
    if (!image.isNull()) {
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        const qsizetype rowBytes = (qsizetype(width) + 7) / 8;
        for (int y = 0; y < height; ++y) {
            uchar* line = image.scanLine(y);
            const qsizetype offset = qsizetype(y) * rowBytes;
            const qsizetype available = std::clamp<qsizetype>(rows.size() - offset, 0, rowBytes);
            if (available > 0)
                std::memcpy(line, rows.constData() + offset, size_t(available));
            // Rows the caller did not supply come out white.
            std::memset(line + available, 0xFF, size_t(rowBytes - available));
        }
    }
    image_ = std::move(image);
    pixmap_ = image_.isNull() ? QPixmap() : QPixmap::fromImage(image_);
    setUpScrolling();
    update();
}

void PictureView::ClearPicture()
{
    image_ = QImage();
    pixmap_ = QPixmap();
    viewport_.EndPan();
    hide();
}

void PictureView::setUpScrolling()
{
    const QRect inner = contentsRect();
    viewport_.Reset(image_.width(), image_.height(), inner.width(), inner.height());
    if (vertical_) {
        if (hasPicture())
            vertical_->SetupRange(viewport_.bitmapHeight(), viewport_.viewHeight());
        else
            vertical_->ResetRange();
    }
    if (horizontal_) {
        if (hasPicture())
            horizontal_->SetupRange(viewport_.bitmapWidth(), viewport_.viewWidth());
        else
            horizontal_->ResetRange();
    }
}

void PictureView::SetScrollX(int position)
{
    viewport_.SetScrollX(position);
    update();
}

void PictureView::SetScrollY(int position)
{
    viewport_.SetScrollY(position);
    update();
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    QRect drawn;
    if (!pixmap_.isNull()) {
        const QRect source = QRect(scrollX(), scrollY(), viewport_.viewWidth(), viewport_.viewHeight())
                                 .intersected(pixmap_.rect());
        drawn = QRect(inner.topLeft(), source.size());
        painter.drawPixmap(drawn.topLeft(), pixmap_, source);
    }
    // Beyond the picture the window colour shows where the picture ends.
    for (const QRect& rest : QRegion(inner).subtracted(QRegion(drawn)))
        painter.fillRect(rest, palette().color(QPalette::Window));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A new size starts again at the top left corner with bars for that size.
    if (hasPicture())
        setUpScrolling();
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    const auto scroll = [](PictureScrollBar* bar, ScrollCode code) {
        if (bar)
            bar->Scroll(code);
    };
    switch (event->key()) {
    case Qt::Key_Up:
        scroll(vertical_, ScrollCode::LineUp);
        break;
    case Qt::Key_Down:
        scroll(vertical_, ScrollCode::LineDown);
        break;
    case Qt::Key_Left:
        scroll(horizontal_, ScrollCode::LineUp);
        break;
    case Qt::Key_Right:
        scroll(horizontal_, ScrollCode::LineDown);
        break;
    case Qt::Key_PageUp:
        scroll(vertical_, ScrollCode::PageUp);
        break;
    case Qt::Key_PageDown:
        scroll(vertical_, ScrollCode::PageDown);
        break;
    case Qt::Key_Home:
        scroll(horizontal_, ScrollCode::PageUp);
        break;
    case Qt::Key_End:
        scroll(horizontal_, ScrollCode::PageDown);
        break;
    case Qt::Key_Insert:
        Q_EMIT editRequested();
        break;
    default:
        // F1 and the rest go on to the window.
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Accepted, so the view keeps the mouse until the button is released.
    const QPoint pos = event->position().toPoint();
    viewport_.BeginPan(pos.x(), pos.y());
    event->accept();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!viewport_.PanTo(pos.x(), pos.y())) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    update();
    // The thumbs follow the picture.
    if (horizontal_)
        horizontal_->Scroll(ScrollCode::ThumbPosition, viewport_.scrollX());
    if (vertical_)
        vertical_->Scroll(ScrollCode::ThumbPosition, viewport_.scrollY());
    event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && viewport_.panning()) {
        viewport_.EndPan();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double-click starts no pan.
    event->accept();
    Q_EMIT editRequested();
}

void PictureView::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

} // namespace brenmoor
