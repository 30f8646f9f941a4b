#pragma once

// Control 1057, the picture area of the note pane, with its scroll bars 1047 (below)
// and 1048 (right). It shows a picture note's picture pixel for pixel and moves the
// visible part with the bars, the keys and by dragging with the left button; a
// double-click or Insert asks for the external editor. It never changes the picture.
// The scrolling rules are PictureScroll's; the two bars only mirror its bar states.

#include "pictures/picture_scroll.h"
#include "pictures/picture_zoom.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

class QScrollBar;

namespace brenmoor {

class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The bars the view drives and follows (either may be null). What the user does
    // on a bar goes through the picture scrolling rules, not the bar's own.
    void setScrollBars(QScrollBar* horizontal, QScrollBar* vertical);

    // rows: ceil(width / 8) bytes per row, top row first, display polarity (bit 0 is
    // black). The view keeps its own copy. Shows the view at the top left corner of the
    // picture and sets up both bars for the view's size.
    void SetPicture(int width, int height, const QByteArray& rows);
    // Releases the picture and hides the view and its bars.
    void ClearPicture();
    // A line shown across the top of the view (empty: none), e.g. that a damaged
    // record's picture is shown only in part.
    void setNotice(const QString& notice);
    const QString& notice() const { return notice_; }

    void SetScrollX(int position);
    void SetScrollY(int position);

    bool hasPicture() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    const PictureScroll& scroll() const { return scroll_; }
    int scrollX() const { return scroll_.scrollX(); }
    int scrollY() const { return scroll_.scrollY(); }

    // The magnification (PictureZoom): kept from picture to picture. The scroll
    // positions and bars count shown pixels, so scrolling and panning follow it.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void ZoomFit();
    int zoomFactor() const { return zoom_.factor(); }

Q_SIGNALS:
    // Double-click or Insert: edit the picture in the external editor.
    void editRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Scroll position to the top left corner, view size taken, bars set up.
    void setUpScrolling();
    void onBarAction(QScrollBar* bar, int action);
    // The bars' widgets show the bar states; visible only with a picture.
    void showBars(bool setVisibility);
    // After the factor changed from oldFactor: the same picture point in the middle.
    void applyZoom(int oldFactor);

    // Format_Mono, made once per picture and drawn directly: no screen-format copy, so
    // a picture costs one bit per pixel.
    QImage image_;
    QString notice_;
    PictureScroll scroll_;
    PictureZoom zoom_;
    QPointer<QScrollBar> horizontal_;
    QPointer<QScrollBar> vertical_;
};

} // namespace brenmoor
