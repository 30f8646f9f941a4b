#pragma once

// Reading a whole input file without trusting it: only a regular file is read (a
// device such as /dev/zero, a pipe or a folder could be read forever or block), and
// never more than a limit, whatever size the file claims or grows to while it is read.

#include <QByteArray>
#include <QString>

namespace brenmoor {

enum class BoundedRead {
    Ok,
    CannotOpen,     // missing, unreadable
    NotRegularFile, // a folder, a device, a pipe or a socket
    TooLarge,       // more than the limit
    ReadError,
};

// Reads the file at path into *bytes when it is a regular file of at most limit bytes.
// *reason (when given) receives the system's reason for CannotOpen and ReadError.
BoundedRead ReadBoundedFile(const QString& path, qint64 limit, QByteArray* bytes, QString* reason = nullptr);

// As ReadBoundedFile, for a file whose bytes are kept while it is open (a database's
// image): a large one on a local disk is mapped instead where that is as safe as the
// read (MapFileImage). Its bytes are then to be read only; any change detaches a copy.
BoundedRead ReadBoundedFileImage(const QString& path, qint64 limit, QByteArray* bytes,
                                 QString* reason = nullptr);

// The diagnostic of a failed read, as the container reports it ("can't open file",
// "not a regular file", "file too large", "can't read file").
const char* BoundedReadText(BoundedRead result);

} // namespace brenmoor
