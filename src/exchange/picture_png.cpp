/*
 * Converts packed one-bit pictures to PNG files in memory and back, using libpng's simplified API.
 * Encoding unpacks the rows, spreads the bits to one palette index per byte and lets libpng write
 * them. Decoding checks the size from the header, reads the pixels as 8-bit grey, reduces them to
 * one bit and packs the rows. The two directions use opposite polarities: a set bit is white when
 * encoding and black when decoding.
 */
#include "exchange/picture_png.h"

#include "pictures/picture_codec.h"

#include <QString>

#include <png.h>

#include <cstring>

namespace brenmoor {

namespace {

// Frees libpng's state however the function leaves.
struct PngImage {
    png_image image;
    PngImage()
    {
        // The simplified API expects a zeroed structure with the version set before its first
        // call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

} // namespace

QByteArray EncodePicturePng(const QByteArray& packed, int width, int height)
{
    // Display polarity: a set bit is white, as palette index 1 is.
    const QByteArray rows = UnpackPicture(packed, width, height, true);
    if (rows.isEmpty())
        return {};
    const int rowBytes = PictureRowBytes(width);
    QByteArray pixels(qsizetype(width) * height, '\0');
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint8*>(rows.constData()) + qsizetype(y) * rowBytes;
        char* out = pixels.data() + qsizetype(y) * width;
        // The leftmost pixel is the highest bit: x = 10 reads row[1] shifted right by 5.
        for (int x = 0; x < width; ++x)
            out[x] = char((row[x / 8] >> (7 - x % 8)) & 1);
    }

    PngImage png;
    png.image.width = png_uint_32(width);
    png.image.height = png_uint_32(height);
    // A palette of two grey entries: libpng writes it as a 1-bit palette image.
    png.image.format = PNG_FORMAT_FLAG_COLORMAP;
    png.image.colormap_entries = 2;
    const png_byte colormap[2] = {0, 255};
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed; the second call writes the file.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, pixels.constData(), width, colormap) ||
        size == 0)
        return {};
    QByteArray file(qsizetype(size), '\0');
    if (!png_image_write_to_memory(&png.image, file.data(), &size, 0, pixels.constData(), width, colormap))
        return {};
    // The second call sets size to the bytes written, which may be fewer than were reserved.
    file.truncate(qsizetype(size));
    return file;
}

bool DecodePicturePng(const QByteArray& bytes, PngPicture* picture, QString* error)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.constData(), size_t(bytes.size()))) {
        *error = QStringLiteral("not a PNG file (%1)").arg(QString::fromLatin1(png.image.message));
        return false;
    }
    const int width = int(png.image.width);
    const int height = int(png.image.height);
    // Checked before the pixels are decoded: a hostile header cannot claim a huge image.
    if (!IsPictureWidth(width) || !IsPictureHeight(height)) {
        *error = QStringLiteral("a picture of %1 x %2 pixels; pictures are 160, 320, 480, 640 or 800 "
                                "pixels wide and 125, 250, 375 or 500 high")
                     .arg(width)
                     .arg(height);
        return false;
    }
    png.image.format = PNG_FORMAT_GRAY;
    // One byte per pixel; the row stride of 0 passed below means rows without padding, which the
    // width-based row offsets further down rely on.
    QByteArray grey(qsizetype(PNG_IMAGE_SIZE(png.image)), '\0');
    const png_color background = {255, 255, 255}; // transparent pixels read as white
    if (!png_image_finish_read(&png.image, &background, grey.data(), 0, nullptr)) {
        *error = QStringLiteral("damaged PNG file (%1)").arg(QString::fromLatin1(png.image.message));
        return false;
    }
    const int rowBytes = PictureRowBytes(width);
    QByteArray rows(qsizetype(rowBytes) * height, '\0'); // record polarity: a set bit is black
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const quint8*>(grey.constData()) + qsizetype(y) * width;
        char* out = rows.data() + qsizetype(y) * rowBytes;
        // Grey 127 becomes black and 128 white. For x = 10 a dark pixel sets 0x20 in byte 1 of the
        // row.
        for (int x = 0; x < width; ++x)
            if (in[x] < 128)
                out[x / 8] = char(quint8(out[x / 8]) | (0x80 >> (x % 8)));
    }
    // *picture is written only on success, so a failed decode leaves it as the caller passed it.
    picture->width = width;
    picture->height = height;
    picture->packed = PackPicture(rows);
    return true;
}

} // namespace brenmoor
