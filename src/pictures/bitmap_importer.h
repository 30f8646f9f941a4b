#pragma once

// Turns a monochrome bitmap file into a packed picture of one of the allowed sizes:
// the bitmap is placed at the top left corner of a white canvas (no scaling; what
// lies beyond the canvas is cut off), palette index 0 becoming black.

#include "pictures/bmp_reader.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace brenmoor {

struct PictureInfo {
    bool present = false;
    QByteArray name; // the file name part of the loaded path, Windows-1252
    QByteArray data; // packed picture
    qint32 size = 0; // data.size()
    qint32 width = 0;
    qint32 height = 0;
};

class BitmapImporter {
public:
    // The reader's result; the importer's status becomes the reader's.
    int Load(const QString& path);
    // The same from an open device; path names the picture (only its file name is used).
    int Load(QIODevice& device, const QString& path);

    // 1 on success (status 15), 0 on failure with the status telling why.
    int Convert(int width, int height);

    // The last conversion's result, when it succeeded.
    const PictureInfo* GetPictureInfo() const { return info_.present ? &info_ : nullptr; }

    int status() const { return status_; }
    // The loaded bitmap's size (height positive for top-down bitmaps too).
    int bitmapWidth() const { return reader_.width(); }
    int bitmapHeight() const { return reader_.height(); }
    const BmpReader& reader() const { return reader_; }
    // The unpacked canvas of the last conversion (record polarity).
    const QByteArray& canvas() const { return canvas_; }

private:
    QString path_;
    BmpReader reader_;
    int status_ = kImportNothingToConvert;
    QByteArray canvas_;
    PictureInfo info_;
};

// The text after the last path separator ('\\', and '/' too), or the whole path.
QString FileNamePart(const QString& path);

} // namespace brenmoor
