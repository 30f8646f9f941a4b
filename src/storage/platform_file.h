#pragma once

// The few file operations Qt does not offer portably: forcing written bytes to the
// disk and giving a replacement file the owner and group of the file it replaces.
// Everything system-specific of the writers lives behind these two functions.

#include <QString>

namespace brenmoor {

// Forces the bytes written through the open handle to the disk. False with the
// system's reason in *reason when the system reports that they did not get there
// (a full disk can show up only now on some file systems).
bool SyncHandleToDisk(int handle, QString* reason);

// Gives the file open as handle the owner and group of the file at originalPath,
// where the user may set them: owner and group, else the group alone, else nothing
// (a user may not hand a file to someone else). Does nothing on Windows, where a
// replaced file's owner comes from its folder.
void CopyOwnerAndGroup(int handle, const QString& originalPath);

} // namespace brenmoor
