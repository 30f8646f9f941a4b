#pragma once

// The few file operations Qt does not offer portably: forcing written bytes to the
// disk (and starting that early), a second name for a file, giving a replacement file the owner and group of
// the file it replaces, and telling a regular file from a device or a pipe by its open handle. Every system
// call of the readers and writers lives behind these functions.

#include <QString>

namespace brenmoor {

// Forces the bytes written through the open handle to the disk. False with the
// system's reason in *reason when the system reports that they did not get there
// (a full disk can show up only now on some file systems).
bool SyncHandleToDisk(int handle, QString* reason);

// Asks the system to start writing the bytes at [offset, offset + length) of the open
// handle to the disk now, without waiting, so that the sync at the end of a long write
// finds most of them there already. Only a hint: a failure shows at the sync.
void StartWritingToDisk(int handle, qint64 offset, qint64 length);

// Prepares a freshly allocated buffer of size bytes that is about to be filled whole (a
// file read into memory): on Linux it asks for large pages, so that filling it takes
// a few hundred page faults instead of thousands, and releasing it is quicker too.
// Only a hint; nothing happens to a small buffer or where the system has no such pages.
void PrepareLargeBuffer(char* data, qint64 size);

// Gives the file open as handle the owner and group of the file at originalPath,
// where the user may set them: owner and group, else the group alone, else nothing
// (a user may not hand a file to someone else). Does nothing on Windows, where a
// replaced file's owner comes from its folder.
void CopyOwnerAndGroup(int handle, const QString& originalPath);

// Makes the regular file at existing also known as backup (a hard link), in place of
// the plain file backup names: the old backup is removed and existing linked to its
// name, so that no other name is ever made (a crash leaves nothing behind) and the
// file itself is never touched. True also when backup already is existing under a
// second name. False, with the file untouched, where existing has other names, the
// old backup is no plain file (a folder, a symbolic link, a device) or cannot be
// removed, or the file system keeps no second names (always on Windows; FAT and exFAT
// are known before anything is removed); the old backup is then gone only if the link
// itself failed.
bool LinkAsBackup(const QString& existing, const QString& backup);

// The blocks of a file are freed when its last name goes and its last handle closes;
// for a file of megabytes that takes the file system several milliseconds, mostly
// spent waiting. A replaced file held open by HoldReplacedFile is freed only when
// ReleaseReplacedFile closes it, which it does on a thread of its own, so that the
// rename that replaces the file does not wait for that.
// A handle to the file at path for that (read only), or -1 where the file cannot be
// opened or the system does not need it (Windows: an open file could block its
// replacement there).
int HoldReplacedFile(const QString& path);
// Closes a handle from HoldReplacedFile without waiting for it (a negative handle is
// ignored). The last of these closes finishes before the program ends.
void ReleaseReplacedFile(int handle);

// Whether the open handle is a regular file (not a device, pipe, socket or folder).
// True where the system cannot tell (a Qt file on Windows has no C run-time handle;
// the caller checks the path too).
bool IsRegularFileHandle(int handle);

} // namespace brenmoor
