#include "exchange/text_import.h"

#include "common/message_format.h"
#include "storage/windows1252.h"
#include "tree/note_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace brenmoor {

namespace {

const QString kImportingError = QStringLiteral("Importing Error");

// Length of the well-formed UTF-8 sequence at text[i] (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF); 0 when it is malformed, -1 when it is cut
// off by the end.
int Utf8SequenceLength(const quint8* text, qsizetype i, qsizetype size)
{
    const quint8 lead = text[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    quint8 low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= size)
            return -1;
        const quint8 c = text[i + k];
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return 0;
    }
    return length;
}

// Whether bytes are UTF-8 with characters outside ASCII; *complete is the length
// without an incomplete sequence at the very end.
bool IsNonAsciiUtf8(const QByteArray& bytes, qsizetype* complete)
{
    const auto* text = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype size = bytes.size();
    bool nonAscii = false;
    qsizetype i = 0;
    while (i < size) {
        // ASCII runs eight bytes at a time.
        quint64 block = 0;
        if (i + 8 <= size && (memcpy(&block, text + i, 8), (block & 0x8080808080808080ULL) == 0)) {
            i += 8;
            continue;
        }
        const int length = Utf8SequenceLength(text, i, size);
        if (length == 0)
            return false;
        if (length < 0)
            break;
        nonAscii = nonAscii || length > 1;
        i += length;
    }
    *complete = i;
    return nonAscii;
}

// Every line end as "\r\n": a line feed alone, a carriage return alone and the pair
// each become one pair.
QByteArray WithWindowsLineEnds(const QByteArray& bytes)
{
    const char* in = bytes.constData();
    const qsizetype size = bytes.size();
    QByteArray out(size + std::count(in, in + size, '\n') + std::count(in, in + size, '\r'),
                   Qt::Uninitialized);
    char* write = out.data();
    // Line by line: a line without a carriage return is copied in one go.
    qsizetype i = 0;
    while (i < size) {
        const auto* lineFeed = static_cast<const char*>(memchr(in + i, '\n', size_t(size - i)));
        const qsizetype end = lineFeed ? lineFeed - in : size;
        bool pairEnds = false; // a carriage return right before the line feed
        if (!memchr(in + i, '\r', size_t(end - i))) {
            memcpy(write, in + i, size_t(end - i));
            write += end - i;
        } else {
            for (qsizetype k = i; k < end; ++k) {
                if (in[k] == '\r') {
                    *write++ = '\r';
                    *write++ = '\n';
                    pairEnds = k + 1 == end && lineFeed;
                } else {
                    *write++ = in[k];
                }
            }
        }
        if (lineFeed && !pairEnds) {
            *write++ = '\r';
            *write++ = '\n';
        }
        i = end + (lineFeed ? 1 : 0);
    }
    out.truncate(write - out.constData());
    return out;
}

QByteArray PartLabel(int k, int n)
{
    return FormatMessage(u" - Part %1!d! of %2!d!", {k, n}).toLatin1();
}

// Where each part ends when the titles carry labels for total parts (none when 1).
std::vector<std::pair<qsizetype, qsizetype>> PartSpans(const QByteArray& bytes, qsizetype baseLength,
                                                       int total)
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int k = 0;
    while (pos < size) {
        ++k;
        const qsizetype titleLength = baseLength + (total > 1 ? PartLabel(k, total).size() : 0);
        // A title longer than a part still leaves one byte, so the split ends.
        const qsizetype room = std::max<qsizetype>(1, kImportPartSize - titleLength);
        const qsizetype rest = size - pos;
        qsizetype length = rest;
        if (rest > room) {
            length = room;
            const qsizetype windowStart = std::max<qsizetype>(0, room - kLineFeedWindow);
            for (qsizetype i = room - 1; i >= windowStart; --i) {
                if (bytes[pos + i] == '\n') {
                    length = i + 1;
                    break;
                }
            }
            // A cut at the room never parts a line end's two bytes.
            if (length == room && room > 1 && bytes[pos + room - 1] == '\r' && bytes[pos + room] == '\n')
                length = room - 1;
        }
        spans.emplace_back(pos, length);
        pos += length;
    }
    return spans;
}

} // namespace

ImportText PrepareImportText(const QByteArray& fileBytes, bool truncated)
{
    ImportText result;
    QByteArray bytes = fileBytes;
    qsizetype complete = 0;
    if (IsNonAsciiUtf8(bytes, &complete) && (complete == bytes.size() || truncated)) {
        QString text = QString::fromUtf8(bytes.constData(), complete);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        bool lossless = true;
        bytes = ToWindows1252(text, &lossless);
        result.convertedFromUtf8 = true;
        result.lostCharacters = !lossless;
    }
    result.bytes = WithWindowsLineEnds(bytes);
    return result;
}

