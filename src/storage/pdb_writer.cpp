// Writing the header part of a database: header, record list, gap, application and
// sort information. The caller appends the records in entry order afterwards.

#include "storage/pdb_file.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <limits>

namespace brenmoor {

namespace {

constexpr int kHeaderSize = 78;
constexpr int kGapSize = 2;
constexpr int kMaxEntries = 65535; // the file counts entries in 16 bits
// Bytes of one entry of the record list as written: type, ID and offset of a
// resource; offset, attributes and unique ID of a record.
constexpr int kResourceEntryBytes = 10;
constexpr int kRecordEntryBytes = 8;

void ReportToStdout(const PdbFile& pdb, const QString& reason)
{
    const QString line = pdb.path + QStringLiteral(": ") + reason;
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Big-endian fields stored one after another into a buffer sized for them beforehand:
// a record list of thousands of entries is tens of thousands of fields, each of which
// an append to a QByteArray would check and grow for.
class FieldWriter {
public:
    explicit FieldWriter(char* at) : at_(at) {}
    void be16(quint16 value)
    {
        qToBigEndian(value, at_);
        at_ += 2;
    }
    void be32(quint32 value)
    {
        qToBigEndian(value, at_);
        at_ += 4;
    }
    void bytes(const char* data, qsizetype size)
    {
        if (size > 0)
            std::memcpy(at_, data, size_t(size));
        at_ += size;
    }
    void zeros(qsizetype size)
    {
        std::memset(at_, 0, size_t(size));
        at_ += size;
    }

private:
    char* at_;
};

// Everything up to the record data, with each entry's offset set from the sizes.
// Returns false when the offsets do not fit the file's 32-bit fields.
bool BuildHeaderPart(PdbFile& pdb, QByteArray& out)
{
    const int count = pdb.entryCount;
    qint64 running = kHeaderSize + qint64(count) * pdb.entrySize + kGapSize;
    const qint64 listSize = qint64(qMax(0, count)) * (pdb.resource ? kResourceEntryBytes : kRecordEntryBytes);
    out.resize(kHeaderSize + listSize + kGapSize + pdb.appInfo.size() + pdb.sortInfo.size());
    FieldWriter field(out.data());

    const PdbInfo& info = pdb.info;
    field.bytes(info.name, 32);
    field.be16(quint16(info.attributes));
    field.be16(quint16(info.version));
    field.be32(UnixDateToPalm(info.creationDate));
    field.be32(UnixDateToPalm(info.modificationDate));
    field.be32(UnixDateToPalm(info.backupDate));
    field.be32(info.modificationNumber);
    field.be32(pdb.appInfo.isEmpty() ? 0u : quint32(running));
    running += pdb.appInfo.size();
    field.be32(pdb.sortInfo.isEmpty() ? 0u : quint32(running));
    running += pdb.sortInfo.size();
    field.be32(info.type);
    field.be32(info.creator);
    field.be32(pdb.uniqueIdSeed);
    field.be32(pdb.nextRecordListId);
    field.be16(quint16(count));

    for (int i = 0; i < count; ++i) {
        PdbEntry& entry = pdb.entries[size_t(i)];
        if (entry.size < 0 || running > std::numeric_limits<qint32>::max())
            return false;
        entry.offset = qint32(running);
        if (pdb.resource) {
            field.be32(entry.resourceType);
            field.be16(quint16(entry.resourceId));
            field.be32(quint32(entry.offset));
        } else {
            field.be32(quint32(entry.offset));
            field.be32(((entry.attributes & 0xFFu) << 24) | (entry.uniqueId & 0xFFFFFFu));
        }
        running += entry.size;
    }
    field.zeros(kGapSize);
    field.bytes(pdb.appInfo.constData(), pdb.appInfo.size());
    field.bytes(pdb.sortInfo.constData(), pdb.sortInfo.size());
    return true;
}

} // namespace

qint64 PdbHeaderPartSize(const PdbFile& pdb)
{
    return kHeaderSize + qint64(qMax(0, pdb.entryCount)) * pdb.entrySize + kGapSize + pdb.appInfo.size() +
           pdb.sortInfo.size();
}

int WritePdbHeader(PdbFile& pdb, QIODevice& out)
{
    if (pdb.writing) {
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
            if (!BuildHeaderPart(pdb, headerPart)) {
                ReportToStdout(pdb, QStringLiteral("records too large for the file format"));
                pdb.errorFlag = true;
            } else if (out.write(headerPart) != headerPart.size()) {
                pdb.errorFlag = true;
            } else if (auto* file = qobject_cast<QFileDevice*>(&out)) {
                if (!file->flush() || file->error() != QFileDevice::NoError)
                    pdb.errorFlag = true;
            }
        }
    }
    return pdb.errorFlag ? -1 : 0;
}

} // namespace brenmoor
