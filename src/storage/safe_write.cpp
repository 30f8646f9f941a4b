#include "storage/safe_write.h"

#include "storage/platform_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace brenmoor {

namespace {

// Bytes gathered before they are handed to the file in one write.
constexpr qint64 kBufferBytes = 256 * 1024;
// Bytes handed to the file after which the system is asked to start writing them to
// the disk: the disk then works while the rest is written, and the sync before the
// commit waits only for the last of them instead of the whole file.
constexpr qint64 kWritebackBytes = 1024 * 1024;

// A device's reason, never an empty or meaningless one.
QString ReasonOf(const QIODevice& device, const QString& fallback)
{
    const QString text = device.errorString();
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        return fallback;
    return text;
}

QString NotEveryByte()
{
    return QStringLiteral("Not every byte could be written");
}

} // namespace

// The writer's buffer in front of the unbuffered save file. Every byte is handed to
// the file until the system has taken it or refused it with a reason: a short write
// (the disk filled up part way) is followed by another, which gets the system's error.
class SafeFileWriter::Buffer final : public QIODevice {
public:
    explicit Buffer(QSaveFile& file) : file_(file)
    {
        pending_.reserve(kBufferBytes);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Empty and unfailed again, for a new write.
    void restart()
    {
        pending_.clear();
        handedOver_ = 0;
        writingBack_ = 0;
        failed_ = false;
        setErrorString(QString());
    }

    // Hands everything buffered to the file.
    bool drain()
    {
        if (failed_)
            return false;
        const bool ok = writeThrough(pending_.constData(), pending_.size());
        pending_.resize(0); // keeps the room: clear() would give it back and take it again
        return ok;
    }

    // Hands everything buffered to the file, then writes bytes over its start and goes
    // on at its end; the start is then written to the disk soon too.
    bool rewriteStart(const QByteArray& bytes)
    {
        if (!drain())
            return false;
        if (bytes.size() > handedOver_)
            return failWith(QStringLiteral("The start of the file was not written yet"));
        if (!file_.seek(0))
            return failWith(ReasonOf(file_, NotEveryByte()));
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 written = file_.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0)
                return failWith(ReasonOf(file_, NotEveryByte()));
            done += written;
        }
        if (!file_.seek(handedOver_))
            return failWith(ReasonOf(file_, NotEveryByte()));
        StartWritingToDisk(file_.handle(), 0, done);
        return true;
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 len) override
    {
        if (failed_)
            return -1;
        if (pending_.size() + len > kBufferBytes) {
            if (!drain())
                return -1;
            if (len >= kBufferBytes)
                return writeThrough(data, len) ? len : -1;
        }
        pending_.append(data, len);
        return len;
    }

private:
    // Hands len bytes to the file, a megabyte at most at a time, so that the disk starts
    // on the first while the rest of a long write is still being handed over.
    bool writeThrough(const char* data, qint64 len)
    {
        qint64 done = 0;
        while (done < len) {
            const qint64 room = kWritebackBytes - (handedOver_ - writingBack_);
            const qint64 written = file_.write(data + done, std::min(len - done, std::max<qint64>(room, 1)));
            if (written <= 0)
                return failWith(ReasonOf(file_, NotEveryByte()));
            done += written;
            handedOver_ += written;
            if (handedOver_ - writingBack_ >= kWritebackBytes) {
                StartWritingToDisk(file_.handle(), writingBack_, handedOver_ - writingBack_);
                writingBack_ = handedOver_;
            }
        }
        return true;
    }

    bool failWith(const QString& reason)
    {
        failed_ = true;
        setErrorString(reason);
        return false;
    }

    QSaveFile& file_;
    QByteArray pending_;
    qint64 handedOver_ = 0;  // bytes the file has taken
    qint64 writingBack_ = 0; // of them, the bytes the system was asked to write to the disk
    bool failed_ = false;
};

namespace {

// Copies the file at path to its backup beside it, whole or not at all, with the file's
// permissions and, where allowed, its owner and group.
bool CopyBackup(const QString& path, QString* reason)
{
    const QString backup = BackupPathFor(path);
    const QString shownBackup = QDir::toNativeSeparators(backup);
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("The backup %1 could not be made: %2")
                      .arg(shownBackup, ReasonOf(original, QStringLiteral("The file could not be read")));
        return false;
    }
    SafeFileWriter writer(backup);
    QString why;
    if (!writer.open()) {
        why = writer.errorString();
    } else {
        // The backup is as private as the file it keeps, from its first byte on disk,
        // and belongs to whoever owned that file.
        writer.setPermissions(original.permissions());
        writer.copyOwnerFrom(path);
        QByteArray buffer(kBufferBytes, Qt::Uninitialized);
        char* const chunk = buffer.data();
        for (;;) {
            const qint64 got = original.read(chunk, kBufferBytes);
            if (got < 0) {
                why = ReasonOf(original, QStringLiteral("The file could not be read"));
                break;
            }
            if (got == 0)
                break;
            if (writer.device().write(chunk, got) != got) {
                why = ReasonOf(writer.device(), NotEveryByte());
                break;
            }
        }
        if (why.isEmpty() && !writer.commit())
            why = writer.errorString();
    }
    if (why.isEmpty())
        return true;
    writer.cancel();
    *reason = QStringLiteral("The backup %1 could not be written: %2").arg(shownBackup, why);
    return false;
}

