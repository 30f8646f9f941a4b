#pragma once

// The ResizeImageDialog's data and choices, without widgets: the texts it shows,
// the entries of its two combo boxes, which entries it preselects, and the size
// that OK or Cancel yields.

#include <QString>
#include <QStringList>

namespace brenmoor {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

class ResizeChoice {
public:
    ResizeChoice(const QString& path, int bitmapWidth, int bitmapHeight);

    QString fileNameText() const { return path_; } // edit 1083
    QString widthText() const;                     // edit 1084, "%1!d!"
    QString heightText() const;                    // edit 1085
    int bitmapWidth() const { return bitmapWidth_; }
    int bitmapHeight() const { return bitmapHeight_; }

    // The combo entries (1086, 1087): the allowed sizes as decimal texts.
    static QStringList widthEntries();
    static QStringList heightEntries();
    // The first allowed size not smaller than the bitmap's, or the last one.
    int initialWidthIndex() const;
    int initialHeightIndex() const;

    // OK: the sizes at the selected indices; an index out of range (nothing
    // selected) counts as entry 0.
    static PictureSize chosenSize(int widthIndex, int heightIndex);

private:
    QString path_;
    int bitmapWidth_;
    int bitmapHeight_;
};

} // namespace brenmoor
