#pragma once

// The Palm Desktop's users.dat as far as the program reads it: a user count at byte 0
// and, from byte 13, one record per user (user ID, name, folder name). Records are
// separated by filler that ends with the byte pair 0x01 0x80. Only the first 1000
// bytes of the file count.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace brenmoor {

struct PalmUser {
    QByteArray name;      // the HotSync user name, single-byte characters
    QByteArray directory; // the user's folder below the Palm Desktop folder
    quint16 userId = 0;
};

inline constexpr qsizetype kUsersFileReadLimit = 1000;

// The users in file order. A record that does not lie wholly within the first
// kUsersFileReadLimit bytes ends the list; the users before it remain.
std::vector<PalmUser> ReadUsersFile(const QByteArray& bytes);

// Whether a folder name from users.dat keeps the copy inside the Palm Desktop folder:
// not absolute, no path separator, not "." or "..".
bool IsSafeUserDirectory(const QByteArray& directory);

} // namespace brenmoor
