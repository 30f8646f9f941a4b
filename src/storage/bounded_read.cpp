#include "storage/bounded_read.h"

#include "storage/platform_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <utility>

namespace brenmoor {

namespace {

BoundedRead ReadWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason, bool mayMap)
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
    if (mayMap && MapFileImage(file.handle(), limit, bytes))
        return BoundedRead::Ok;
    // One byte more than the limit shows a file that grew beyond it. The buffer is
    // allocated here at its size (reading through QIODevice::read(qint64) gives it
    // room to grow by half again) and prepared for a large read.
    const qint64 wanted = std::min(file.size(), limit) + 1;
    QByteArray buffer;
    try {
        buffer = QByteArray(wanted, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return BoundedRead::TooLarge;
    }
    PrepareLargeBuffer(buffer.data(), wanted);
    qint64 got = 0;
    while (got < wanted) {
        const qint64 read = file.read(buffer.data() + got, wanted - got);
        if (read < 0 || file.error() != QFileDevice::NoError) {
            if (reason)
                *reason = file.errorString();
            return BoundedRead::ReadError;
        }
        if (read == 0)
            break;
        got += read;
    }
    buffer.resize(got);
    *bytes = std::move(buffer);
    if (bytes->size() > limit) {
        bytes->clear();
        return BoundedRead::TooLarge;
    }
    return BoundedRead::Ok;
}

} // namespace

BoundedRead ReadBoundedFile(const QString& path, qint64 limit, QByteArray* bytes, QString* reason)
{
    return ReadWhole(path, limit, bytes, reason, false);
}

BoundedRead ReadBoundedFileImage(const QString& path, qint64 limit, QByteArray* bytes, QString* reason)
{
    return ReadWhole(path, limit, bytes, reason, true);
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
