#include "storage/platform_file.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/resource.h>
#include <sys/vfs.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#endif

// Mapped file images live inside memory the allocator handed out; a sanitizer's
// allocator watches that memory itself, so there the file is read as elsewhere.
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_READ) && defined(MREMAP_FIXED)
#define BRENMOOR_MAPPED_IMAGES 1
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef BRENMOOR_MAPPED_IMAGES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef BRENMOOR_MAPPED_IMAGES
#endif
#endif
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

namespace {

#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
// Large pages are 2 MB: a buffer smaller than a few of them gains nothing from them,
// but one of a few hundred system pages still takes them all in one step rather than
// a page fault for each.
constexpr qint64 kLargePage = 2 * 1024 * 1024;
constexpr qint64 kManyPages = 256 * 1024;

// The whole system pages inside [data, data + size) (madvise takes page-aligned
// ranges), or an empty range for a buffer too small to prepare.
struct PageRange {
    void* begin = nullptr;
    size_t length = 0;
};

PageRange PreparedPages(char* data, qint64 size)
{
    if (!data || size < kManyPages)
        return {};
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + std::uintptr_t(size)) & ~(page - 1);
    if (end <= begin)
        return {};
    return {reinterpret_cast<void*>(begin), size_t(end - begin)};
}
#endif

} // namespace

