// The byte layout of one note record: flags, depth, text and terminator, and for a
// picture its width, height and packed bytes.

#include "storage/byte_order.h"
#include "storage/notes_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brenmoor {

namespace {

constexpr int kTextStart = 2;         // after flags and depth
constexpr int kPictureFieldsSize = 4; // width and height after the terminator

// The first c in [begin, end), or end.
const char* FindByte(const char* begin, const char* end, char c)
{
    const void* found = begin == end ? nullptr : std::memchr(begin, c, size_t(end - begin));
    return found ? static_cast<const char*>(found) : end;
}

#if defined(__SSE2__)
constexpr qsizetype kBlock = 16;

qsizetype CountLineFeeds(const char* begin, const char* end)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    qsizetype total = 0;
    const char* at = begin;
    while (end - at >= kBlock) {
        // Per-lane counts in bytes, summed before they can overflow.
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - at >= kBlock; ++round, at += kBlock) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        total += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
    return total + std::count(at, end, '\n');
}
#else
qsizetype CountLineFeeds(const char* begin, const char* end)
{
    return std::count(begin, end, '\n');
}
#endif

// The body as the program holds it: every line feed preceded by a carriage return.
// Sized once, then copied a block at a time (bodies run to thousands of bytes in lines
// of a few dozen, too short for a library search per line to pay).
QByteArray CrLfFromLf(const char* in, const char* end)
{
    QByteArray out((end - in) + CountLineFeeds(in, end), Qt::Uninitialized);
    char* write = out.data();
#if defined(__SSE2__)
    // A whole block is stored even when a line feed cuts it short: the output always
    // has at least as much room left as the input has bytes, so the store stays inside.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - in >= kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(write), bytes);
        const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        if (found == 0) {
            in += kBlock;
            write += kBlock;
            continue;
        }
        const int before = std::countr_zero(found);
        write[before] = '\r';
        write[before + 1] = '\n';
        in += before + 1;
        write += before + 2;
    }
#endif
    for (; in != end; ++in) {
        if (*in == '\n')
            *write++ = '\r';
        *write++ = *in;
    }
    return out;
}

// Appends text without its carriage returns, a run at a time.
void AppendWithoutCr(QByteArray& out, const QByteArray& text)
{
    const char* run = text.constData();
    const char* const end = run + text.size();
    while (run < end) {
        const char* stop = FindByte(run, end, '\r');
        out.append(run, stop - run);
        run = stop + 1;
    }
}

} // namespace

int CountNonCrBytes(const QByteArray& text)
{
    return int(text.size() - text.count('\r'));
}

quint32 RecordAttributes(const NoteRecord& note)
{
    return (note.isPrivate ? kAttrPrivate : 0u) | (quint32(note.category) & 0x0Fu);
}

DecodedRecord DecodeRecord(const char* data, int size)
{
    DecodedRecord record;
    if (!data || size <= 0)
        return record;
    record.flags = quint8(data[0]);
    record.depth = size > 1 ? qint8(data[1]) : 0;
    record.isReadOnly = (record.flags & kFlagReadOnly) != 0;
    record.isExpanded = (record.flags & kFlagExpanded) != 0;

    const char* text = data + std::min(size, kTextStart);
    const char* end = data + size;
    const char* terminator = FindByte(text, end, '\0'); // end when there is none
    const char* lineFeed = FindByte(text, terminator, '\n');

    if (record.flags & kFlagPicture) {
        const qint64 tail = end - terminator; // terminator, width, height, bytes
        if (tail >= 1 + kPictureFieldsSize) {
            record.isPicture = true;
            record.title = QByteArray(text, lineFeed - text);
            record.pictureWidth = ReadBe16(terminator + 1);
            record.pictureHeight = ReadBe16(terminator + 3);
            const char* bytes = terminator + 1 + kPictureFieldsSize;
            record.pictureData = QByteArray(bytes, end - bytes);
            return record;
        }
        // Too short to hold a picture: keep the note, with all its text, as a text note.
        record.truncatedPicture = true;
    }
    record.title = QByteArray(text, lineFeed - text);
    record.text = CrLfFromLf(lineFeed, terminator);
    return record;
}

QByteArray EncodeRecord(const NoteRecord& note, quint8 flags, int depth)
{
    quint8 stored = flags & (kFlagExpanded | kFlagVisible);
    if (note.isPicture)
        stored |= kFlagPicture;
    if (note.isReadOnly)
        stored |= kFlagReadOnly;

    QByteArray out;
    out.reserve(EncodedRecordSize(note));
    out.append(char(stored));
    out.append(char(depth));
    AppendWithoutCr(out, note.title);
    if (!note.isPicture)
        AppendWithoutCr(out, note.text);
    out.append('\0');
    if (note.isPicture) {
        AppendBe16(out, quint16(note.pictureWidth));
        AppendBe16(out, quint16(note.pictureHeight));
        out.append(note.pictureData);
    }
    return out;
}

int EncodedRecordSize(const NoteRecord& note)
{
    if (note.isPicture)
        return kTextStart + CountNonCrBytes(note.title) + 1 + kPictureFieldsSize + note.pictureSize();
    return kTextStart + CountNonCrBytes(note.title) + CountNonCrBytes(note.text) + 1;
}

} // namespace brenmoor