// A file about to be replaced, held open (HoldReplacedFile) until released, at the
// latest when this goes.
class HeldReplacedFile {
public:
    explicit HeldReplacedFile(int handle) : handle_(handle) {}
    ~HeldReplacedFile() { release(); }
    HeldReplacedFile(const HeldReplacedFile&) = delete;
    HeldReplacedFile& operator=(const HeldReplacedFile&) = delete;

    int handle() const { return handle_; }
    void hold(int handle)
    {
        release();
        handle_ = handle;
    }
    void release() { ReleaseReplacedFile(std::exchange(handle_, -1)); }

private:
    int handle_;
};

// Keeps the file at path, which is on the disk already and about to be replaced by
// another, as its backup beside it. Where the system allows, the backup is that very
// file under a second name (*linked is set), so that nothing is copied or synced;
// otherwise (other names of the file, file systems without them, Windows, a backup
// that is no plain file) it is copied.
bool WriteBackup(const QString& path, bool* linked, QString* reason)
{
    // The old backup is freed after it is replaced, not while (HoldReplacedFile).
    const QString backup = BackupPathFor(path);
    const int replaced = QFileInfo(backup).isFile() ? HoldReplacedFile(backup) : -1;
    *linked = LinkAsBackup(path, backup);
    ReleaseReplacedFile(replaced);
    return *linked || CopyBackup(path, reason);
}

} // namespace

QString BackupPathFor(const QString& path)
{
    return path + QStringLiteral(".bak");
}

QString ResolveWriteTarget(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 64 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

SafeFileWriter::SafeFileWriter(const QString& path)
    : target_(ResolveWriteTarget(path)), ownerSource_(target_), file_(target_),
      buffer_(std::make_unique<Buffer>(file_))
{
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::open()
{
    reason_.clear();
    const QFileInfo target(target_);
    if (target.isDir())
        return fail(QStringLiteral("Is a folder"));
    // A pipe, socket or device there would be replaced by a plain file, not written.
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("Not a regular file"));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(ReasonOf(file_, QStringLiteral("The file could not be created")));
    buffer_->restart();
    return true;
}

QIODevice& SafeFileWriter::device()
{
    return *buffer_; // before open() every write fails
}

bool SafeFileWriter::rewriteStart(const QByteArray& bytes)
{
    return file_.isOpen() && buffer_->rewriteStart(bytes);
}

bool SafeFileWriter::fail(const QString& reason)
{
    reason_ = reason;
    cancel();
    return false;
}

bool SafeFileWriter::commit(const SafeWriteOptions& options)
{
    if (!file_.isOpen())
        return fail(reason_.isEmpty() ? QStringLiteral("The file was not open for writing") : reason_);
    if (!buffer_->drain())
        return fail(buffer_->errorString());
    if (file_.error() != QFileDevice::NoError)
        return fail(ReasonOf(file_, NotEveryByte()));
    // The owner and group first, so that the sync below takes them to the disk too.
    if (QFileInfo::exists(ownerSource_))
        CopyOwnerAndGroup(file_.handle(), ownerSource_);
    // The file replaced is freed after the rename, not during it (HoldReplacedFile).
    // Without a backup it goes at the rename, so it is held from here on and its cached
    // pages are dropped while this file syncs (DropReplacedFileCache); with one it stays
    // as the backup and is held only once that is made.
    const QFileInfo existing(target_);
    const bool replacing = existing.exists() && existing.isFile();
    HeldReplacedFile replaced(replacing && !options.keepBackup ? HoldReplacedFile(target_) : -1);
    DropReplacedFileCache(replaced.handle());
    QString reason;
    // A full disk can show up only now on some file systems (network ones). This sync
    // reports a failure; QSaveFile::commit() below syncs again but ignores one, and
    // finds nothing left to write by then.
    if (!SyncHandleToDisk(file_.handle(), &reason))
        return fail(reason);
    bool linked = false;
    if (options.keepBackup && replacing) {
        if (!WriteBackup(target_, &linked, &reason))
            return fail(reason);
        replaced.hold(HoldReplacedFile(target_));
    }
    const bool committed = file_.commit();
    replaced.release();
    if (!committed) {
        reason_ = ReasonOf(file_, QStringLiteral("The file could not be replaced"));
        // The file stays, and its backup is the same file: something writing it in place
        // before the next save would change the backup too. A copy keeps the backup apart
        // (if that fails as well, the next save mends it).
        if (linked) {
            QString ignored;
            CopyBackup(target_, &ignored);
        }
        return false;
    }
    return true;
}

void SafeFileWriter::cancel()
{
    if (file_.isOpen())
        file_.cancelWriting();
    if (file_.isOpen())
        file_.commit(); // after cancelWriting() this removes the temporary file
}

bool SafeWriteFile(const QString& path, const QByteArray& bytes, QString* reason,
                   const SafeWriteOptions& options)
{
    SafeFileWriter writer(path);
    QString why;
    if (!writer.open())
        why = writer.errorString();
    else if (writer.device().write(bytes) != bytes.size())
        why = ReasonOf(writer.device(), NotEveryByte());
    else if (!writer.commit(options))
        why = writer.errorString();
    else
        return true;
    writer.cancel();
    if (reason)
        *reason = why;
    return false;
}

} // namespace brenmoor
