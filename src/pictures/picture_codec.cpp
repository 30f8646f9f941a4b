#include "pictures/picture_codec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace brenmoor {

namespace {

constexpr int kMaxRepeat = 64;
constexpr qsizetype kMaxLiteral = 511;

// Appends one packet: the literal bytes, then fill repeated `repeat` times.
void AppendPacket(QByteArray& out, const char* literal, qsizetype literalLength, char fill, int repeat)
{
    const auto control = quint8(((repeat - 1) << 2) | (literalLength > 255 ? 1 : 0));
    out.append(char(control));
    out.append(char(quint8(literalLength & 0xFF)));
    out.append(literal, literalLength);
    out.append(fill);
}

}  // namespace

bool IsPictureWidth(int width)
{
    return std::find(PictureWidths.begin(), PictureWidths.end(), width) != PictureWidths.end();
}

bool IsPictureHeight(int height)
{
    return std::find(PictureHeights.begin(), PictureHeights.end(), height) != PictureHeights.end();
}

int PictureRowBytes(int width)
{
    return width < 1 ? 0 : int((qint64(width) + 7) / 8);
}

qsizetype UnpackedPictureBytes(int width, int height)
{
    if (width < 1 || height < 1)
        return -1;
    const qint64 total = qint64(PictureRowBytes(width)) * height;
    if (total > qint64(std::numeric_limits<int>::max()))
        return -1;
    return qsizetype(total);
}

QByteArray UnpackPicture(const char* packed, qsizetype packedSize, int width, int height, bool invert)
{
    const qsizetype total = UnpackedPictureBytes(width, height);
    if (total < 0)
        return {};
    const char white = invert ? char(0xFF) : char(0x00);
    const quint8 flip = invert ? 0xFF : 0x00;
    QByteArray out(total, white);
    char* dest = out.data();
    qsizetype written = 0;
    qsizetype pos = 0;
    if (!packed)
        packedSize = 0;

    while (pos + 2 <= packedSize && written < total) {
        const auto control = quint8(packed[pos]);
        const qsizetype literal = (qsizetype(control & 1) << 8) | quint8(packed[pos + 1]);
        pos += 2;
        const qsizetype available = std::min(literal, packedSize - pos);
        const qsizetype copy = std::min(available, total - written);
        for (qsizetype i = 0; i < copy; ++i)
            dest[written + i] = char(quint8(packed[pos + i]) ^ flip);
        written += copy;
        pos += available;
        if (available < literal || pos >= packedSize)
            break;  // truncated packet: no fill byte
        const char fill = char(quint8(packed[pos]) ^ flip);
        ++pos;
        const qsizetype repeat = std::min<qsizetype>((control >> 2) + 1, total - written);
        std::memset(dest + written, fill, size_t(repeat));
        written += repeat;
    }
    return out;
}

QByteArray UnpackPicture(const QByteArray& packed, int width, int height, bool invert)
{
    return UnpackPicture(packed.constData(), packed.size(), width, height, invert);
}

QByteArray PackPicture(const char* rows, qsizetype byteCount)
{
    QByteArray out;
    if (!rows || byteCount < 1)
        return out;
    // Packed data never grows past twice the input for real pictures; reserve that much.
    out.reserve(byteCount * 2 + 8);
    const auto* bytes = reinterpret_cast<const quint8*>(rows);
    const qsizetype n = byteCount;

    auto runLength = [&](qsizetype from) {
        const quint8 value = bytes[from];
        qsizetype end = from + 1;
        while (end < n && end - from < kMaxRepeat && bytes[end] == value)
            ++end;
        return end - from;
    };

    qsizetype s = 0;
    while (s < n) {
        const qsizetype r = runLength(s);
        if (r >= 4) {
            AppendPacket(out, nullptr, 0, char(bytes[s]), int(r));
            s += r;
            continue;
        }
        // Literal: the r equal bytes and the byte after them, then grow until three
        // equal bytes start a fill run or the literal is full.
        qsizetype literalEnd = std::min(s + r + 1, n);  // one past the literal
        bool full = false;
        while (literalEnd < n) {
            ++literalEnd;
            const qsizetype length = literalEnd - s;
            if (length >= 3 && bytes[literalEnd - 1] == bytes[literalEnd - 2] &&
                bytes[literalEnd - 2] == bytes[literalEnd - 3]) {
                literalEnd -= 3;
                break;
            }
            if (length >= kMaxLiteral) {
                full = true;
                break;
            }
        }
        const qsizetype literalLength = literalEnd - s;
        char fill = 0;
        int repeat = 1;
        qsizetype next = literalEnd;
        if (full) {
            if (literalEnd < n) {
                fill = char(bytes[literalEnd]);
                next = literalEnd + 1;
            } else {
                next = n;
            }
        } else if (literalEnd < n) {
            fill = char(bytes[literalEnd]);
            const qsizetype run = runLength(literalEnd);
            repeat = int(run);
            next = literalEnd + run;
        } else {
            next = n;
        }
        AppendPacket(out, rows + s, literalLength, fill, repeat);
        s = next;
    }
    return out;
}

QByteArray PackPicture(const QByteArray& rows)
{
    return PackPicture(rows.constData(), rows.size());
}

QByteArray UnpackForDisplay(const NoteRecord& record)
{
    if (record.isPicture != 1)
        return {};
    return UnpackPicture(record.pictureData, record.pictureWidth, record.pictureHeight, true);
}

}  // namespace brenmoor