void PrepareLargeBuffer(char* data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const PageRange pages = PreparedPages(data, size);
    if (pages.length == 0)
        return;
    if (size >= 2 * kLargePage) {
        (void)::madvise(pages.begin, pages.length, MADV_HUGEPAGE);
    } else {
#ifdef MADV_POPULATE_WRITE
        (void)::madvise(pages.begin, pages.length, MADV_POPULATE_WRITE);
#endif
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

LargeBufferPreparation::LargeBufferPreparation(char* data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    const PageRange pages = PreparedPages(data, size);
    if (pages.length == 0)
        return;
    // Asked for here, so that the caller's own first touches take large pages too.
    if (size >= 2 * kLargePage)
        (void)::madvise(pages.begin, pages.length, MADV_HUGEPAGE);
    try {
        thread_ = std::thread([pages] { (void)::madvise(pages.begin, pages.length, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
        if (size < 2 * kLargePage)
            (void)::madvise(pages.begin, pages.length, MADV_POPULATE_WRITE);
    }
#else
    PrepareLargeBuffer(data, size);
#endif
}

LargeBufferPreparation::~LargeBufferPreparation()
{
    if (thread_.joinable())
        thread_.join();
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

// Starts worker running body unless it runs already; false where no thread is to be had.
template <typename Body> bool StartOnce(std::thread& worker, Body&& body)
{
    if (worker.joinable())
        return true;
    try {
        worker = std::thread(std::forward<Body>(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Lets replaced files go on a thread of its own, one step at a time in the order asked
// (dropping a file's cached pages, closing it); the steps left are finished and the
// thread joined when the program ends (the system would wait for a close there anyway).
// The thread starts with the first held file, before the commit, so that the close
// after the rename starts at once.
class BackgroundCloser {
public:
    ~BackgroundCloser()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

    // Starts the thread if it is not running yet. False where no thread is to be had.
    bool start()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return startLocked();
    }

    // Drops the handle's cached pages on the thread, if it runs; a hint only.
    void dropCachedPages(int handle) { post({handle, Step::DropCachedPages}); }

    // Closes the handle on the thread once the close before it is done, so that at most
    // one replaced file is still being freed however quickly saves follow each other.
    void close(int handle)
    {
        if (!post({handle, Step::Close})) {
            ::close(handle); // no thread to be had: close it here
            return;
        }
        // On a single processor the thread would wait until this one next waits (at
        // the end of the program), and the wait for the file system would overlap
        // nothing. Let it start the close now.
        std::this_thread::yield();
    }

private:
    struct Step {
        enum Kind { DropCachedPages, Close };
        int handle;
        Kind kind;
    };

    bool startLocked()
    {
        return StartOnce(worker_, [this] { run(); });
    }

    bool post(Step step)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!startLocked())
                return false;
            if (step.kind == Step::Close) {
                closed_.wait(lock, [this] { return closesPending_ == 0; });
                ++closesPending_;
            }
            steps_.push_back(step);
        }
        wake_.notify_one();
        return true;
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !steps_.empty(); });
            if (steps_.empty())
                return;
            const Step step = steps_.front();
            steps_.pop_front();
            lock.unlock();
            if (step.kind == Step::Close) {
                ::close(step.handle);
            } else {
#if defined(Q_OS_LINUX)
                (void)::posix_fadvise(step.handle, 0, 0, POSIX_FADV_DONTNEED);
#endif
            }
            lock.lock();
            if (step.kind == Step::Close) {
                --closesPending_;
                closed_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable closed_;
    std::deque<Step> steps_;
    std::thread worker_;
    int closesPending_ = 0;
    bool stopping_ = false;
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
    if (handle >= 0)
        Closer().start();
    return handle;
#endif
}

void DropReplacedFileCache(int handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
#else
    if (handle >= 0)
        Closer().dropCachedPages(handle);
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

#ifdef BRENMOOR_MAPPED_IMAGES
namespace {

// Smaller files are read: mapping them gains little and costs a lease and a thread.
constexpr qint64 kMinMappedImage = 1024 * 1024;
// The copying moves this much at a time; between two pieces it can stop. A piece may
// be in memory twice for a moment, so it is small: with pieces of 2 MB on large pages
// (one fault each) the peak memory of a load rose by 2 MB.
constexpr size_t kCopyPiece = 512 * 1024;

// Local file systems that keep a mapped file's pages as the file holds them and hand
// out leases reliably. Network and user-space file systems may change a file without
// asking (another machine writes it) or fail to read a page later; removable media go.
bool KeepsMappedFilesWhole(int handle)
{
    constexpr long kExt = 0xEF53; // ext2, ext3 and ext4
    constexpr long kXfs = 0x58465342;
    constexpr long kBtrfs = 0x9123683E;
    constexpr long kTmpfs = 0x01021994;
    struct statfs info {};
    if (::fstatfs(handle, &info) != 0)
        return false;
    const long type = long(info.f_type);
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs;
}

// Set when someone waits for a leased file (the signal's handler may do no more).
std::atomic<bool> leaseWanted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The copying waits this long after an image was mapped before it starts, unless
// someone wants the file: a load reads the whole image at once, and a copy alongside it
// slowed it by a third (moving pieces and letting pages go disturbs every thread that
// reads the image), while a program that ends soon after, as most commands do, need
// not copy at all. Meanwhile it looks for a waiting writer this often.
constexpr std::chrono::milliseconds kSettleTime{1000};
constexpr std::chrono::milliseconds kWriterCheck{10};

void OnLeaseBreak(int)
{
    leaseWanted.store(true, std::memory_order_relaxed);
}

// Whoever wants a leased file for writing is announced by SIGIO, whose default action
// ends the program. A handler that does nothing is installed where the signal still has
// its default; one someone else installed stays, and then the file is read instead.
bool LeaseBreaksAreHarmless()
{
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO))
        return false;
    if (current.sa_handler == OnLeaseBreak || current.sa_handler == SIG_IGN)
        return true;
    if (current.sa_handler != SIG_DFL)
        return false;
    struct sigaction ours {};
    ours.sa_handler = OnLeaseBreak;
    ours.sa_flags = SA_RESTART;
    sigemptyset(&ours.sa_mask);
    return ::sigaction(SIGIO, &ours, nullptr) == 0;
}

void ReleaseLease(int handle)
{
    (void)::fcntl(handle, F_SETLEASE, F_UNLCK);
    ::close(handle);
}

// Fresh memory of the program's own over [begin, begin + size), in place of whatever
// was mapped there (nothing, if a failed mapping took the pages away).
bool PutFreshPages(char* begin, size_t size)
{
    return ::mmap(begin, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
           MAP_FAILED;
}

// Whether every page of [begin, begin + size) is mapped at all.
bool IsMapped(char* begin, size_t size)
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    return ::mincore(begin, size, resident.data()) == 0;
}

// An image whose first length bytes (whole pages) are still, or partly, the file's.
struct MappedImage {
    QByteArray image; // keeps the buffer alive and shared (so never written in place)
    int handle = -1;  // the leased file
    char* begin = nullptr;
    size_t length = 0;
    size_t copied = 0;                         // the bytes already the program's own, from begin on
    std::chrono::steady_clock::time_point due; // when the copying starts at the latest
};

// Images whose copying stopped (an error, or the end of the program) keep their file
// mapped: they stay alive, and their lease held, until the program ends, since memory
// that is still the file's must never be used again after the file may be cut short.
void Keep(MappedImage image)
{
    // Never freed, on purpose (this runs at the program's end too).
    static auto* mutex = new std::mutex;
    static auto* kept = new std::vector<MappedImage>;
    const std::lock_guard<std::mutex> lock(*mutex);
    kept->push_back(std::move(image));
}

// An image nobody else uses any more is not copied: fresh pages go over what is still
// the file's (nobody reads it), then the lease goes, and the buffer. True when it went
// (or, should the fresh pages fail, was kept); false when it is still in use.
bool LetGoIfUnused(MappedImage& image)
{
    if (!image.image.isDetached())
        return false;
    const size_t left = image.length - image.copied;
    if (left > 0 && !PutFreshPages(image.begin + image.copied, left)) {
        Keep(std::move(image));
        return true;
    }
    ReleaseLease(image.handle);
    image = MappedImage{};
    return true;
}

// Whether the whole of [data, data + size) was read from the file at offset.
bool ReadWhole(int handle, char* data, size_t size, off_t offset)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t read = ::pread(handle, data + got, size - got, offset + off_t(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        got += size_t(read);
    }
    return true;
}

// Copies one piece into fresh memory and moves the copy over its place, in one step
// for every reader: a read meanwhile waits for the move and finds the same bytes.
bool CopyPiece(MappedImage& image)
{
    char* const place = image.begin + image.copied;
    const size_t size = std::min(kCopyPiece, image.length - image.copied);
    void* const fresh = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh == MAP_FAILED)
        return false;
    // The piece's file pages are let go before the copy is filled, so that the program
    // mostly does not hold both; a read of the piece meanwhile maps them again, the
    // same bytes, as the lease keeps the file as it is. The copy is read from the
    // file, which has the same bytes too.
    (void)::madvise(place, size, MADV_DONTNEED);
    if (!ReadWhole(image.handle, static_cast<char*>(fresh), size, off_t(image.copied))) {
        ::munmap(fresh, size);
        return false;
    }
    if (::mremap(fresh, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, place) == MAP_FAILED) {
        // A refused move normally leaves the file's pages where they were; should it
        // have taken them away, the copy goes back in their place.
        bool restored = false;
        if (!IsMapped(place, size) && PutFreshPages(place, size)) {
            std::memcpy(place, fresh, size);
            restored = true;
        }
        ::munmap(fresh, size);
        if (!restored)
            return false;
    }
    image.copied += size;
    return true;
}

// The program's one copying thread, at the lowest priority: it takes a processor only
// when nothing else wants it, so the window's start is not slowed.
class ImageCopier {
public:
    ~ImageCopier()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        for (MappedImage& image : queue_)
            Keep(std::move(image));
    }

    bool start()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return StartOnce(thread_, [this] { run(); });
    }

    void add(MappedImage image)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(image));
            ++mapped_;
        }
        wake_.notify_all();
    }

    // Copies without waiting for the images to settle until the copying is idle.
    void waitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        hurried_ = true;
        wake_.notify_all();
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        hurried_ = false;
    }

    void hold(bool held)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            held_ = held;
        }
        wake_.notify_all();
    }

    int mappedCount()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return mapped_;
    }

