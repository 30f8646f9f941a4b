#pragma once

// The few file operations Qt does not offer portably: forcing written bytes to the
// disk (and starting that early), a second name for a file, giving a replacement file the owner and group of
// the file it replaces, and telling a regular file from a device or a pipe by its open handle. Every system
// call of the readers and writers lives behind these functions.

#include <QString>

#include <thread>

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
// file read into memory, the records of a load): on Linux it asks for large pages for
// a buffer of megabytes, so that filling it takes a few hundred page faults instead of
// thousands, and releasing it is quicker too; a smaller one of a few hundred pages or
// more gets them all at once instead of one page fault each. Only a hint; nothing
// happens to a small buffer or where the system offers neither.
void PrepareLargeBuffer(char* data, qint64 size);

// Prepares a freshly allocated buffer as PrepareLargeBuffer does, but brings its pages
// in (each one zeroed by the system) on a thread of its own while the caller fills
// the buffer from the front: the thread soon runs ahead of the caller, whose own first
// touches of a page it has not reached yet take the page as usual. The thread only
// asks the system for the pages and never touches their bytes, so the buffer's bytes
// are the caller's alone. The destructor waits for the thread; keep the preparation no
// longer than the buffer. Where no thread is to be had, or the system offers no way to
// bring pages in, it is PrepareLargeBuffer.
class LargeBufferPreparation {
public:
    LargeBufferPreparation(char* data, qint64 size);
    ~LargeBufferPreparation();
    LargeBufferPreparation(const LargeBufferPreparation&) = delete;
    LargeBufferPreparation& operator=(const LargeBufferPreparation&) = delete;

private:
    std::thread thread_;
};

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
// Asks, without waiting, that the cached pages of a file held by HoldReplacedFile be
// dropped now, on the thread that closes it: freeing a file drops its pages first, a
// millisecond or more of processor time for a file of megabytes, and a writer that
// asks for it while its new file syncs takes that off the step after the rename. Only
// for a file that is going away (the file itself is untouched, its pages are read again
// should anyone still need them); a negative handle is ignored.
void DropReplacedFileCache(int handle);

// A file kept in memory whole while it is open (a database's image) is mapped where
// that is as safe as reading it, and read otherwise: mapping gives the bytes at once,
// while a read first has the system clear and hand over fresh memory for all of them.
// On Linux only, for a regular file of at least a megabyte on a local file system
// known to keep mapped files whole (ext2/3/4, XFS, Btrfs, tmpfs), and only when the
// file takes a read lease: nobody has it open for writing, and whoever opens it for
// writing or truncates it from then on waits until the lease is released. A mapped
// file changed or cut short under the program would change the notes under it or crash
// it; with the lease held, neither can happen. A thread of low priority then copies the
// image, a piece at a time, into memory of the program's own, moving each copy over its
// place in one step (a reader sees the same bytes throughout), and releases the lease
// when the last piece is copied: from then on the image is as private as a read one.
// It starts a second after the open (so as not to slow the load that reads the image
// at once), or at once when someone waits for the file; a program that ends before
// has its lease released by the system.
// The image is an ordinary QByteArray whose bytes begin on a page; nothing may write to
// it in place, grow it, or rely on its data staying at that address once it is shared
// (the copying thread holds a reference of its own, so any change detaches a copy).
//
// Maps the regular file open for reading as handle (left open; the image keeps a
// handle of its own) into *image, when it is at most limit bytes and all of the above
// holds. False, with *image untouched and nothing held, otherwise: the caller reads it.
bool MapFileImage(int handle, qint64 limit, QByteArray* image);

// For tests: waits until every mapped image is private (its lease released), or its
// copying stopped on an error (the image then stays mapped, its lease held until the
// program ends). Never while the copying is held back.
void WaitUntilFileImagesPrivate();
// For tests: holds the copying back (between two pieces) while held is true.
void HoldFileImageCopying(bool held);
// For tests: how many images have been mapped since the program started.
int MappedFileImageCount();

// Whether the open handle is a regular file (not a device, pipe, socket or folder).
// True where the system cannot tell (a Qt file on Windows has no C run-time handle;
// the caller checks the path too).
bool IsRegularFileHandle(int handle);

} // namespace brenmoor
