#include "pictures/bmp_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace brenmoor {

namespace {

// Pixel data beyond this is refused as "no memory" rather than attempted: the
// largest picture the program converts is 800 x 500, and a bitmap a thousand times
// that is no sensible import.
constexpr qint64 kMaxPixelBytes = qint64(1) << 30;

constexpr quint16 TypeCode(char first, char second)
{
    return quint16(quint8(first) | (quint8(second) << 8));
}

// Little-endian fields read one after the other; `ok` turns false at the first short read.
class FieldReader {
public:
    explicit FieldReader(QIODevice& device) : device_(device) {}

    bool ok() const { return ok_; }
    bool readError() const { return readError_; }

    quint32 read(int bytes)
    {
        if (!ok_)
            return 0;
        char buffer[4] = {};
        const qint64 got = device_.read(buffer, bytes);
        if (got != bytes) {
            ok_ = false;
            readError_ = got < 0;
            return 0;
        }
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | quint8(buffer[i]);
        return value;
    }
    quint16 u16() { return quint16(read(2)); }
    quint32 u32() { return read(4); }
    qint32 s32() { return qint32(read(4)); }
    void skip(int bytes)
    {
        for (int i = 0; i < bytes && ok_; ++i)
            read(1);
    }

private:
    QIODevice& device_;
    bool ok_ = true;
    bool readError_ = false;
};

int ShortReadStatus(const FieldReader& reader)
{
    return reader.readError() ? kImportReadError : kImportEndOfFile;
}

} // namespace

int BmpReader::height() const
{
    const qint64 h = header_.height;
    return int(std::min<qint64>(std::abs(h), std::numeric_limits<int>::max()));
}

void BmpReader::forgetLastLoad()
{
    rows_ = QByteArray();
    loaded_ = false;
    paletteCount_ = 0;
    header_ = BmpHeader{};
    rowBytes_ = 0;
}

int BmpReader::fail(int status)
{
    status_ = status;
    rows_ = QByteArray();
    loaded_ = false;
    return 0;
}

int BmpReader::Load(const QString& path)
{
    forgetLastLoad();
    QFile file(path);
    // Only a regular file: a device could be read forever, and a pipe blocks the open.
    const QFileInfo info(path);
    if (path.isEmpty() || (info.exists() && !info.isFile()) || !file.open(QIODevice::ReadOnly))
        return fail(kImportFileNotFound);
    return Load(file);
}

int BmpReader::Load(QIODevice& device)
{
    forgetLastLoad();

    FieldReader in(device);
    BmpHeader h;
    h.type = in.u16();
    if (!in.ok())
        return fail(in.readError() ? kImportReadError : kImportNotABitmap);
    switch (h.type) {
    case TypeCode('B', 'A'): // bitmap array
    case TypeCode('I', 'C'): // icon
    case TypeCode('C', 'I'): // colour icon
    case TypeCode('C', 'P'): // colour pointer
    case TypeCode('P', 'T'): // pointer
        header_ = h;
        return fail(kImportNoBitmapImage);
    case TypeCode('B', 'M'):
        break;
    default:
        header_ = h;
        return fail(kImportNotABitmap);
    }

    h.fileSize = in.u32();
    h.reserved1 = in.u16();
    h.reserved2 = in.u16();
    h.dataOffset = in.u32();
    h.headerSize = in.u32();
    if (!in.ok())
        return fail(ShortReadStatus(in));

    quint32 paletteEntrySize = 4;
    if (h.headerSize == 12) {
        h.width = in.u16();
        h.height = in.u16();
        h.planes = in.u16();
        h.bitsPerPixel = in.u16();
        h.compression = 0;
        // Unsigned arithmetic as the format defines it: an offset below 26 gives a
        // huge count, which the colour check refuses.
        h.coloursUsed = quint32(h.dataOffset - 26u) / 3u;
        paletteEntrySize = 3;
    } else if (h.headerSize == 40 || h.headerSize == 64 || h.headerSize == 108 || h.headerSize == 124) {
        // 108 and 124 are the later Windows headers: the 40-byte header followed by
        // colour-space fields a monochrome bitmap does not need. Paint programs on
        // Linux write them by default, so an external edit must be able to read them.
        h.width = in.s32();
        h.height = in.s32();
        h.planes = in.u16();
        h.bitsPerPixel = in.u16();
        h.compression = in.u32();
        h.imageSize = in.u32();
        h.horizontalResolution = in.s32();
        h.verticalResolution = in.s32();
        h.coloursUsed = in.u32();
        h.importantColours = in.u32();
        if (h.bitsPerPixel == 1 && h.coloursUsed == 0)
            h.coloursUsed = 2;
        if (h.headerSize > 40)
            in.skip(int(h.headerSize - 40));
    } else if (h.headerSize >= 13 && h.headerSize <= 63) {
        header_ = h;
        return fail(kImportUnknownHeader);
    } else {
        header_ = h;
        return fail(kImportNotABitmap);
    }
    header_ = h;
    if (!in.ok())
        return fail(ShortReadStatus(in));

    if (h.planes != 1 || h.bitsPerPixel != 1)
        return fail(kImportNotMonochrome);
    if (h.compression != 0)
        return fail(kImportCompressed);
    if (h.coloursUsed != 2)
        return fail(kImportTooManyColours);
    // A bitmap without pixels (or with a negative width) is no image to convert.
    if (h.width <= 0 || h.height == 0)
        return fail(kImportNotABitmap);

    // The palette only now, after the header has been validated: two entries.
    for (quint32 i = 0; i < h.coloursUsed && i < quint32(kMaxPaletteEntries); ++i) {
        const quint32 value = in.read(int(paletteEntrySize));
        palette_[i] = value & 0x00FFFFFFu;
        paletteCount_ = int(i) + 1;
    }
    if (!in.ok())
        return fail(ShortReadStatus(in));

    const qint64 rowBytes = ((qint64(h.width) * h.planes * h.bitsPerPixel + 31) / 32) * 4;
    const qint64 rowCount = std::abs(qint64(h.height));
    const qint64 total = rowBytes * rowCount;
    if (!device.isSequential() && total > device.size() - device.pos())
        return fail(kImportEndOfFile); // known to be short: no need to allocate first
    if (total > kMaxPixelBytes)
        return fail(kImportNoMemoryForRows);
    QByteArray rows;
    try {
        rows.resize(qsizetype(total));
    } catch (const std::bad_alloc&) {
        return fail(kImportNoMemoryForRows);
    }
    // Read on after a short read: a failing device reports the error only then.
    for (qint64 got = 0; got < total;) {
        const qint64 count = device.read(rows.data() + got, total - got);
        if (count < 0)
            return fail(kImportReadError);
        if (count == 0)
            return fail(kImportEndOfFile);
        got += count;
    }

    rowBytes_ = int(rowBytes);
    rows_ = std::move(rows);
    loaded_ = true;
    status_ = kImportLoaded;
    return 1;
}

} // namespace brenmoor