private:
    void run()
    {
        // Per thread on Linux, and lowering one's own priority needs no privilege.
        (void)::setpriority(PRIO_PROCESS, id_t(::gettid()), 19);
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !held_); });
            const auto due = queue_.empty() ? std::chrono::steady_clock::now() : queue_.front().due;
            while (!stopping_ && !hurried_ && !leaseWanted.load(std::memory_order_relaxed) &&
                   std::chrono::steady_clock::now() < due) {
                wake_.wait_for(lock, kWriterCheck);
                letGoUnused();
            }
            if (stopping_)
                return;
            if (held_ || queue_.empty())
                continue;
            MappedImage image = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            bool copied = true;
            bool unused = false;
            while (image.copied < image.length) {
                wake_.wait(lock, [this] { return stopping_ || !held_; });
                if (stopping_) {
                    // At the end of the program the rest is not copied.
                    queue_.push_front(std::move(image));
                    busy_ = false;
                    return;
                }
                lock.unlock();
                unused = LetGoIfUnused(image);
                copied = unused || CopyPiece(image);
                lock.lock();
                if (!copied || unused)
                    break;
            }
            lock.unlock();
            if (unused) {
                // Gone already.
            } else if (copied) {
                // Nothing of the file is left in memory: the lease goes, the handle and
                // (when the image was the last user) the buffer with it, here rather
                // than on the thread that let the image go. A file a save has replaced
                // meanwhile is freed on this thread too.
                ReleaseLease(image.handle);
                image = MappedImage{};
            } else {
                Keep(std::move(image));
            }
            lock.lock();
            busy_ = false;
            if (queue_.empty()) {
                // Whoever waited has the file now; the next image settles again.
                leaseWanted.store(false, std::memory_order_relaxed);
                idle_.notify_all();
            }
        }
    }

    // Lets the images waiting to be copied go that nobody uses any more (a database
    // closed, or loaded again, soon after its open).
    void letGoUnused()
    {
        for (auto image = queue_.begin(); image != queue_.end();) {
            if (LetGoIfUnused(*image))
                image = queue_.erase(image);
            else
                ++image;
        }
        if (queue_.empty() && !busy_) {
            leaseWanted.store(false, std::memory_order_relaxed);
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<MappedImage> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool held_ = false;
    bool hurried_ = false;
    bool stopping_ = false;
    int mapped_ = 0;
};

ImageCopier& Copier()
{
    // The closer is made first so that it is destroyed last: at the program's end the
    // copying stops (and lets an image go) while a replaced file is still being freed.
    Closer();
    static ImageCopier copier;
    return copier;
}

// Gives a buffer back whose pages [data, data + mapped) may be the file's: fresh pages
// go in their place first. Should even that fail, the buffer is never given back (its
// allocator would find pages missing).
void GiveBack(QArrayData* header, char* data, size_t mapped, size_t page)
{
    if (PutFreshPages(data, mapped))
        QArrayData::deallocate(header, 1, qsizetype(page));
}

} // namespace
#endif

