#pragma once

// Building container images in memory for the storage tests.

#include "storage/pdb_file.h"

#include <QBuffer>
#include <QByteArray>

#include <cstring>
#include <vector>

namespace brenmoor::test {

struct TestRecord {
    QByteArray data;
    quint32 attributes = 0;
    quint32 uniqueId = 0;
};

// A writable PdbFile with the given blocks and one entry per record.
inline PdbFile MakePdb(const std::vector<TestRecord>& records, const QByteArray& appInfo = {},
                       const QByteArray& sortInfo = {})
{
    PdbFile pdb;
    pdb.writing = true;
    std::strncpy(pdb.info.name, "TestDB", 32);
    pdb.info.type = 0x54455354;    // TEST
    pdb.info.creator = 0x74737472; // tstr
    pdb.appInfo = appInfo;
    pdb.sortInfo = sortInfo;
    for (const TestRecord& record : records) {
        PdbEntry entry;
        entry.size = qint32(record.data.size());
        entry.attributes = record.attributes;
        entry.uniqueId = record.uniqueId;
        pdb.entries.push_back(entry);
    }
    pdb.entryCount = int(records.size());
    return pdb;
}

// The header part written by WritePdbHeader followed by the records; null on failure.
inline QByteArray WriteImage(PdbFile& pdb, const std::vector<TestRecord>& records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (WritePdbHeader(pdb, buffer) != 0)
        return {};
    QByteArray image = buffer.data();
    for (const TestRecord& record : records)
        image.append(record.data);
    return image;
}

inline void PutBe32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

inline void PutBe16(QByteArray& bytes, int at, quint16 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

} // namespace brenmoor::test
