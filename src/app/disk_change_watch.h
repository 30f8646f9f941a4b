#pragma once

// Changes made to the open database file by someone else (a HotSync conduit, another
// program, a second Brenmoor). The file's size, modification time and a digest of its
// bytes are remembered when it is opened or saved. Before a save replaces it the user
// is asked whether to overwrite it, save under another name or cancel; when the main
// window becomes active again the user is told once that it changed.

#include "common/ports.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brenmoor {

// What identifies a file's contents without keeping them.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest; // BLAKE2b-256 of the bytes; empty when they could not be read

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path as it is now (its bytes read to hash them).
FileStamp StampOfFile(const QString& path);
// The stamp of bytes just read from path (the time is the file's).
FileStamp StampOfBytes(const QString& path, const QByteArray& bytes);

class DiskChangeWatch {
public:
    enum class Choice { Unchanged, Overwrite, SaveElsewhere, Cancel };

    // The file that is open, as it was just read or written.
    void Remember(const QString& path, const FileStamp& stamp);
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
};

} // namespace brenmoor
