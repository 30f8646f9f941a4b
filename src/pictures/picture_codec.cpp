#include "pictures/picture_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

namespace brenmoor {

namespace {

constexpr int kMaxRepeat = 64;
constexpr qsizetype kMaxLiteral = 511;

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

quint64 Load64(const quint8* at)
{
    quint64 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Number of bytes equal to bytes[from] from there on, up to (not including) limit.
qsizetype RunLength(const quint8* bytes, qsizetype from, qsizetype limit)
{
    const quint8 value = bytes[from];
    qsizetype end = from + 1;
    if constexpr (kLittleEndian) {
        const quint64 pattern = kOnes * value;
        while (end + 8 <= limit) {
            const quint64 differs = Load64(bytes + end) ^ pattern;
            if (differs)
                return end + std::countr_zero(differs) / 8 - from;
            end += 8;
        }
    }
    while (end < limit && bytes[end] == value)
        ++end;
    return end - from;
}

// The first k in [first, last] with bytes[k - 2] == bytes[k - 1] == bytes[k], or -1.
// first is at least 2 past the start of the data.
qsizetype FindTriple(const quint8* bytes, qsizetype first, qsizetype last)
{
    qsizetype k = first;
    if constexpr (kLittleEndian) {
        while (k + 7 <= last) {
            const quint64 a = Load64(bytes + k - 2);
            const quint64 b = Load64(bytes + k - 1);
            const quint64 c = Load64(bytes + k);
            const quint64 t = (a ^ b) | (b ^ c);
            // The lowest flagged zero byte is exact (the carry only spoils higher ones).
            const quint64 zero = (t - kOnes) & ~t & kHighs;
            if (zero)
                return k + std::countr_zero(zero) / 8;
            k += 8;
        }
    }
    for (; k <= last; ++k)
        if (bytes[k] == bytes[k - 1] && bytes[k - 1] == bytes[k - 2])
            return k;
    return -1;
}

} // namespace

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
    QByteArray out;
    try {
        out = QByteArray(total, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {}; // a damaged record may claim up to 65535 x 65535 pixels
    }
    auto* dest = reinterpret_cast<quint8*>(out.data());
    const auto* in = reinterpret_cast<const quint8*>(packed);
    if (!in)
        packedSize = 0;
    qsizetype written = 0;
    qsizetype pos = 0;

    while (pos + 2 <= packedSize && written < total) {
        const quint8 control = in[pos];
        const qsizetype literal = (qsizetype(control & 1) << 8) | in[pos + 1];
        const qsizetype repeat = (control >> 2) + 1;
        pos += 2;
        if (pos + literal < packedSize && written + literal + repeat <= total) {
            // The whole packet is there and fits: no clipping needed.
            std::memcpy(dest + written, in + pos, size_t(literal));
            written += literal;
            pos += literal;
            std::memset(dest + written, in[pos++], size_t(repeat));
            written += repeat;
            continue;
        }
        // The last packets: clip to the picture (the last may decode one byte more
        // than it holds) and stop at a packet cut short.
        const qsizetype available = std::min(literal, packedSize - pos);
        const qsizetype copy = std::min(available, total - written);
        std::memcpy(dest + written, in + pos, size_t(copy));
        written += copy;
        pos += available;
        if (available < literal || pos >= packedSize)
            break;
        const qsizetype fill = std::min(repeat, total - written);
        std::memset(dest + written, in[pos++], size_t(fill));
        written += fill;
    }
    // What the stream did not reach stays white.
    std::memset(dest + written, 0, size_t(total - written));
    if (invert) {
        qsizetype i = 0;
        for (; i + 8 <= total; i += 8) {
            quint64 word;
            std::memcpy(&word, dest + i, sizeof word);
            word = ~word;
            std::memcpy(dest + i, &word, sizeof word);
        }
        for (; i < total; ++i)
            dest[i] = quint8(~dest[i]);
    }
    return out;
}

QByteArray UnpackPicture(const QByteArray& packed, int width, int height, bool invert)
{
    return UnpackPicture(packed.constData(), packed.size(), width, height, invert);
}

QByteArray PackPicture(const char* rows, qsizetype byteCount)
{
    if (!rows || byteCount < 1)
        return {};
    const auto* bytes = reinterpret_cast<const quint8*>(rows);
    const qsizetype n = byteCount;

    // A run or a literal ended by a fill run takes no more bytes than it covers; a
    // full literal takes 514 for 512; only the last packet may take 3 more than it
    // covers. So N + N / 256 + 16 always holds the result, and it is packed in place.
    const qsizetype capacity = n + n / 256 + 16;
    QByteArray result(capacity, Qt::Uninitialized);
    auto* const begin = reinterpret_cast<quint8*>(result.data());
    quint8* out = begin;
    auto put = [&](qsizetype literalStart, qsizetype literalLength, quint8 fill, qsizetype repeat) {
        *out++ = quint8(((repeat - 1) << 2) | (literalLength > 255 ? 1 : 0));
        *out++ = quint8(literalLength & 0xFF);
        std::memcpy(out, bytes + literalStart, size_t(literalLength));
        out += literalLength;
        *out++ = fill;
    };

    qsizetype s = 0;
    while (s < n) {
        const qsizetype r = RunLength(bytes, s, std::min(n, s + kMaxRepeat));
        if (r >= 4) {
            put(s, 0, bytes[s], r);
            s += r;
            continue;
        }
        // Literal: the r equal bytes and the byte after them, then one byte at a time
        // until the last three appended are equal (they start the fill run) or the
        // literal holds kMaxLiteral bytes.
        qsizetype literalEnd; // one past the literal
        bool full = false;
        const qsizetype firstAppended = s + r + 1;
        const qsizetype lastAppended = std::min(n - 1, s + kMaxLiteral - 1);
        const qsizetype triple = FindTriple(bytes, firstAppended, lastAppended);
        if (triple >= 0) {
            literalEnd = triple - 2;
        } else if (s + kMaxLiteral - 1 <= n - 1) {
            literalEnd = s + kMaxLiteral;
            full = true;
        } else {
            literalEnd = n;
        }
        const qsizetype literalLength = literalEnd - s;
        quint8 fill = 0;
        qsizetype repeat = 1;
        qsizetype next = n;
        if (literalEnd < n) {
            fill = bytes[literalEnd];
            repeat = full ? 1 : RunLength(bytes, literalEnd, std::min(n, literalEnd + kMaxRepeat));
            next = literalEnd + repeat;
        }
        put(s, literalLength, fill, repeat);
        s = next;
    }
    Q_ASSERT(out - begin <= capacity);
    result.resize(qsizetype(out - begin));
    return result;
}

QByteArray PackPicture(const QByteArray& rows)
{
    return PackPicture(rows.constData(), rows.size());
}

int ShownPictureWidth(const NoteRecord& record)
{
    return std::min<int>(record.pictureWidth, kMaxPictureWidth);
}

int ShownPictureHeight(const NoteRecord& record)
{
    return std::min<int>(record.pictureHeight, kMaxPictureHeight);
}

bool IsPictureClipped(const NoteRecord& record)
{
    return record.pictureWidth > kMaxPictureWidth || record.pictureHeight > kMaxPictureHeight;
}

QByteArray UnpackForDisplay(const NoteRecord& record)
{
    if (record.isPicture != 1)
        return {};
    const int height = ShownPictureHeight(record);
    // The rows shown, at the record's full width (at most 8 KiB each); the stream's
    // bytes beyond them are never stored.
    QByteArray rows = UnpackPicture(record.pictureData, record.pictureWidth, height, true);
    if (!IsPictureClipped(record) || rows.isEmpty())
        return rows;
    const qsizetype fullRow = PictureRowBytes(record.pictureWidth);
    const qsizetype shownRow = PictureRowBytes(ShownPictureWidth(record));
    if (shownRow == fullRow)
        return rows;
    QByteArray shown(shownRow * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        std::memcpy(shown.data() + y * shownRow, rows.constData() + y * fullRow, size_t(shownRow));
    return shown;
}

} // namespace brenmoor
