#pragma once

// Control 1057, the picture area of the note pane, with its scroll bars 1047 (below)
// and 1048 (right). It shows a picture note's picture pixel for pixel and moves the
// visible part with the bars, the keys and by dragging with the left button; a
// double-click or Insert asks for the external editor. It never changes the picture.

#include "gui/picture_scroll_model.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>

namespace brenmoor {

// A scroll bar of the picture area. Every scroll request, from the user or from the
// view, goes through the picture scrolling rules; the result is sent on as scrolled().
class PictureScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit PictureScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetupRange(int size, int page);
    void ResetRange();
    void Scroll(ScrollCode code, int position = 0);

    const PictureScrollBarState& state() const { return state_; }

Q_SIGNALS:
    void scrolled(int position);

private:
    void onActionTriggered(int action);
    void showState();
    PictureScrollBarState state_;
};

class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The bars the view drives and follows (both may be null: no scrolling by them).
    void setScrollBars(PictureScrollBar* horizontal, PictureScrollBar* vertical);
    PictureScrollBar* horizontalBar() const { return horizontal_; }
    PictureScrollBar* verticalBar() const { return vertical_; }

    // rows: ceil(width / 8) bytes per row, top row first, display polarity (bit 0 is
    // black). The view keeps its own copy. Shows the view at the top left corner of the
    // picture and sets up both bars for the view's size.
    void SetPicture(int width, int height, const QByteArray& rows);
    // Releases the picture and hides the view.
    void ClearPicture();

    void SetScrollX(int position);
    void SetScrollY(int position);

    bool hasPicture() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    const PictureViewport& viewport() const { return viewport_; }
    int scrollX() const { return viewport_.scrollX(); }
    int scrollY() const { return viewport_.scrollY(); }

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

    QImage image_;   // Format_Mono, made once per picture
    QPixmap pixmap_; // the same in the screen's format, so painting only copies
    PictureViewport viewport_;
    QPointer<PictureScrollBar> horizontal_;
    QPointer<PictureScrollBar> vertical_;
};

} // namespace brenmoor