bool MapFileImage(int handle, qint64 limit, QByteArray* image)
{
#ifndef BRENMOOR_MAPPED_IMAGES
    Q_UNUSED(handle);
    Q_UNUSED(limit);
    Q_UNUSED(image);
    return false;
#else
    if (handle < 0 || !KeepsMappedFilesWhole(handle) || !LeaseBreaksAreHarmless())
        return false;
    ImageCopier& copier = Copier();
    if (!copier.start())
        return false;
    // A handle of the image's own (the same open file, so the lease taken through it
    // stays when the caller closes its handle).
    const int leased = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (leased < 0)
        return false;
    // Refused when anyone has the file open for writing, where we do not own it, or
    // where leases are not kept. Once it is held, the file's size and bytes stay.
    if (::fcntl(leased, F_SETLEASE, F_RDLCK) != 0) {
        ::close(leased);
        return false;
    }
    struct stat info {};
    if (::fstat(leased, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < kMinMappedImage ||
        info.st_size > limit || info.st_size > std::numeric_limits<qsizetype>::max() / 2) {
        ReleaseLease(leased);
        return false;
    }
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const qsizetype size = qsizetype(info.st_size);
    // An ordinary byte array's buffer whose bytes begin on a page, so that the file's
    // pages can go there.
    QArrayData* header = nullptr;
    char* const data =
        static_cast<char*>(QArrayData::allocate(&header, 1, qsizetype(page), size, QArrayData::KeepSize));
    if (!data || (std::uintptr_t(data) & (page - 1)) != 0) {
        if (header)
            QArrayData::deallocate(header, 1, qsizetype(page));
        ReleaseLease(leased);
        return false;
    }
    // Only the whole pages within the file's size are mapped, so that nothing beyond
    // the buffer is touched; the rest of the last page is read. Read only: nothing
    // writes an image in place, and a writable private mapping would be copied whole
    // when it is filled. Filling it at once reports a page the disk cannot give
    // (which a mere access would answer with a crash).
    const size_t mapped = size_t(size) & ~(page - 1);
    const bool ok = ::mmap(data, mapped, PROT_READ, MAP_PRIVATE | MAP_FIXED, leased, 0) != MAP_FAILED &&
                    ::madvise(data, mapped, MADV_POPULATE_READ) == 0;
    if (!ok || !ReadWhole(leased, data + mapped, size_t(size) - mapped, off_t(mapped))) {
        GiveBack(header, data, mapped, page);
        ReleaseLease(leased);
        return false;
    }
    data[size] = '\0'; // past the mapped pages: in the read rest, or in the buffer's spare bytes
    // The array measures its room from where the bytes of an ordinary buffer begin; the
    // padding before the page counts as room at the front, so none is left at the end.
    using Data = QTypedArrayData<char>;
    header->alloc = qsizetype(data - Data::dataStart(header, alignof(Data::AlignmentDummy))) + size;
    QByteArray bytes(QByteArray::DataPointer(static_cast<Data*>(header), data, size));
    copier.add(MappedImage{bytes, leased, data, mapped, 0, std::chrono::steady_clock::now() + kSettleTime});
    *image = std::move(bytes);
    return true;
#endif
}

void WaitUntilFileImagesPrivate()
{
#ifdef BRENMOOR_MAPPED_IMAGES
    Copier().waitUntilIdle();
#endif
}

void HoldFileImageCopying(bool held)
{
#ifdef BRENMOOR_MAPPED_IMAGES
    Copier().hold(held);
#else
    Q_UNUSED(held);
#endif
}

int MappedFileImageCount()
{
#ifdef BRENMOOR_MAPPED_IMAGES
    return Copier().mappedCount();
#else
    return 0;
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
