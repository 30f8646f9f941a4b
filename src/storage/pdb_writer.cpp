// Writing the header part of a database: header, record list, gap, application and
// sort information. The caller appends the records in entry order afterwards.

#include "storage/byte_order.h"
#include "storage/pdb_file.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstdio>
#include <limits>

namespace brenmoor {

namespace {

constexpr int kHeaderSize = 78;
constexpr int kGapSize = 2;
constexpr int kMaxEntries = 65535; // the file counts entries in 16 bits

// The text goes out in the local 8-bit encoding and is flushed at once, so the message appears
// even when stdout is buffered.
void ReportToStdout(const PdbFile& pdb, const QString& reason)
{
    const QString line = pdb.path + QStringLiteral(": ") + reason;
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Everything up to the record data, with each entry's offset set from the sizes.
// Returns false when the offsets do not fit the file's 32-bit fields.
bool BuildHeaderPart(PdbFile& pdb, QByteArray& out)
{
    const int count = pdb.entryCount;
    // File position of the first byte after the gap, kept in 64 bits so that large sums cannot
    // wrap before they are checked. Three entries of 8 bytes give 78 + 24 + 2 = 104.
    qint64 running = kHeaderSize + qint64(count) * pdb.entrySize + kGapSize;
    out.reserve(PdbHeaderPartSize(pdb));

    const PdbInfo& info = pdb.info;
    // Exactly 32 bytes are copied, zeros included. With the fields up to the entry count this must
    // come to kHeaderSize, or every offset below is off.
    out.append(info.name, 32);
    AppendBe16(out, quint16(info.attributes));
    AppendBe16(out, quint16(info.version));
    AppendBe32(out, UnixDateToPalm(info.creationDate));
    AppendBe32(out, UnixDateToPalm(info.modificationDate));
    AppendBe32(out, UnixDateToPalm(info.backupDate));
    AppendBe32(out, info.modificationNumber);
    // Offset 0 stands for an absent block. The sort information follows the application
    // information directly, in the order both are appended at the end.
    AppendBe32(out, pdb.appInfo.isEmpty() ? 0u : quint32(running));
    running += pdb.appInfo.size();
    AppendBe32(out, pdb.sortInfo.isEmpty() ? 0u : quint32(running));
    running += pdb.sortInfo.size();
    AppendBe32(out, info.type);
    AppendBe32(out, info.creator);
    AppendBe32(out, pdb.uniqueIdSeed);
    AppendBe32(out, pdb.nextRecordListId);
    AppendBe16(out, quint16(count));

    for (int i = 0; i < count; ++i) {
        PdbEntry& entry = pdb.entries[size_t(i)];
        // Only an entry's start is tested, against the signed limit because the offset is stored
        // as qint32. On failure earlier entries already have new offsets.
        if (entry.size < 0 || running > std::numeric_limits<qint32>::max())
            return false;
        entry.offset = qint32(running);
        if (pdb.resource) {
            AppendBe32(out, entry.resourceType);
            AppendBe16(out, quint16(entry.resourceId));
            AppendBe32(out, quint32(entry.offset));
        } else {
            AppendBe32(out, quint32(entry.offset));
            // Attributes take the top byte and the unique ID the low 24 bits: 0x40 and 0x123 give
            // 0x40000123.
            AppendBe32(out, ((entry.attributes & 0xFFu) << 24) | (entry.uniqueId & 0xFFFFFFu));
        }
        running += entry.size;
    }
    out.append(kGapSize, '\0');
    out.append(pdb.appInfo);
    out.append(pdb.sortInfo);
    return true;
}

} // namespace

// Must add up the same parts as BuildHeaderPart, which reserves its buffer from this. A negative
// count is taken as zero.
qint64 PdbHeaderPartSize(const PdbFile& pdb)
{
    return kHeaderSize + qint64(qMax(0, pdb.entryCount)) * pdb.entrySize + kGapSize + pdb.appInfo.size() +
           pdb.sortInfo.size();
}

// Does nothing to the device unless pdb.writing is set. An errorFlag set before the call also
// gives -1.
int WritePdbHeader(PdbFile& pdb, QIODevice& out)
{
    if (pdb.writing) {
        // Checked before the count is narrowed to 16 bits, where 65536 would become 0.
        if (pdb.entryCount > kMaxEntries) {
            ReportToStdout(pdb, QStringLiteral("too many records to write: %1 (at most %2)")
                                    .arg(pdb.entryCount)
                                    .arg(kMaxEntries));
            pdb.errorFlag = true;
        } else if (pdb.entryCount < 0 || size_t(pdb.entryCount) > pdb.entries.size()) {
            ReportToStdout(pdb, QStringLiteral("record count %1 does not match the %2 record entries")
                                    .arg(pdb.entryCount)
                                    .arg(pdb.entries.size()));
            pdb.errorFlag = true;
        } else {
            QByteArray headerPart;
            // Built in memory first, so that a failure here leaves the device untouched.
            if (!BuildHeaderPart(pdb, headerPart)) {
                ReportToStdout(pdb, QStringLiteral("records too large for the file format"));
                pdb.errorFlag = true;
            } else if (out.write(headerPart) != headerPart.size()) {
                pdb.errorFlag = true;
            } else if (auto* file = qobject_cast<QFileDevice*>(&out)) {
                // A file device may only have buffered the bytes, so a full disk can first show at
                // the flush.
                if (!file->flush() || file->error() != QFileDevice::NoError)
                    pdb.errorFlag = true;
            }
        }
    }
    return pdb.errorFlag ? -1 : 0;
}

} // namespace brenmoor
