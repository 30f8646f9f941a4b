/*
 * Shows a one-bit picture, magnified by a whole factor, and scrolls it by bars, keys and dragging.
 * Input of each kind is handed to scroll_, which owns the position; showBars then copies its bar
 * states to the widgets and update() repaints from the same position. The zoom factor comes from
 * zoom_, and scroll_ is given sizes already multiplied by it, so positions count screen pixels. A
 * new picture, a resize or a changed factor goes through setUpScrolling, which must run before a
 * position is set for the new sizes.
 */
#include "gui/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace brenmoor {

namespace {

// The scroll code of a bar action; false for actions that scroll nothing.
bool CodeFor(int action, ScrollCode& code)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = ScrollCode::LineUp;
        return true;
    case QAbstractSlider::SliderSingleStepAdd:
        code = ScrollCode::LineDown;
        return true;
    case QAbstractSlider::SliderPageStepSub:
        code = ScrollCode::PageUp;
        return true;
    case QAbstractSlider::SliderPageStepAdd:
        code = ScrollCode::PageDown;
        return true;
    case QAbstractSlider::SliderToMinimum:
        code = ScrollCode::Top;
        return true;
    case QAbstractSlider::SliderToMaximum:
        code = ScrollCode::Bottom;
        return true;
    case QAbstractSlider::SliderMove: // thumb drags and wheel turns
        code = ScrollCode::ThumbTrack;
        return true;
    default:
        return false;
    }
}

// Key::Other marks a key the view does not handle; keyPressEvent passes it to the base class.
PictureScroll::Key KeyFor(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return PictureScroll::Key::Up;
    case Qt::Key_Down:
        return PictureScroll::Key::Down;
    case Qt::Key_Left:
        return PictureScroll::Key::Left;
    case Qt::Key_Right:
        return PictureScroll::Key::Right;
    case Qt::Key_PageUp:
        return PictureScroll::Key::PageUp;
    case Qt::Key_PageDown:
        return PictureScroll::Key::PageDown;
    case Qt::Key_Home:
        return PictureScroll::Key::Home;
    case Qt::Key_End:
        return PictureScroll::Key::End;
    case Qt::Key_Insert:
        return PictureScroll::Key::Insert;
    default:
        return PictureScroll::Key::Other;
    }
}

// The widget's values are the positions a request can reach.
void ShowBarState(QScrollBar* bar, const PictureScrollBar& state)
{
    if (!bar)
        return;
    const bool scrollable = state.maximum() >= state.page();
    // Maximum 299 with page 100 gives a widget range of 0 to 200. A picture that fits gets 0 to 0.
    // The range has to be set before the value, because QScrollBar limits a value to the range it
    // has at that moment.
    bar->setRange(0, scrollable ? std::max(0, state.maximum() - state.page() + 1) : 0);
    bar->setPageStep(std::max(0, state.page()));
    // setValue does not emit actionTriggered, so writing the state back does not lead into
    // onBarAction again.
    bar->setValue(state.position());
    bar->setEnabled(state.arrowsEnabled());
}

} // namespace

PictureView::PictureView(QWidget* parent) : QFrame(parent)
{
    // A 2-pixel sunken edge; the picture starts inside it and the view's size is what
    // lies within, so every pixel of the picture can be scrolled into sight.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureView::setScrollBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    // Bars from an earlier call are cut off first; passing the same bar twice would otherwise run
    // onBarAction twice for one click.
    for (QScrollBar* old : {horizontal_.data(), vertical_.data()})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    horizontal_ = horizontal;
    vertical_ = vertical;
    for (QScrollBar* bar : {horizontal, vertical}) {
        if (!bar)
            continue;
        bar->setSingleStep(PictureScrollBar::kLineStep);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { onBarAction(bar, action); });
    }
    showBars(false);
}

