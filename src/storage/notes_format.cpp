// Recognising and creating notes databases.

#include "storage/notes_format.h"

#include "storage/safe_write.h"

#include <QFile>

#include <cstring>

namespace brenmoor {

namespace {

constexpr int kValidatedBytes = 100;

QByteArray BuildTemplate()
{
    QByteArray bytes;
    auto hex = [&bytes](const char* text) { bytes.append(QByteArray::fromHex(text)); };
    auto padded = [&bytes](const char* text, int width) {
        QByteArray field(text);
        field.resize(width, '\0');
        bytes.append(field);
    };

    bytes.append("CorvellDB");
    hex("0000004D0000A02C006800182B6800060001002500 00A0"); // rest of the name field
    hex("0008 0000");                                       // attributes (backup), version
    hex("34E0DF3C 34E0DF54 00000000");                      // 1970-based dates, no backup
    hex("00000004 00000050 00000000");                      // modification number, block offsets
    bytes.append(kNotesType);
    bytes.append(kNotesCreator);
    hex("00000000 00000000 0000"); // unique ID seed, next record list ID, no records
    hex("0000");                   // gap
    // Application information.
    hex("0006"); // names of categories 1 and 2 changed
    padded("Unfiled", 16);
    padded("Business", 16);
    padded("Personal", 16);
    bytes.append(13 * 16, '\0');
    hex("000102030405060708090A0B0C0D0E0F");
    hex("0F00"); // last category ID, padding
    // The handheld's bytes, carried as they are.
    bytes.append(16, '\0');
    hex("044C010000FF");
    bytes.append(18, '\0');
    bytes.append(8, '\xFF');
    return bytes;
}

} // namespace

const QByteArray& EmptyDatabaseTemplate()
{
    static const QByteArray bytes = BuildTemplate();
    return bytes;
}

int ValidateNotesDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray head = file.read(kValidatedBytes);
    if (head.size() < kValidatedBytes)
        return 1;
    const bool matches = std::memcmp(head.constData() + 60, kNotesType, 4) == 0 &&
                         std::memcmp(head.constData() + 64, kNotesCreator, 4) == 0;
    // A resource database's entries are not records, whatever its type says.
    const bool resource = (head[33] & 0x01) != 0;
    return matches && !resource ? 0 : 1;
}

int CreateEmptyDatabase(const QString& path, QString* reason)
{
    // Written whole or not at all, so a failure never leaves a partial database behind.
    return SafeWriteFile(path, EmptyDatabaseTemplate(), reason) ? 0 : 1;
}

} // namespace brenmoor
