/*
 * Detects that the remembered file was altered or removed by comparing stamps, from cheap to
 * costly: existence, size and time first, then a digest of the bytes. Remember sets the state that
 * the later checks compare with. AskBeforeReplacing uses it ahead of a save, and TellIfChanged
 * uses it for a notice, with told_ keeping the same state from being reported twice.
 * StampingDevice builds the digest while a save is being written.
 */
#include "app/disk_change_watch.h"

#include "common/message_format.h"
#include "common/program.h"
#include "storage/bounded_read.h"
#include "storage/safe_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace brenmoor {

namespace {

// The file a path stands for, so that a link and the file it names compare equal.
QString Canonical(const QString& path)
{
    return QFileInfo(ResolveWriteTarget(path)).absoluteFilePath();
}

// Existence, size and time: the cheap part of a stamp.
FileStamp OutlineOf(const QString& path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    // A folder at this path counts as missing and leaves the size at -1 and the time invalid.
    stamp.exists = info.isFile();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

// A cryptographic digest that is quick to compute (about 2 ms per MB; SHA-256 is five
// times slower): it is taken of the whole file at every save, and of the bytes read at
// a load once a change is suspected.
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Blake2b_256;

QByteArray Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, kDigest);
}

// Computes a postponed digest on first use, keeps it in the stamp and drops its hold on the shared
// bytes. Without a digest or bytes the result is empty, which ChangedOnDisk cannot match.
const QByteArray& DigestOf(FileStamp& stamp)
{
    if (stamp.digest.isEmpty() && !stamp.undigested.isNull()) {
        stamp.digest = Digest(stamp.undigested);
        stamp.undigested = QByteArray();
    }
    return stamp.digest;
}

} // namespace

FileStamp StampOfFile(const QString& path)
{
    // The outline is taken before the bytes, so a write that falls between them leaves the older
    // time in the stamp.
    FileStamp stamp = OutlineOf(path);
    QByteArray bytes;
    // A file that is too large or cannot be read keeps an empty digest, and ChangedOnDisk then
    // takes it for changed.
    if (stamp.exists && ReadBoundedFile(path, std::numeric_limits<qint32>::max(), &bytes) == BoundedRead::Ok)
        stamp.digest = Digest(bytes);
    return stamp;
}

FileStamp StampOfBytes(const QString& path, const QByteArray& bytes)
{
    FileStamp stamp = OutlineOf(path);
    // The size is that of the bytes read, which is what the digest will describe, even if the file
    // has grown since.
    stamp.size = bytes.size();
    stamp.undigested = bytes;
    return stamp;
}

StampingDevice::StampingDevice(QIODevice& target, bool digesting)
    : target_(target), hash_(digesting ? std::make_unique<QCryptographicHash>(kDigest) : nullptr)
{
    // QIODevice refuses writes until it is open, so a new object is made ready here.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Defined here because the unique_ptr needs the complete QCryptographicHash, which the header only
// declares.
StampingDevice::~StampingDevice() = default;

qint64 StampingDevice::writeData(const char* data, qint64 size)
{
    const qint64 taken = target_.write(data, size);
    // Hashes just what the target accepted: if it takes 60 of 100 bytes, 60 are hashed and
    // returned, along with the target's error text.
    if (taken > 0 && hash_)
        hash_->addData(QByteArrayView(data, taken));
    if (taken < size)
        setErrorString(target_.errorString());
    return taken;
}

FileStamp StampingDevice::StampOfWritten(const QString& path) const
{
    FileStamp stamp = OutlineOf(path);
    if (stamp.exists && hash_)
        stamp.digest = hash_->result();
    return stamp;
}

void DiskChangeWatch::Remember(const QString& path, const FileStamp& stamp)
{
    path_ = path;
    stamp_ = stamp;
    told_ = stamp;
}

void DiskChangeWatch::Forget()
{
    *this = DiskChangeWatch();
}

bool DiskChangeWatch::IsRemembered(const QString& path) const
{
    return !path_.isEmpty() && Canonical(path) == Canonical(path_);
}

bool DiskChangeWatch::ChangedOnDisk()
{
    if (path_.isEmpty() || !stamp_.exists)
        return false;
    const FileStamp now = OutlineOf(path_);
    if (!now.exists)
        return false;
    if (now.size == stamp_.size && now.modified == stamp_.modified)
        return false;
    const FileStamp read = StampOfFile(path_);
    // Equal sizes are required first, so a file that went from 500 to 510 bytes is changed without
    // digesting the remembered bytes.
    if (read.size == stamp_.size && !read.digest.isEmpty() && read.digest == DigestOf(stamp_)) {
        // Touched, not changed: remember the new time so as not to read it again.
        stamp_.modified = read.modified;
        told_.modified = read.modified;
        return false;
    }
    return true;
}

bool DiskChangeWatch::RemovedFromDisk() const
{
    return !path_.isEmpty() && stamp_.exists && !QFileInfo(path_).isFile();
}

DiskChangeWatch::Choice DiskChangeWatch::AskBeforeReplacing(const QString& path, Ui& ui)
{
    // ChangedOnDisk is false for a file that is gone, so saving over a removed file raises no
    // question.
    if (!IsRemembered(path) || !ChangedOnDisk())
        return Choice::Unchanged;
    const QString text =
        FormatMessage(u"The file\n%1!s!\nwas changed on disk by another program since Brenmoor opened or "
                      u"saved it.\n\nYes: replace it with the notes shown here.\nNo: save the notes under "
                      u"another name.\nCancel: do not save.",
                      {QDir::toNativeSeparators(path)});
    switch (ui.message(text, kProgramName, Ui::Icon::Warning, Ui::Buttons::YesNoCancel)) {
    case Ui::Answer::Yes:
        return Choice::Overwrite;
    case Ui::Answer::No:
        return Choice::SaveElsewhere;
    default:
        return Choice::Cancel;
    }
}

bool DiskChangeWatch::TellIfChanged(Ui& ui)
{
    // The message box can make the main window active again when it closes or loses focus;
    // telling_ stops a second notice from opening inside the first.
    if (telling_ || path_.isEmpty())
        return false;
    const bool removed = RemovedFromDisk();
    if (!removed && !ChangedOnDisk())
        return false;
    // A removed file is represented by an empty stamp, so its absence is told once, and a file
    // that later returns with other contents is told as a new state.
    const FileStamp now = removed ? FileStamp() : OutlineOf(path_);
    if (now.exists == told_.exists && now.size == told_.size && now.modified == told_.modified)
        return false; // told already about this state of the file
    told_ = now;
    const QString shown = QDir::toNativeSeparators(path_);
    const QString text =
        removed ? FormatMessage(u"The file\n%1!s!\nno longer exists on disk.\n\nThe notes shown here are "
                                u"kept; saving writes the file again.",
                                {shown})
                : FormatMessage(u"The file\n%1!s!\nwas changed on disk by another program.\n\nThe notes "
                                u"shown here are as they were; saving will ask before replacing the file.",
                                {shown});
    telling_ = true;
    ui.message(text, kProgramName, Ui::Icon::Information, Ui::Buttons::Ok);
    telling_ = false;
    return true;
}

} // namespace brenmoor