// A size of zero or less, or an image that QImage cannot allocate, leaves the view visible but
// without a picture, whereas ClearPicture hides it. The notice is not changed here.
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
            // The clamp copes with rows that end early. For a width of 10 (2 bytes a row) and 5
            // bytes in all, the third row starts at offset 4 and has 1 byte available, and the
            // fourth starts at 6 and has none.
            const qsizetype available = std::clamp<qsizetype>(rows.size() - offset, 0, rowBytes);
            if (available > 0)
                std::memcpy(line, rows.constData() + offset, size_t(available));
            // Rows the caller did not supply come out white.
            std::memset(line + available, 0xFF, size_t(rowBytes - available));
        }
    }
    image_ = std::move(image);
    setUpScrolling();
    update();
}

void PictureView::setNotice(const QString& notice)
{
    // An unchanged notice returns early and causes no repaint.
    if (notice == notice_)
        return;
    notice_ = notice;
    setToolTip(notice_);
    update();
}

void PictureView::ClearPicture()
{
    image_ = QImage();
    setNotice(QString());
    scroll_.ClearPicture();
    showBars(true);
    hide();
}

void PictureView::setUpScrolling()
{
    if (hasPicture()) {
        const QRect inner = contentsRect();
        // Refit comes before the factor is read, since it is given the new picture and view size
        // and the sizes below must use the factor that holds afterwards. A picture 100 pixels wide
        // at factor 3 is passed to scroll_ as 300.
        zoom_.Refit(image_.width(), image_.height(), inner.width(), inner.height());
        const int factor = zoom_.factor();
        scroll_.SetPicture(image_.width() * factor, image_.height() * factor, inner.width(), inner.height());
    } else {
        scroll_.ClearPicture();
    }
    showBars(true);
}

void PictureView::showBars(bool setVisibility)
{
    ShowBarState(horizontal_, scroll_.horizontalBar());
    ShowBarState(vertical_, scroll_.verticalBar());
    if (!setVisibility)
        return;
    if (horizontal_)
        horizontal_->setVisible(scroll_.horizontalBar().isShown());
    if (vertical_)
        vertical_->setVisible(scroll_.verticalBar().isShown());
}

// The user's clicks, drags and wheel turns on a bar arrive here before the bar takes
// its new value; the position the picture rules allow is put in its place.
void PictureView::onBarAction(QScrollBar* bar, int action)
{
    ScrollCode code = ScrollCode::EndScroll;
    if (!CodeFor(action, code))
        return;
    if (bar == horizontal_)
        scroll_.ScrollHorizontal(code, bar->sliderPosition());
    else
        scroll_.ScrollVertical(code, bar->sliderPosition());
    // actionTriggered comes after the slider position has moved but before the value follows it.
    // Setting the value here replaces the bar's proposed position with the one scroll_ settled on.
    showBars(false);
    update();
}

// Expects zoom_ to hold the new factor already and oldFactor to be the one the current scroll
// position was measured in.
void PictureView::applyZoom(int oldFactor)
{
    if (!hasPicture())
        return;
    // Both positions are worked out before setUpScrolling, which goes back to the top left corner
    // and would lose the old ones.
    const int x = PictureZoom::KeepCentre(scrollX(), scroll_.viewWidth(), oldFactor, zoom_.factor());
    const int y = PictureZoom::KeepCentre(scrollY(), scroll_.viewHeight(), oldFactor, zoom_.factor());
    setUpScrolling();
    // Sent as thumb requests so that the bar rules limit the wanted position to the range of the
    // new size.
    scroll_.ScrollHorizontal(ScrollCode::ThumbPosition, x);
    scroll_.ScrollVertical(ScrollCode::ThumbPosition, y);
    showBars(false);
    update();
}

void PictureView::ZoomIn()
{
    // The old factor is read first because zoom_ changes in the next call; without it applyZoom
    // could not convert the position.
    const int old = zoom_.factor();
    if (zoom_.ZoomIn())
        applyZoom(old);
}

void PictureView::ZoomOut()
{
    const int old = zoom_.factor();
    if (zoom_.ZoomOut())
        applyZoom(old);
}

