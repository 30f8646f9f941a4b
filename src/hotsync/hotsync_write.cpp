/*
 * Runs a caller's writer on a QSaveFile, so the old file is replaced only by the final commit.
 */
#include "hotsync/hotsync_write.h"

#include <QFileDevice>
#include <QSaveFile>

namespace brenmoor {

bool WriteHotSyncFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!write(file)) {
        file.cancelWriting();
        // The writer has already reported its own failure, so an empty *error beside false keeps
        // the caller from reporting it twice.
        error->clear();
        return false;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace brenmoor
