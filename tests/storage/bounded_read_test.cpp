// Input files are read only when they are regular files, and never beyond a limit.

#include "storage/bounded_read.h"
#include "storage/pdb_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brenmoor {
namespace {

// Both readers go through the same table and must give the same result and byte count for each
// path.
TEST(BoundedRead, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.filePath("file.bin");
    ASSERT_TRUE(test::writeFile(file, QByteArray(1000, 'x')));
    const QString link = dir.filePath("link.bin");
    ASSERT_TRUE(QFile::link(file, link));

    // The 1000-byte file shows that the limit is inclusive: 999 gives TooLarge, 1000 gives Ok. The
    // link is followed, so it reads as its target's 1000 bytes.
    const struct {
        QString path;
        qint64 limit;
        BoundedRead result;
        qsizetype bytes;
    } cases[] = {
        {"/dev/zero", 1 << 20, BoundedRead::NotRegularFile, 0}, // would be read forever
        {fifo, 1 << 20, BoundedRead::NotRegularFile, 0},        // would block the open
        {dir.path(), 1 << 20, BoundedRead::NotRegularFile, 0},
        {dir.filePath("missing"), 1 << 20, BoundedRead::CannotOpen, 0},
        {QString(), 1 << 20, BoundedRead::CannotOpen, 0},
        {file, 999, BoundedRead::TooLarge, 0},
        {file, 1000, BoundedRead::Ok, 1000},
        {link, 1000, BoundedRead::Ok, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A database's image is read alike (only large local files are mapped).
        for (const auto read : {ReadBoundedFile, ReadBoundedFileImage}) {
            // The buffer starts with five bytes in it, so the size check below shows that a
            // refusal empties it and that a successful read replaces the old contents instead of
            // adding to them.
            QByteArray bytes("stale");
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(read(c.path, c.limit, &bytes, nullptr), c.result);
            EXPECT_EQ(bytes.size(), c.bytes);
            EXPECT_LT(timer.elapsed(), 5000);
        }
    }
}

TEST(BoundedRead, OpeningADeviceAsADatabaseIsRefused)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenPdb("/dev/zero"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "/dev/zero: not a regular file\n");
    CurrentDatabase current;
    testing::internal::CaptureStderr();
    // A folder goes through CurrentDatabase instead, which answers 0 when it refuses.
    EXPECT_EQ(current.OpenCurrentDatabase(QDir::tempPath()), 0);
    // Only one stderr capture may be open at a time, so this one is ended here; its text is not
    // compared.
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace brenmoor