void PictureView::ZoomActualSize()
{
    const int old = zoom_.factor();
    if (zoom_.ActualSize())
        applyZoom(old);
}

void PictureView::ZoomFit()
{
    const int old = zoom_.factor();
    const QRect inner = contentsRect();
    if (zoom_.Fit(image_.width(), image_.height(), inner.width(), inner.height()))
        applyZoom(old);
}

void PictureView::SetScrollX(int position)
{
    scroll_.SetScrollX(position);
    update();
}

void PictureView::SetScrollY(int position)
{
    scroll_.SetScrollY(position);
    update();
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    // Stays empty without a picture, so the fill further down then covers the whole inner area.
    QRect drawn;
    if (!image_.isNull()) {
        // Each picture pixel a square of factor screen pixels: scaled without smoothing.
        const int factor = zoom_.factor();
        const QRect shown = QRect(0, 0, image_.width() * factor, image_.height() * factor);
        // Cutting the view's rectangle down to the magnified picture keeps a small picture from
        // being drawn past its own edge.
        const QRect source =
            QRect(scrollX(), scrollY(), scroll_.viewWidth(), scroll_.viewHeight()).intersected(shown);
        drawn = QRect(inner.topLeft(), source.size());
        if (factor == 1) {
            painter.drawImage(drawn.topLeft(), image_, source);
        } else {
            painter.save();
            // The scaled drawing works in whole picture pixels and can overshoot; this clip cuts
            // the partly visible squares at the edges. restore() brings back the clip for the
            // inner area.
            painter.setClipRect(drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            // Moves the origin to where picture pixel (0, 0) lies on screen, possibly outside the
            // view. It must precede scale, as the scroll position is in screen pixels.
            painter.translate(inner.left() - scrollX(), inner.top() - scrollY());
            painter.scale(factor, factor);
            // The 2 extra pixels cover the squares cut at both ends. At factor 3, scroll position
            // 11 and width 101, screen columns 11 to 111 touch picture pixels 3 to 37, which is 35
            // pixels, or 101 / 3 + 2. Any excess is trimmed by the intersection with the image.
            const QRect pixels(source.left() / factor, source.top() / factor, source.width() / factor + 2,
                               source.height() / factor + 2);
            const QRect part = pixels.intersected(image_.rect());
            painter.drawImage(part.topLeft(), image_, part);
            painter.restore();
        }
    }
    // Beyond the picture the window colour shows where the picture ends.
    for (const QRect& rest : QRegion(inner).subtracted(QRegion(drawn)))
        painter.fillRect(rest, palette().color(QPalette::Window));
    // Painted last so that it lies over the picture's top rows; it stays in place while the
    // picture scrolls. Text too long for the line ends in an ellipsis, and the tooltip holds the
    // full text.
    if (!notice_.isEmpty()) {
        const int margin = 3;
        QRect line = inner;
        line.setHeight(fontMetrics().height() + 2 * margin);
        painter.fillRect(line, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(line.adjusted(margin, 0, -margin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(notice_, Qt::ElideRight, line.width() - 2 * margin));
    }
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
    const PictureScroll::Key key = KeyFor(event->key());
    if (key == PictureScroll::Key::Other) {
        // F1 and the rest go on to the window.
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // A true result means that the key asks for the editor, so neither bars nor picture need
    // refreshing.
    if (scroll_.KeyDown(key)) {
        Q_EMIT editRequested();
        return;
    }
    showBars(false);
    update();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Accepted, so the view keeps the mouse until the button is released.
    const QPoint pos = event->position().toPoint();
    scroll_.ButtonDown(pos.x(), pos.y());
    event->accept();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a pan under way are left to the base class.
    if (!scroll_.isPanning()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    scroll_.MouseMove(pos.x(), pos.y());
    showBars(false);
    update();
    event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a pan does not end it.
    if (event->button() == Qt::LeftButton && scroll_.isPanning()) {
        scroll_.ButtonUp();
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
