/*
 * Loads a monochrome bitmap through BmpReader and converts its rows into a packed picture. A Load
 * must succeed before Convert, which can then run repeatedly with different sizes because it
 * leaves the reader's rows alone. Both steps report through the one status_, so it describes the
 * latest call only.
 */
#include "pictures/bitmap_importer.h"

#include "pictures/picture_codec.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <new>

namespace brenmoor {

QString FileNamePart(const QString& path)
{
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind: "a/b\c.bmp" gives 3 and "c.bmp".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? path : path.mid(slash + 1);
}

int BitmapImporter::Load(const QString& path)
{
    path_ = path;
    const int result = reader_.Load(path);
    status_ = reader_.status();
    return result;
}

int BitmapImporter::Load(QIODevice& device, const QString& path)
{
    path_ = path;
    const int result = reader_.Load(device);
    status_ = reader_.status();
    return result;
}

int BitmapImporter::Convert(int width, int height)
{
    // Results are dropped before any check, so after a failed Convert GetPictureInfo() returns
    // null instead of the previous picture.
    info_ = PictureInfo{};
    canvas_ = QByteArray();
    if (!reader_.hasRows()) {
        status_ = kImportNothingToConvert;
        return 0;
    }
    if (!IsPictureWidth(width) || !IsPictureHeight(height)) {
        status_ = kImportInvalidSize;
        return 0;
    }
    const QByteArray name =
        path_.isEmpty() ? QByteArrayLiteral("Imported Image") : ToWindows1252(FileNamePart(path_));

    const int canvasRowBytes = width / 8;
    const int bitmapWidth = reader_.width();
    const int bitmapHeight = reader_.height();
    const int bitmapRowBytes = PictureRowBytes(bitmapWidth);
    const QByteArray& rows = reader_.rows();
    const int stride = reader_.rowBytes();

    QByteArray canvas;
    QByteArray packed;
    try {
        canvas = QByteArray(qsizetype(canvasRowBytes) * height, char(0));

        // A bitmap wider than the picture is cut at the right; a narrower one gets
        // the bits beyond its right edge set (white once inverted).
        int copyBytes = canvasRowBytes;
        quint8 mask = 0;
        // Bits that pad the bitmap's last byte are set here, as they hold no pixels. A width of 10
        // uses 2 bits of its second byte, so the mask is (1 << 6) - 1 = 0x3F. A bitmap cut at the
        // right keeps mask 0, because its last copied byte is all pixels.
        if (canvasRowBytes >= bitmapRowBytes) {
            copyBytes = bitmapRowBytes;
            if (bitmapWidth % 8 != 0)
                mask = quint8((1u << (8 - bitmapWidth % 8)) - 1);
        }
        const int rowCount = std::min(bitmapHeight, height);
        for (int i = 0; i < rowCount; ++i) {
            // Bottom-up files store the lowest row first: with 3 rows, canvas row 0 comes from
            // file row 2.
            const int fileRow = reader_.isTopDown() ? i : bitmapHeight - 1 - i;
            const char* source = rows.constData() + qsizetype(fileRow) * stride;
            char* dest = canvas.data() + qsizetype(i) * canvasRowBytes;
            for (int b = 0; b < copyBytes; ++b) {
                quint8 value = quint8(source[b]);
                if (b == copyBytes - 1)
                    value |= mask;
                dest[b] = char(~value);
            }
        }
        packed = PackPicture(canvas);
    } catch (const std::bad_alloc&) {
        status_ = kImportNoMemoryForBuffer;
        return 0;
    }

    // Members are set only after packing has succeeded, so running out of memory leaves no
    // half-filled result.
    canvas_ = std::move(canvas);
    info_.present = true;
    info_.name = name;
    info_.data = std::move(packed);
    info_.size = qint32(info_.data.size());
    info_.width = width;
    info_.height = height;
    status_ = kImportConverted;
    return 1;
}

} // namespace brenmoor
