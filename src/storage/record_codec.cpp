// The byte layout of one note record: flags, depth, text and terminator, and for a
// picture its width, height and packed bytes.

#include "storage/byte_order.h"
#include "storage/line_breaks.h"
#include "storage/notes_format.h"

#include <algorithm>
#include <cstring>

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

// The body as the program holds it, every line feed preceded by a carriage return:
// sized once from the count of line feeds, and filled in one pass.
QByteArray CrLfFromLf(const char* begin, const char* end)
{
    QByteArray out((end - begin) + CountLineFeeds(begin, end), Qt::Uninitialized);
    CopyWithCrBeforeLf(begin, end, out.data());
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
    return int(text.size() - CountCarriageReturns(text.constData(), text.constData() + text.size()));
}

quint32 RecordAttributes(const NoteRecord& note)
{
    return (note.isPrivate ? kAttrPrivate : 0u) | (quint32(note.category) & 0x0Fu);
}

RecordLayout LayOutRecord(const char* data, int size, BodyEnd bodyEnd)
{
    RecordLayout layout;
    if (!data || size <= 0)
        return layout;
    layout.flags = quint8(data[0]);
    layout.depth = size > 1 ? qint8(data[1]) : 0;
    layout.isReadOnly = (layout.flags & kFlagReadOnly) != 0;
    layout.isExpanded = (layout.flags & kFlagExpanded) != 0;

    const char* text = data + std::min(size, kTextStart);
    const char* end = data + size;
    if (bodyEnd == BodyEnd::LeftToTheReader && !(layout.flags & kFlagPicture)) {
        // The title ends at the first line feed or zero byte; the body runs from that
        // line feed to the end of the record and is cut at its first zero byte later.
        const char* lineFeed = FindByte(text, end, '\n');
        const char* zero = FindByte(text, lineFeed, '\0');
        layout.title = text;
        layout.titleSize = zero - text;
        if (zero == lineFeed) {
            layout.body = lineFeed;
            layout.bodySize = end - lineFeed;
            layout.bodyRunsToFirstZero = true;
        } else {
            layout.body = zero;
        }
        return layout;
    }
    const StoredTextScan scan = ScanStoredText(text, end);
    const char* terminator = scan.terminator; // end when there is none
    const char* lineFeed = scan.firstLineFeed;
    layout.title = text;
    layout.titleSize = lineFeed - text;

    if (layout.flags & kFlagPicture) {
        const qint64 tail = end - terminator; // terminator, width, height, bytes
        if (tail >= 1 + kPictureFieldsSize) {
            layout.isPicture = true;
            layout.pictureWidth = ReadBe16(terminator + 1);
            layout.pictureHeight = ReadBe16(terminator + 3);
            layout.picture = terminator + 1 + kPictureFieldsSize;
            layout.pictureSize = end - layout.picture;
            return layout;
        }
        // Too short to hold a picture: keep the note, with all its text, as a text note.
        layout.truncatedPicture = true;
    }
    layout.body = lineFeed;
    layout.bodySize = terminator - lineFeed;
    return layout;
}

DecodedRecord DecodeRecord(const char* data, int size)
{
    DecodedRecord record;
    const RecordLayout layout = LayOutRecord(data, size);
    if (!data || size <= 0)
        return record;
    record.flags = layout.flags;
    record.depth = layout.depth;
    record.isReadOnly = layout.isReadOnly;
    record.isExpanded = layout.isExpanded;
    record.isPicture = layout.isPicture;
    record.truncatedPicture = layout.truncatedPicture;
    record.title = QByteArray(layout.title, layout.titleSize);
    if (layout.isPicture) {
        record.pictureWidth = layout.pictureWidth;
        record.pictureHeight = layout.pictureHeight;
        record.pictureData = QByteArray(layout.picture, layout.pictureSize);
        return record;
    }
    record.text = CrLfFromLf(layout.body, layout.body + layout.bodySize);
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
        note.storedText().appendStoredTo(out);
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
    return kTextStart + CountNonCrBytes(note.title) + int(note.storedText().storedSize()) + 1;
}

} // namespace brenmoor
