// Opening a database: the whole file is read once, then every structure is taken
// out of the image, checked against its bounds so that no later access can leave it.

#include "storage/bounded_read.h"
#include "storage/byte_order.h"
#include "storage/pdb_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace brenmoor {

namespace {

constexpr int kHeaderSize = 78;
constexpr int kRecordEntrySize = 8;
constexpr int kResourceEntrySize = 10;
constexpr qsizetype kMinReadBuffer = 65536;
constexpr qint64 kMaxFileSize = std::numeric_limits<qint32>::max(); // offsets are 32-bit signed

// Reports "<path>: <reason>" to *diagnostic or, without one, to standard error.
void Report(const QString& path, const char* reason, QString* diagnostic)
{
    const QString line = path + QStringLiteral(": ") + QLatin1String(reason);
    if (diagnostic) {
        *diagnostic = line;
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void ReadEntries(PdbFile& pdb, const char* list)
{
    pdb.entries.resize(size_t(pdb.entryCount));
    for (PdbEntry& entry : pdb.entries) {
        if (pdb.resource) {
            entry.resourceType = ReadBe32(list);
            entry.resourceId = ReadBe16(list + 4);
            entry.offset = qint32(ReadBe32(list + 6));
        } else {
            entry.offset = qint32(ReadBe32(list));
            entry.attributes = quint8(list[4]);
            entry.uniqueId = ReadBe32(list + 4) & 0xFFFFFFu;
        }
        list += pdb.entrySize;
    }
}

// Sizes run from each offset to the next (the last to the end of the file). Returns
// the reason the offsets cannot be honoured, or null. The file size fits in 31 bits,
// so an offset read as negative lies beyond it too.
const char* ComputeEntrySizes(PdbFile& pdb, qint64 fileSize)
{
    qint64 previous = 0;
    for (const PdbEntry& entry : pdb.entries) {
        const qint64 offset = quint32(entry.offset);
        if (offset > fileSize)
            return "record offset beyond end of file";
        if (offset < previous)
            return "record offsets not ascending";
        previous = offset;
    }
    qint64 end = fileSize;
    for (auto entry = pdb.entries.rbegin(); entry != pdb.entries.rend(); ++entry) {
        entry->size = qint32(end - entry->offset);
        end = entry->offset;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<PdbFile> OpenPdbFromBytes(const QByteArray& bytes, const QString& path, QString* diagnostic)
{
    if (bytes.size() < kHeaderSize) {
        Report(path, "can't read header", diagnostic);
        return nullptr;
    }
    if (bytes.size() > kMaxFileSize) {
        Report(path, "file too large", diagnostic);
        return nullptr;
    }

    auto pdb = std::make_unique<PdbFile>();
    pdb->image = bytes;
    pdb->path = path;
    const char* header = bytes.constData();
    PdbInfo& info = pdb->info;
    std::memcpy(info.name, header, 32); // name[32] and name[33] stay zero
    info.attributes = ReadBe16(header + 32);
    info.version = ReadBe16(header + 34);
    info.creationDate = PalmDateToUnix(ReadBe32(header + 36));
    info.modificationDate = PalmDateToUnix(ReadBe32(header + 40));
    info.backupDate = PalmDateToUnix(ReadBe32(header + 44));
    info.modificationNumber = ReadBe32(header + 48);
    const qint64 appInfoOffset = ReadBe32(header + 52);
    const qint64 sortInfoOffset = ReadBe32(header + 56);
    info.type = ReadBe32(header + 60);
    info.creator = ReadBe32(header + 64);
    pdb->uniqueIdSeed = ReadBe32(header + 68);
    pdb->nextRecordListId = ReadBe32(header + 72);
    pdb->entryCount = ReadBe16(header + 76);

    if (pdb->nextRecordListId != 0) {
        Report(path, "extended format not supported", diagnostic);
        return nullptr;
    }
    pdb->resource = (info.attributes & 0x0001) != 0;
    pdb->entrySize = pdb->resource ? kResourceEntrySize : kRecordEntrySize;

    const qint64 fileSize = bytes.size();
    if (fileSize < kHeaderSize + qint64(pdb->entryCount) * pdb->entrySize) {
        Report(path, "file too short", diagnostic);
        return nullptr;
    }
    ReadEntries(*pdb, header + kHeaderSize);
    if (const char* reason = ComputeEntrySizes(*pdb, fileSize)) {
        Report(path, reason, diagnostic);
        return nullptr;
    }

    // The blocks lie between the record list and the first record's data, sort
    // information after application information.
    qint64 end = pdb->entries.empty() ? fileSize : pdb->entries.front().offset;
    qint64 sortInfoSize = 0;
    if (sortInfoOffset != 0) {
        if (sortInfoOffset > end) {
            Report(path, "sort information offset out of range", diagnostic);
            return nullptr;
        }
        sortInfoSize = end - sortInfoOffset;
        end = sortInfoOffset;
    }
    qint64 appInfoSize = 0;
    if (appInfoOffset != 0) {
        if (appInfoOffset > end) {
            Report(path, "application information offset out of range", diagnostic);
            return nullptr;
        }
        appInfoSize = end - appInfoOffset;
    }
    if (appInfoSize != 0)
        pdb->appInfo = bytes.mid(appInfoOffset, appInfoSize);
    if (sortInfoSize != 0)
        pdb->sortInfo = bytes.mid(sortInfoOffset, sortInfoSize);
    return pdb;
}

std::unique_ptr<PdbFile> OpenPdb(const QString& path)
{
    // Only a regular file is read, and never more than the format can address. A
    // large one may be mapped instead: the image is only ever read.
    QByteArray image;
    const BoundedRead read = ReadBoundedFileImage(path, kMaxFileSize, &image);
    if (read != BoundedRead::Ok) {
        Report(path, BoundedReadText(read), nullptr);
        return nullptr;
    }
    return OpenPdbFromBytes(image, path, nullptr);
}

namespace {

// The entry of a readable record, or null (view cleared) when it cannot be read.
const PdbEntry* ReadableEntry(const PdbFile& pdb, int index, RecordView& view)
{
    view = RecordView{};
    // The entry count can run ahead of the entries (notes created since the open).
    if (pdb.writing || pdb.resource || index < 0 || index >= pdb.entryCount ||
        size_t(index) >= pdb.entries.size())
        return nullptr;
    const PdbEntry& entry = pdb.entries[size_t(index)];
    if (entry.offset < 0 || entry.size < 0 || qint64(entry.offset) + entry.size > pdb.image.size())
        return nullptr;
    return &entry;
}

void FillView(const PdbEntry& entry, int index, const char* data, RecordView& view)
{
    view.index = index;
    view.size = entry.size;
    view.uniqueId = entry.uniqueId;
    view.flags = int(entry.attributes & 0xF0);
    view.category = int(entry.attributes & 0x0F);
    view.data = data;
}

} // namespace

int ReadPdbRecord(PdbFile& pdb, int index, RecordView& view)
{
    const PdbEntry* entry = ReadableEntry(pdb, index, view);
    if (!entry)
        return -1;

    if (pdb.readBuffer.size() < entry->size) {
        // Allocated once with room for ordinary records; grown for larger ones, never shrunk.
        const qsizetype wanted =
            pdb.readBuffer.isEmpty() ? std::max<qsizetype>(kMinReadBuffer, entry->size) : entry->size;
        pdb.readBuffer.resize(wanted);
    } else if (pdb.readBuffer.isEmpty()) {
        pdb.readBuffer.resize(kMinReadBuffer);
    }
    char* buffer = pdb.readBuffer.data();
    if (entry->size > 0)
        std::memcpy(buffer, pdb.image.constData() + entry->offset, size_t(entry->size));
    FillView(*entry, index, buffer, view);
    return 0;
}

int PeekPdbRecord(const PdbFile& pdb, int index, RecordView& view)
{
    const PdbEntry* entry = ReadableEntry(pdb, index, view);
    if (!entry)
        return -1;
    FillView(*entry, index, pdb.image.constData() + entry->offset, view);
    return 0;
}

} // namespace brenmoor
