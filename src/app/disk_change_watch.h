#pragma once

// Changes made to the open database file by someone else (a HotSync conduit, another
// program, a second Brenmoor). The file's size, modification time and a digest of its
// bytes are remembered when it is opened or saved. Before a save replaces it the user
// is asked whether to overwrite it, save under another name or cancel; when the main
// window becomes active again the user is told once that it changed.

#include "common/ports.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <memory>

class QCryptographicHash;

namespace brenmoor {

// What identifies a file's contents without keeping them.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest; // BLAKE2b-256 of the bytes; empty when they could not be read
    // Bytes still to be digested, shared with their reader (the open database keeps
    // its file image anyway): the digest is taken only when a change is suspected.
    QByteArray undigested;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path as it is now (its bytes read to hash them).
FileStamp StampOfFile(const QString& path);
// The stamp of bytes just read from path (the time is the file's).
FileStamp StampOfBytes(const QString& path, const QByteArray& bytes);

// Hands every byte written to it on to a device and digests what the device took, as
// a stamp does, so that a save need not read the file back to stamp it. Without
// digesting it only passes the bytes on, and the stamp has no digest.
class StampingDevice : public QIODevice {
public:
    explicit StampingDevice(QIODevice& target, bool digesting = true);
    ~StampingDevice() override;
    // The stamp of the file at path once it holds exactly the bytes written.
    FileStamp StampOfWritten(const QString& path) const;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& target_;
    std::unique_ptr<QCryptographicHash> hash_;
};

class DiskChangeWatch {
public:
    enum class Choice { Unchanged, Overwrite, SaveElsewhere, Cancel };

    // The file that is open, as it was just read or written.
    void Remember(const QString& path, const FileStamp& stamp);
    // Whether a save digests the bytes it writes (the default). A run that ends with
    // its save (the command line tool) has nothing compare the file with them later,
    // and the digest costs a sixth of a save: without it a later check takes any new
    // time of the file for a change, never the other way round.
    void setDigestingSaves(bool digesting) { digestingSaves_ = digesting; }
    bool digestingSaves() const { return digestingSaves_; }
    void Forget();
    const QString& path() const { return path_; }

    // Whether the remembered file now holds other bytes than it did (a new time with
    // the same bytes is no change). False when nothing is remembered or the file is gone.
    bool ChangedOnDisk();
    // Whether the remembered file was removed (or renamed) since.
    bool RemovedFromDisk() const;

    // Before a save replaces the file at path: Unchanged when path is not the
    // remembered file or it is as it was; otherwise the user's answer.
    Choice AskBeforeReplacing(const QString& path, Ui& ui);
    // When the window becomes active again: tells the user, once per change, that the
    // file changed (or went away) on disk. Returns true when it told.
    bool TellIfChanged(Ui& ui);

private:
    bool IsRemembered(const QString& path) const;

    QString path_;
    FileStamp stamp_;
    FileStamp told_; // the state of the file the user was last told about
    bool telling_ = false;
    bool digestingSaves_ = true;
};

} // namespace brenmoor
