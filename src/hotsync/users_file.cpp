#include "hotsync/users_file.h"

#include <QtEndian>

namespace brenmoor {

namespace {

constexpr qsizetype kFirstRecord = 13;

// Moves at past the next 0x01 0x80 pair. A byte 0x01 is always taken together with
// the byte after it, so 0x01 0x01 0x80 holds no pair. False when the bytes run out.
bool SkipToNextRecord(const QByteArray& bytes, qsizetype& at)
{
    const qsizetype size = bytes.size();
    while (at < size) {
        if (quint8(bytes[at]) != 0x01) {
            ++at;
            continue;
        }
        const bool pair = at + 1 < size && quint8(bytes[at + 1]) == 0x80;
        at += 2;
        if (pair)
            return true;
    }
    return false;
}

} // namespace

std::vector<PalmUser> ReadUsersFile(const QByteArray& file)
{
    const QByteArray bytes = file.left(kUsersFileReadLimit);
    std::vector<PalmUser> users;
    if (bytes.isEmpty())
        return users;
    const int count = quint8(bytes[0]);
    const qsizetype size = bytes.size();
    qsizetype at = kFirstRecord;
    while (int(users.size()) < count) {
        // userId (2), unused (2), name length (1), name, folder length (1), folder.
        if (at + 5 > size)
            break;
        const int nameLength = quint8(bytes[at + 4]);
        const qsizetype folderLengthAt = at + 5 + nameLength;
        if (folderLengthAt + 1 > size)
            break;
        const int folderLength = quint8(bytes[folderLengthAt]);
        const qsizetype end = folderLengthAt + 1 + folderLength;
        if (end > size)
            break;
        PalmUser user;
        user.userId = qFromLittleEndian<quint16>(bytes.constData() + at);
        user.name = bytes.mid(at + 5, nameLength);
        user.directory = bytes.mid(folderLengthAt + 1, folderLength);
        users.push_back(std::move(user));
        at = end;
        if (int(users.size()) < count && !SkipToNextRecord(bytes, at))
            break;
    }
    return users;
}

bool IsSafeUserDirectory(const QByteArray& directory)
{
    if (directory == "." || directory == "..")
        return false;
    // Separators of every platform, and drive letters: users.dat comes from Windows.
    if (directory.contains('/') || directory.contains('\\') || directory.contains(':'))
        return false;
    return !directory.contains('\0');
}

} // namespace brenmoor
