#pragma once

// The one way the program writes a file. The bytes go to a temporary file beside the
// target; only once every byte is written, flushed, free of device errors and on the
// disk does it replace the target. Any failure leaves the target as it was and gives
// the system's reason ("No space left on device", "File too large").
//
// QSaveFile::commit() alone is not enough: the last bytes of its write buffer reach the
// file only while it closes, and a failure there (a full disk, a file size limit) is
// not reported; the cut file is renamed into place and commit() returns true. So the
// writer keeps its own buffer in front of an unbuffered QSaveFile, writes every byte
// itself and commits only a file it knows to be whole.

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace brenmoor {

struct SafeWriteOptions {
    // Keep the file being replaced as NAME.bak beside it (itself replaced whole).
    bool keepBackup = false;
};

// The backup a save keeps of the file at path: the same name with ".bak" added.
QString BackupPathFor(const QString& path);

// Where the bytes of path really go: the file a symbolic link (or a chain of them)
// names, so that writing replaces that file and leaves the link in place.
QString ResolveWriteTarget(const QString& path);

// A file being written: open(), write to device(), then commit() or cancel(). A
// writer destroyed without commit() leaves the target untouched.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary file. False with errorString() when it cannot be created or
    // the target is a folder or no regular file (a pipe or device would be replaced).
    bool open();
    // Where the bytes go while the writer is open. A failed write returns -1 and
    // leaves the system's reason in the device's errorString(); every later write
    // fails too.
    QIODevice& device();
    // Writes bytes again over the first bytes.size() bytes written so far, for a file
    // whose start depends on what follows it (a header that gives the places of the
    // records): room is written for it first, then the rest, then the start. Later
    // writes go on at the end. False, with the system's reason in device()'s
    // errorString(), when the file refuses a byte or bytes is longer than what was
    // written; every later write fails then, and so does the commit.
    bool rewriteStart(const QByteArray& bytes);
    // Writes what is buffered, checks the device, syncs, keeps owner and group and
    // (when asked) the backup, then replaces the target. False, with the target
    // unchanged and errorString() set, on any failure.
    bool commit(const SafeWriteOptions& options = {});
    // Throws the temporary file away; the target stays as it was.
    void cancel();
    // Gives the new file these permissions instead of those of the file it replaces.
    bool setPermissions(QFileDevice::Permissions permissions) { return file_.setPermissions(permissions); }
    // Gives the new file the owner and group of the file at path (where allowed)
    // instead of those of the file it replaces.
    void copyOwnerFrom(const QString& path) { ownerSource_ = path; }
    // The system's reason for the last failure.
    QString errorString() const { return reason_; }
    // The file that is replaced (symbolic links followed).
    const QString& targetPath() const { return target_; }

private:
    class Buffer;
    bool fail(const QString& reason);

    QString target_;
    QString ownerSource_;
    QSaveFile file_;
    std::unique_ptr<Buffer> buffer_;
    QString reason_;
};

// Writes bytes to path as a whole. False with the reason in *reason on failure.
bool SafeWriteFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
                   const SafeWriteOptions& options = {});

} // namespace brenmoor
