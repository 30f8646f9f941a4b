#pragma once

// One fuzz input for the container and the record codec: open the bytes as a
// database, decode every record, and check that writing the database back gives a
// file that opens again with the same blocks and records. Shared by the libFuzzer
// target and the test that replays the corpus and every crash input found.

#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <vector>

namespace brenmoor::fuzz {

// Returns false when an invariant does not hold (the fuzzer aborts on it).
inline bool FuzzOneDatabase(const QByteArray& bytes)
{
    QString diagnostic;
    std::unique_ptr<PdbFile> pdb = OpenPdbFromBytes(bytes, QStringLiteral("fuzz"), &diagnostic);
    if (!pdb)
        return diagnostic.startsWith(QStringLiteral("fuzz: ")); // every refusal says why
    if (pdb->resource)
        return true; // its entries are not records

    std::vector<QByteArray> records;
    for (int i = 0; i < pdb->entryCount; ++i) {
        RecordView view;
        if (ReadPdbRecord(*pdb, i, view) != 0)
            return false;
        // An allocation of exactly the record's size, so that the address sanitizer
        // sees any read past its end.
        const std::vector<char> exact(view.data, view.data + view.size);
        const DecodedRecord decoded = DecodeRecord(exact.data(), view.size);
        NoteRecord note;
        note.title = decoded.title;
        note.setText(decoded.text);
        note.isPicture = decoded.isPicture;
        note.pictureWidth = decoded.pictureWidth;
        note.pictureHeight = decoded.pictureHeight;
        note.pictureData = decoded.pictureData;
        if (EncodeRecord(note, decoded.flags, decoded.depth).size() != EncodedRecordSize(note))
            return false;
        records.emplace_back(view.data, view.size);
    }

    pdb->writing = true;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (WritePdbHeader(*pdb, out) != 0)
        return false;
    QByteArray image = out.data();
    for (const QByteArray& record : records)
        image.append(record);
    std::unique_ptr<PdbFile> again = OpenPdbFromBytes(image, QStringLiteral("fuzz"), &diagnostic);
    if (!again || again->entryCount != pdb->entryCount || again->appInfo != pdb->appInfo ||
        again->sortInfo != pdb->sortInfo)
        return false;
    for (int i = 0; i < again->entryCount; ++i) {
        RecordView view;
        if (ReadPdbRecord(*again, i, view) != 0 || QByteArray(view.data, view.size) != records[size_t(i)] ||
            again->entries[size_t(i)].attributes != pdb->entries[size_t(i)].attributes ||
            again->entries[size_t(i)].uniqueId != pdb->entries[size_t(i)].uniqueId)
            return false;
    }
    return true;
}

} // namespace brenmoor::fuzz
