#pragma once

// One fuzz input for the users.dat reader: the users read never outnumber the count
// byte, every record lies within the first 1000 bytes, and the bytes past them change
// nothing. Shared by the libFuzzer target and the test that replays the corpus.

#include "hotsync/users_file.h"

#include <QByteArray>

namespace brenmoor::fuzz {

// Returns false when an invariant does not hold (the fuzzer aborts on it).
inline bool FuzzOneUsersFile(const QByteArray& input)
{
    // Copy into a block of exactly the input's size, so the sanitizer sees overreads.
    const QByteArray bytes(input.constData(), input.size());
    const std::vector<PalmUser> users = ReadUsersFile(bytes);
    if (bytes.isEmpty())
        return users.empty();
    if (users.size() > size_t(quint8(bytes[0])))
        return false;
    qsizetype used = 13;
    for (const PalmUser& user : users) {
        used += 6 + user.name.size() + user.directory.size();
        (void)IsSafeUserDirectory(user.directory);
    }
    if (!users.empty() && used > qMin(bytes.size(), kUsersFileReadLimit))
        return false;
    if (bytes.size() < kUsersFileReadLimit)
        return true;
    // Past the window, nothing counts: not even bytes that would complete a record.
    const std::vector<PalmUser> again =
        ReadUsersFile(bytes.left(kUsersFileReadLimit) + QByteArray("\x01\x80\x01\x00\x00\x00\x00\x00", 8));
    if (again.size() != users.size())
        return false;
    for (size_t n = 0; n < users.size(); ++n)
        if (again[n].name != users[n].name || again[n].directory != users[n].directory ||
            again[n].userId != users[n].userId)
            return false;
    return true;
}

} // namespace brenmoor::fuzz
