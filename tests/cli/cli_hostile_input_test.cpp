// brenmoor-cli on input that is not a database file or lies about its pictures: a
// clear diagnostic, and memory bounded by what a valid database needs.

#include "support/cli_runner.h"
#include "support/notes_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace brenmoor::test {
namespace {

TEST(CliHostileInput, FilesThatAreNotRegularAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.pdb");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        QByteArray diagnostic;
    } cases[] = {
        {"/dev/zero", "/dev/zero: can't open: not a regular file\n"},
        {fifo, (fifo + ": can't open: not a regular file\n").toUtf8()},
        {dir.path(), (dir.path() + ": can't open: is a folder\n").toUtf8()},
    };
    for (const auto& c : cases) {
        for (const char* command : {"tree", "info", "records"}) {
            SCOPED_TRACE(testing::Message() << command << " " << c.path.toStdString());
            const CliResult run = RunCli({command, c.path});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, c.diagnostic);
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
}

TEST(CliHostileInput, AHugePictureClaimNeedsNoMoreMemoryThanAValidPicture)
{
    // A 4xx-byte file whose one picture claims 65535 by 65535 pixels (537 MB unpacked).
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.pdb");
    const QByteArray packed = QByteArray::fromHex("fc00aa");
    ASSERT_TRUE(writeFile(path, BuildNotesDatabase({NoteSpec(0, kFlagVisible | kFlagPicture, 0, "P", {},
                                                             65535, 65535, packed)})));
    ASSERT_LT(QFileInfo(path).size(), 512);

    // Unbounded, its peak memory stays small; under an address space limit well below
    // the claim it still works.
    const CliResult free = RunCli({"tree", path});
    EXPECT_EQ(free.status, 0);
    EXPECT_EQ(free.out, "    P  (Unfiled)  {picture 65535x65535}\n");
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 100 * 1024) << "KiB at the peak of a run";

    QProcess process;
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("ulimit -v 200000; exec \"$0\" tree \"$1\""),
                   QStringLiteral(BRENMOOR_CLI), path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(process.readAllStandardOutput(), free.out);
}

} // namespace
} // namespace brenmoor::test
