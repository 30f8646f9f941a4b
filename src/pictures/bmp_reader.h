#pragma once

// Reads monochrome Windows (and OS/2) bitmap files: 12-, 40- and 64-byte headers,
// one plane, one bit per pixel, no compression, two colours. Anything else is
// refused with an ImportStatus.
//
// Rows are stored as in the file (bottom-up unless the height is negative, which
// marks a top-down bitmap); each row is rowBytes() bytes, padded to 4.

#include "pictures/import_status.h"

#include <QByteArray>
#include <QString>

#include <array>

class QIODevice;

namespace brenmoor {

struct BmpHeader {
    quint16 type = 0; // "BM" reads as 0x4D42
    quint32 fileSize = 0;
    quint16 reserved1 = 0;
    quint16 reserved2 = 0;
    quint32 dataOffset = 0;
    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0; // negative: rows stored top-down
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    qint32 horizontalResolution = 0;
    qint32 verticalResolution = 0;
    quint32 coloursUsed = 0;
    quint32 importantColours = 0;
};

class BmpReader {
public:
    static constexpr int kMaxPaletteEntries = 256;

    // 1 when the pixel rows were read, 0 otherwise; status() tells why.
    int Load(const QString& path);
    // The same from an open device, read from its current position.
    int Load(QIODevice& device);

    int status() const { return status_; }
    const BmpHeader& header() const { return header_; }
    // The bitmap's size in pixels; height() is positive for top-down bitmaps too.
    int width() const { return header_.width; }
    int height() const;
    bool isTopDown() const { return header_.height < 0; }
    int rowBytes() const { return rowBytes_; }
    // Blue in the low byte, then green, then red.
    const std::array<quint32, kMaxPaletteEntries>& palette() const { return palette_; }
    int paletteCount() const { return paletteCount_; }
    // The pixel rows as stored in the file; empty until a load succeeds.
    const QByteArray& rows() const { return rows_; }
    bool hasRows() const { return loaded_; }

private:
    // Drops what the last load read, so that a failing load never shows it.
    void forgetLastLoad();
    int fail(int status);

    int status_ = kImportFileNotFound;
    BmpHeader header_;
    std::array<quint32, kMaxPaletteEntries> palette_{};
    int paletteCount_ = 0;
    int rowBytes_ = 0;
    QByteArray rows_;
    bool loaded_ = false;
};

} // namespace brenmoor
