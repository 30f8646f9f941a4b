#include "storage/bounded_read.h"

#include "storage/platform_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace brenmoor {

BoundedRead ReadBoundedFile(const QString& path, qint64 limit, QByteArray* bytes, QString* reason)
{
    bytes->clear();
    // Checked before opening too: opening a pipe for reading blocks until a writer comes.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return BoundedRead::NotRegularFile;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return BoundedRead::CannotOpen;
    }
    // The name may have been given to another file meanwhile: the open one decides.
    if (!IsRegularFileHandle(file.handle()))
        return BoundedRead::NotRegularFile;
    if (file.size() > limit)
        return BoundedRead::TooLarge;
    try {
        // One byte more than the limit shows a file that grew beyond it.
        *bytes = file.read(std::min(file.size(), limit) + 1);
    } catch (const std::bad_alloc&) {
        bytes->clear();
        return BoundedRead::TooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        bytes->clear();
        return BoundedRead::ReadError;
    }
    if (bytes->size() > limit) {
        bytes->clear();
        return BoundedRead::TooLarge;
    }
    return BoundedRead::Ok;
}

const char* BoundedReadText(BoundedRead result)
{
    switch (result) {
    case BoundedRead::Ok:
        return "";
    case BoundedRead::CannotOpen:
        return "can't open file";
    case BoundedRead::NotRegularFile:
        return "not a regular file";
    case BoundedRead::TooLarge:
        return "file too large";
    case BoundedRead::ReadError:
        break;
    }
    return "can't read file";
}

} // namespace brenmoor
