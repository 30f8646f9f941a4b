#include "storage/platform_file.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#if defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brenmoor {

bool SyncHandleToDisk(int handle, QString* reason)
{
#ifdef Q_OS_WIN
    // Qt's files on Windows have no C run-time handle; QSaveFile flushes them itself.
    if (handle < 0)
        return true;
    const bool ok = _commit(handle) == 0;
#else
    int result;
    do
        result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    // File systems that cannot sync (some pipes and virtual file systems) say so
    // with EINVAL; that is no lost data.
    const bool ok = result == 0 || errno == EINVAL;
#endif
    if (!ok && reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return ok;
}

void StartWritingToDisk(int handle, qint64 offset, qint64 length)
{
#if defined(Q_OS_LINUX)
    if (handle >= 0 && length > 0)
        (void)::sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    // Elsewhere the sync at the end writes everything.
    Q_UNUSED(handle);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

void PrepareLargeBuffer(char* data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Large pages are 2 MB: a buffer smaller than a few of them gains nothing.
    constexpr qint64 kLargePage = 2 * 1024 * 1024;
    if (!data || size < 2 * kLargePage)
        return;
    // The whole system pages inside the buffer (madvise takes page-aligned ranges).
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + std::uintptr_t(size)) & ~(page - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void CopyOwnerAndGroup(int handle, const QString& originalPath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
    Q_UNUSED(originalPath);
#else
    struct stat original {};
    struct stat replacement {};
    if (::stat(QFile::encodeName(originalPath).constData(), &original) != 0 ||
        ::fstat(handle, &replacement) != 0)
        return;
    if (original.st_uid == replacement.st_uid && original.st_gid == replacement.st_gid)
        return;
    if (::fchown(handle, original.st_uid, original.st_gid) == 0)
        return;
    if (original.st_gid != replacement.st_gid)
        (void)::fchown(handle, uid_t(-1), original.st_gid);
#endif
}

#if !defined(Q_OS_WIN)
namespace {

// Whether the file system of path is known to keep no second names (FAT and exFAT):
// there the old backup is not removed in vain before the copy replaces it.
bool KeepsNoSecondNames(const char* path)
{
#if defined(Q_OS_LINUX)
    constexpr long kFat = 0x4d44;       // MSDOS_SUPER_MAGIC, also vfat
    constexpr long kExFat = 0x2011BAB0; // EXFAT_SUPER_MAGIC
    struct statfs info {};
    if (::statfs(path, &info) != 0)
        return false;
    const long type = long(info.f_type);
    return type == kFat || type == kExFat;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace
#endif

bool LinkAsBackup(const QString& existing, const QString& backup)
{
#ifdef Q_OS_WIN
    Q_UNUSED(existing);
    Q_UNUSED(backup);
    return false;
#else
    const QByteArray from = QFile::encodeName(existing);
    const QByteArray to = QFile::encodeName(backup);
    struct stat file {};
    if (::stat(from.constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    struct stat old {};
    if (::lstat(to.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return false;
        // Already the same file (a save whose last step failed leaves that): fine unless
        // it has a third name.
        if (old.st_dev == file.st_dev && old.st_ino == file.st_ino)
            return file.st_nlink == 2;
    } else if (errno != ENOENT) {
        return false;
    }
    // A file with a name elsewhere could be written in place through it later, which
    // would change the backup too.
    if (file.st_nlink != 1 || KeepsNoSecondNames(from.constData()))
        return false;
    // Between these two steps there is no backup, but the file itself is still the
    // previous version, whole: a crash there loses nothing that the save had to keep.
    if (::unlink(to.constData()) != 0 && errno != ENOENT)
        return false;
    return ::link(from.constData(), to.constData()) == 0;
#endif
}

#ifndef Q_OS_WIN
namespace {

// Closes replaced files one at a time on a thread of its own; the last close is
// waited for when the program ends (the system would wait for it there anyway).
class BackgroundCloser {
public:
    ~BackgroundCloser()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (worker_.joinable())
            worker_.join();
    }

    void close(int handle)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (worker_.joinable())
            worker_.join();
        try {
            worker_ = std::thread([handle] { ::close(handle); });
        } catch (const std::system_error&) {
            ::close(handle); // no thread to be had: close it here
            return;
        }
        // A new thread waits for a processor; on a single one it would wait until this
        // thread next waits (at the end of the program), and the wait for the file
        // system would overlap nothing. Let it start the close now.
        std::this_thread::yield();
    }

private:
    std::mutex mutex_;
    std::thread worker_;
};

BackgroundCloser& Closer()
{
    static BackgroundCloser closer;
    return closer;
}

} // namespace
#endif

int HoldReplacedFile(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return -1;
#else
    // Nonblocking, so that a pipe put there meanwhile cannot hold the save up.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return handle;
#endif
}

void ReleaseReplacedFile(int handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
#else
    if (handle >= 0)
        Closer().close(handle);
#endif
}

bool IsRegularFileHandle(int handle)
{
    if (handle < 0)
        return true;
#ifdef Q_OS_WIN
    struct _stat64 info {};
    if (::_fstat64(handle, &info) != 0)
        return false;
    return (info.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
#endif
}

} // namespace brenmoor
