// Every command that writes, run as the real program under a file size limit (the
// shell's ulimit, with SIGXFSZ ignored so that writes fail as on a full disk): it must
// exit 1 with the system's reason and leave the file it would have replaced.

#include "support/cli_runner.h"

#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"
#include "storage/sample_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace brenmoor::test {
namespace {

// brenmoor-cli with args under a limit of kib KiB for every file it writes.
CliResult RunCliUnderLimit(int kib, const QStringList& args)
{
    QStringList command{QStringLiteral("-c"),
                        QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(kib),
                        QStringLiteral(BRENMOOR_CLI)};
    command += args;
    QProcess process;
    process.start(QStringLiteral("bash"), command);
    CliResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray PictureBitmap()
{
    NoteRecord note;
    note.isPicture = 1;
    note.pictureWidth = 160;
    note.pictureHeight = 125;
    QByteArray rows(20 * 125, '\0');
    for (int i = 0; i < rows.size(); i += 3)
        rows[i] = char(i * 5);
    note.pictureData = PackPicture(rows);
    return BuildPictureBmp(note);
}

TEST(CliWriteLimit, EveryWritingCommandFailsWithTheReasonAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString small = dir.filePath("small.pdb");   // fits every write buffer
    const QString middle = dir.filePath("middle.pdb"); // over Qt's buffers, within the writer's
    const QString large = dir.filePath("large.pdb");   // just over the writer's 256 KiB
    const QString bitmap = dir.filePath("in.bmp");
    const QString target = dir.filePath("target"); // what new files would replace
    ASSERT_TRUE(writeFile(small, GenerateDatabase(10, 7)));
    ASSERT_TRUE(writeFile(middle, GenerateDatabase(64, 7)));
    ASSERT_TRUE(writeFile(large, GenerateDatabase(300, 7)));
    ASSERT_TRUE(writeFile(bitmap, PictureBitmap()));
    ASSERT_GT(QFileInfo(middle).size(), 65536);
    ASSERT_GT(QFileInfo(large).size(), 256 * 1024);
    const QByteArray targetBytes(40000, 't');

    // The demo database's first picture note, as `tree` numbers it.
    const QString demo = dir.filePath("demo.pdb");
    ASSERT_TRUE(writeFile(demo, DemoDatabase()));
    int pictureId = 0;
    const QJsonArray top = RunCli({"tree", demo, "--json"}).json().array();
    std::function<void(const QJsonArray&)> find = [&](const QJsonArray& notes) {
        for (const QJsonValue& note : notes) {
            if (pictureId == 0 && note[QStringLiteral("picture")].toBool())
                pictureId = note[QStringLiteral("noteId")].toInt();
            find(note[QStringLiteral("children")].toArray());
        }
    };
    find(top);
    ASSERT_GT(pictureId, 0);

    const struct {
        int kib;
        QStringList args;
        QString replaced; // the file that must stay as it was
    } cases[] = {
        {4, {"resave", small, small}, small},
        {32, {"resave", middle, middle}, middle},
        {100, {"resave", large, large}, large},
        {4, {"import-picture", small, bitmap, "160x125"}, small},
        {0, {"new", target, "--force"}, target},
        {1, {"demo", target, "--force"}, target},
        {16, {"generate", target, "--notes", "100", "--force"}, target},
        {1, {"export-picture", demo, QString::number(pictureId), target, "--force"}, target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.args.join(' ') + QStringLiteral(" under %1 KiB").arg(c.kib)).toStdString());
        ASSERT_TRUE(writeFile(target, targetBytes));
        const QByteArray before = readFile(c.replaced);
        const CliResult run = RunCliUnderLimit(c.kib, c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("File too large")) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Unknown error"));
        EXPECT_EQ(readFile(c.replaced), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6); // no temporary left
}

} // namespace
} // namespace brenmoor::test
