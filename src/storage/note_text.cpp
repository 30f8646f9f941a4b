#include "storage/note_text.h"

#include "storage/line_breaks.h"
#include "storage/shared_slice.h"

#include <cstring>
#include <utility>

namespace brenmoor {

namespace {

// Calls run(begin, end) for every stretch of bytes between carriage returns.
template <typename Run> void ForEachRunWithoutCr(const QByteArray& text, Run&& run)
{
    const char* begin = text.constData();
    const char* const end = begin + text.size();
    while (begin < end) {
        const void* found = std::memchr(begin, '\r', size_t(end - begin));
        const char* stop = found ? static_cast<const char*>(found) : end;
        if (stop != begin)
            run(begin, stop);
        begin = stop + 1;
    }
}

} // namespace

NoteText NoteText::FromStored(QByteArray stored, bool endsAtFirstZero)
{
    NoteText text;
    if (stored.isEmpty()) {
        text.bytes_ = QByteArray("", 0); // empty, not null, as a read text is
        return text;
    }
    text.bytes_ = std::move(stored);
    text.isDecoded_ = false;
    text.endsAtFirstZero_ = endsAtFirstZero;
    return text;
}

void NoteText::cutAtFirstZero() const
{
    endsAtFirstZero_ = false;
    const char* begin = bytes_.constData();
    if (const void* zero = std::memchr(begin, '\0', size_t(bytes_.size())))
        bytes_ = ShareSlice(bytes_, begin, static_cast<const char*>(zero) - begin);
}

void NoteText::ownBytes()
{
    // The program's form is always made or given in a block of its own.
    if (!isDecoded_)
        bytes_ = QByteArray(bytes().constData(), bytes().size());
}

qsizetype NoteText::lineFeeds() const
{
    if (lineFeeds_ < 0)
        lineFeeds_ = qint32(CountLineFeeds(bytes().constData(), bytes().constData() + bytes().size()));
    return lineFeeds_;
}

void NoteText::decode() const
{
    // The stored bytes are let go: the file image may go once no untouched note
    // refers to it.
    bytes_ = decodedCopy();
    isDecoded_ = true;
    lineFeeds_ = -1;
    carriageReturns_ = -1;
}

QByteArray NoteText::decodedCopy() const
{
    if (isDecoded_)
        return bytes_;
    QByteArray out(bytes().size() + lineFeeds(), Qt::Uninitialized);
    CopyWithCrBeforeLf(bytes().constData(), bytes().constData() + bytes().size(), out.data());
    return out;
}

void NoteText::appendDecodedTo(QByteArray& out) const
{
    if (isDecoded_) {
        out += bytes_;
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + decodedSize());
    CopyWithCrBeforeLf(bytes().constData(), bytes().constData() + bytes().size(), out.data() + at);
}

qsizetype NoteText::decodedSize() const
{
    return isDecoded_ ? bytes().size() : bytes().size() + lineFeeds();
}

qsizetype NoteText::storedSize() const
{
    // The program's form only adds carriage returns: both forms give the same count.
    // The stored form's count is kept: the save asks for it twice.
    if (isDecoded_)
        return bytes().size() -
               CountCarriageReturns(bytes().constData(), bytes().constData() + bytes().size());
    if (carriageReturns_ < 0)
        carriageReturns_ =
            qint32(CountCarriageReturns(bytes().constData(), bytes().constData() + bytes().size()));
    return bytes().size() - carriageReturns_;
}

const QByteArray* NoteText::storedAsItStands() const
{
    if (isDecoded_)
        return nullptr;
    return storedSize() == bytes().size() ? &bytes() : nullptr;
}

void NoteText::appendStoredTo(std::vector<char>& out) const
{
    ForEachRunWithoutCr(bytes(),
                        [&out](const char* begin, const char* end) { out.insert(out.end(), begin, end); });
}

void NoteText::appendStoredTo(QByteArray& out) const
{
    ForEachRunWithoutCr(bytes(),
                        [&out](const char* begin, const char* end) { out.append(begin, end - begin); });
}

bool operator==(const NoteText& a, const NoteText& b)
{
    // Putting a carriage return before every line feed is one to one, so two stored
    // forms compare as their program's forms would.
    if (!a.isDecoded_ && !b.isDecoded_)
        return a.bytes() == b.bytes();
    return a.decodedCopy() == b.decodedCopy();
}

} // namespace brenmoor
