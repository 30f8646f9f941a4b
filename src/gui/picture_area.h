#pragma once

// Control 1057: the picture of a picture note, drawn from the pane's unpacked bits
// (display polarity: bit 0 black), scrolled by the two scroll bars 1047 and 1048.

#include <QFrame>
#include <QImage>
#include <QPointer>

class QScrollBar;

namespace brenmoor {

class PictureArea : public QFrame {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);
    void setScrollBars(QScrollBar* horizontal, QScrollBar* vertical);

    // rows of ceil(width / 8) bytes; resets the scroll position to the top left.
    void setPicture(int width, int height, const QByteArray& bits);
    void clearPicture();
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    QImage image_;
    QPointer<QScrollBar> horizontal_;
    QPointer<QScrollBar> vertical_;
};

} // namespace brenmoor
