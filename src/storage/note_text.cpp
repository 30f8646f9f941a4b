#include "storage/note_text.h"

#include "storage/line_breaks.h"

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

NoteText NoteText::FromStored(QByteArray stored)
{
    NoteText text;
    if (stored.isEmpty()) {
        text.decoded_ = QByteArray("", 0); // empty, not null, as a read text is
        return text;
    }
    text.stored_ = std::move(stored);
    text.isDecoded_ = false;
    return text;
}

qsizetype NoteText::lineFeeds() const
{
    if (lineFeeds_ < 0)
        lineFeeds_ = CountLineFeeds(stored_.constData(), stored_.constData() + stored_.size());
    return lineFeeds_;
}

void NoteText::decode() const
{
    decoded_ = decodedCopy();
    isDecoded_ = true;
    // The file image may go once no untouched note refers to it.
    stored_ = QByteArray();
    lineFeeds_ = -1;
}

QByteArray NoteText::decodedCopy() const
{
    if (isDecoded_)
        return decoded_;
    QByteArray out(stored_.size() + lineFeeds(), Qt::Uninitialized);
    CopyWithCrBeforeLf(stored_.constData(), stored_.constData() + stored_.size(), out.data());
    return out;
}

void NoteText::appendDecodedTo(QByteArray& out) const
{
    if (isDecoded_) {
        out += decoded_;
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + decodedSize());
    CopyWithCrBeforeLf(stored_.constData(), stored_.constData() + stored_.size(), out.data() + at);
}

qsizetype NoteText::decodedSize() const
{
    return isDecoded_ ? decoded_.size() : stored_.size() + lineFeeds();
}

qsizetype NoteText::storedSize() const
{
    // The program's form only adds carriage returns: both forms give the same count.
    const QByteArray& bytes = present();
    return bytes.size() - CountCarriageReturns(bytes.constData(), bytes.constData() + bytes.size());
}

void NoteText::appendStoredTo(std::vector<char>& out) const
{
    ForEachRunWithoutCr(present(),
                        [&out](const char* begin, const char* end) { out.insert(out.end(), begin, end); });
}

void NoteText::appendStoredTo(QByteArray& out) const
{
    ForEachRunWithoutCr(present(),
                        [&out](const char* begin, const char* end) { out.append(begin, end - begin); });
}

bool operator==(const NoteText& a, const NoteText& b)
{
    // Putting a carriage return before every line feed is one to one, so two stored
    // forms compare as their program's forms would.
    if (!a.isDecoded_ && !b.isDecoded_)
        return a.stored_ == b.stored_;
    return a.decodedCopy() == b.decodedCopy();
}

} // namespace brenmoor
