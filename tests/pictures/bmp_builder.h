#pragma once

// Builds bitmap files byte by byte for the reader's tests, so that every header
// field can be set to what a test needs.

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <vector>

namespace brenmoor::test {

struct BmpSpec {
    QByteArray type = "BM";
    quint32 headerSize = 40;
    qint32 width = 16;
    qint32 height = 2; // negative: top-down
    quint16 planes = 1;
    quint16 bitsPerPixel = 1;
    quint32 compression = 0;
    quint32 coloursUsed = 2;
    quint32 dataOffset = 0; // 0: computed from the header and palette
    int paletteEntries = 2; // written entries
    bool blackFirst = true; // palette entry 0 black, entry 1 white
    // Bit of pixel (x, y) with y counted from the top of the picture: 1 is palette index 1.
    std::function<bool(int x, int y)> pixel = [](int, int) { return true; };
    qsizetype cutTo = -1; // >= 0: the file is cut to this many bytes
};

inline void AppendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline int BmpRowBytes(int width)
{
    return ((width + 31) / 32) * 4;
}

inline QByteArray BuildBmp(const BmpSpec& s)
{
    QByteArray out = s.type.left(2);
    const bool core = s.headerSize == 12;
    const int entrySize = core ? 3 : 4;
    const quint32 offset =
        s.dataOffset ? s.dataOffset : 14 + s.headerSize + quint32(s.paletteEntries * entrySize);
    const int rows = s.height < 0 ? -s.height : s.height;
    const int rowBytes = s.width > 0 ? BmpRowBytes(s.width) : 0;
    AppendLe(out, offset + quint32(rowBytes * rows), 4);
    AppendLe(out, 0, 4);
    AppendLe(out, offset, 4);
    AppendLe(out, s.headerSize, 4);
    if (core) {
        AppendLe(out, quint32(s.width), 2);
        AppendLe(out, quint32(s.height), 2);
        AppendLe(out, s.planes, 2);
        AppendLe(out, s.bitsPerPixel, 2);
    } else {
        AppendLe(out, quint32(s.width), 4);
        AppendLe(out, quint32(s.height), 4);
        AppendLe(out, s.planes, 2);
        AppendLe(out, s.bitsPerPixel, 2);
        AppendLe(out, s.compression, 4);
        AppendLe(out, quint32(rowBytes * rows), 4);
        AppendLe(out, 2835, 4);
        AppendLe(out, 2835, 4);
        AppendLe(out, s.coloursUsed, 4);
        AppendLe(out, 0, 4);
        for (quint32 i = 40; i < s.headerSize; ++i)
            out.append('\0');
    }
    for (int i = 0; i < s.paletteEntries; ++i) {
        const bool black = (i == 0) == s.blackFirst;
        for (int c = 0; c < 3; ++c)
            out.append(black ? '\0' : char(0xFF));
        if (!core)
            out.append('\0');
    }
    for (int fileRow = 0; fileRow < rows; ++fileRow) {
        const int y = s.height < 0 ? fileRow : rows - 1 - fileRow;
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < s.width; ++x)
            if (s.pixel(x, y))
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    if (s.cutTo >= 0)
        out.truncate(s.cutTo);
    return out;
}

} // namespace brenmoor::test
