#include "storage/pdb_file.h"

#include <QtEndian>

#include <cstring>

namespace brenmoor {

quint32 PalmDateToUnix(quint32 stored)
{
    // Some writers (the new-database template among them) store 1970-based times;
    // anything up to 0x40000000 (early 1904 + 34 years) is taken as such.
    return stored > kPalmDateThreshold ? stored - kPalmEpochOffset : stored;
}

quint32 UnixDateToPalm(quint32 unixSeconds)
{
    return unixSeconds + kPalmEpochOffset; // wraps in 32 bits like the file field
}

QByteArray CodeToText(quint32 code)
{
    char bytes[4];
    qToBigEndian(code, bytes);
    // As text: a zero byte ends it.
    return QByteArray(bytes, int(strnlen(bytes, 4)));
}

int CurrentDatabase::OpenCurrentDatabase(const QString& path)
{
    if (path.isEmpty())
        return 0;
    std::unique_ptr<PdbFile> opened = OpenPdb(path);
    if (!opened)
        return 0; // the previous database stays current
    reset(std::move(opened));
    return 1;
}

void CurrentDatabase::reset(std::unique_ptr<PdbFile> file)
{
    file_ = std::move(file);
    info_ = file_ ? file_->info : PdbInfo{};
}

} // namespace brenmoor