QByteArray ImportBaseTitle(const QString& path)
{
    return QByteArrayLiteral("Imported Note : ") + ToWindows1252(QDir::toNativeSeparators(path));
}

std::vector<ImportPart> SplitImportText(const QByteArray& bytes, const QByteArray& baseTitle)
{
    // Shorter rooms can only add parts, so the count settles from the estimate up;
    // the labels then always read "Part k of n" with the real n.
    int total = int((bytes.size() + kImportPartSize - 1) / kImportPartSize);
    auto spans = PartSpans(bytes, baseTitle.size(), total);
    for (int round = 0; round < 8 && int(spans.size()) != total; ++round) {
        total = int(spans.size());
        spans = PartSpans(bytes, baseTitle.size(), total);
    }
    total = std::max(total, int(spans.size()));

    std::vector<ImportPart> parts;
    parts.reserve(spans.size());
    int k = 0;
    for (const auto& [offset, length] : spans) {
        ImportPart part;
        part.title = baseTitle;
        if (total > 1)
            part.title += PartLabel(++k, total);
        const char* begin = bytes.constData() + offset;
        const char* zero = static_cast<const char*>(memchr(begin, 0, size_t(length)));
        part.text = QByteArrayLiteral("\r\n") + QByteArray(begin, zero ? zero - begin : length);
        part.offset = offset;
        part.length = length;
        parts.push_back(std::move(part));
    }
    return parts;
}

void TextImport::warn(const QString& text, const QString& title)
{
    ui_.message(text, title, Ui::Icon::Warning, Ui::Buttons::Ok);
}

ImportOutcome TextImport::ImportTextFile(const QString& path, TreeItem* anchor, int noteCount)
{
    if (path.isEmpty()) {
        warn(QStringLiteral("Invalid file name !"), kImportingError);
        return {};
    }
    QFile file(path);
    // Only a regular file: opening a pipe could block, a device be read forever.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Error opening file!"), kImportingError);
        return {};
    }
    const qint64 length = file.size();
    if (length <= 0) {
        warn(QStringLiteral("Error reading length of file !"), kImportingError);
        return {};
    }
    qint64 wanted = length;
    if (length > kImportReadLimit) {
        warn(QStringLiteral("File will be truncated !"), kImportingError);
        wanted = kImportReadLimit;
    }
    const QByteArray fileBytes = file.read(wanted);
    if (fileBytes.size() < wanted) {
        warn(QStringLiteral("File was truncated !"), QStringLiteral("Error"));
        if (fileBytes.isEmpty())
            return {};
    }

    const ImportText text = PrepareImportText(fileBytes, length > fileBytes.size());
    if (text.bytes.isEmpty())
        return {};
    const std::vector<ImportPart> parts = SplitImportText(text.bytes, ImportBaseTitle(path));
    if (noteCount + int(parts.size()) > kMaxNotes) {
        warn(
            FormatMessage(u"This file cannot be imported: it would make %1!d! notes, and a database can hold "
                          u"at most %2!d! notes.",
                          {int(parts.size()), kMaxNotes}),
            kImportingError);
        return {};
    }
    if (text.lostCharacters)
        warn(QStringLiteral("Some characters of this file cannot be stored on the handheld and were "
                            "replaced by \"?\"."),
             QStringLiteral("File Import Warning"));
    if (parts.size() > 1)
        warn(FormatMessage(u"%1!s!%2!d!%3!s!",
                           {"Imported data is greater than maximum note length (28k)!\nData "
                            "will be broken up into ",
                            int(parts.size()), " separate notes"}),
             QStringLiteral("File Import Warning"));
    return AddParts(parts, anchor, noteCount);
}

ImportOutcome TextImport::AddParts(const std::vector<ImportPart>& parts, TreeItem* anchor, int noteCount)
{
    if (noteCount + qsizetype(parts.size()) > kMaxNotes)
        return {};
    TreeItem* parent = anchor ? anchor->parent() : nullptr;
    std::vector<TreeItem*> created;
    created.reserve(parts.size());
    TreeItem* after = anchor;
    for (const ImportPart& part : parts) {
        TreeItem* item = create_(parent, after, part.title, part.text);
        if (!item) {
            // All or none: the parts made so far go again, newest first.
            for (auto it = created.rbegin(); it != created.rend(); ++it)
                remove_(*it);
            return {};
        }
        created.push_back(item);
        after = item;
    }
    return {int(created.size()), created.empty() ? nullptr : created.front()};
}

Ui::FileChoice ImportTextFileChoice()
{
    Ui::FileChoice choice;
    choice.defaultExtension = QStringLiteral("txt");
    choice.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    choice.mustExist = true;
    return choice;
}

} // namespace brenmoor
