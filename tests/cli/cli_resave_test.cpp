/*
 * Runs the resave command on sample databases and compares files and tree output before and after.
 * One test shows that the notes survive a save and that saving a saved file again changes no byte;
 * the other that failed runs exit with a non-zero status and leave no new file behind.
 */
#include "support/cli_runner.h"

#include "storage/sample_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

TEST(CliResave, SavesAgainInPlaceOrElsewhereWithoutChangingTheNotes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdb");
    const QString once = dir.filePath("once.pdb");
    ASSERT_TRUE(writeFile(in, GenerateDatabase(120, 5)));
    const QByteArray treeBefore = RunCli({"tree", in, "--json"}).out;

    // Only the notes are compared after this first save, as JSON. Equal bytes are asked just of
    // files the program has itself saved.
    ASSERT_EQ(RunCli({"resave", in, once}).status, 0);
    EXPECT_EQ(RunCli({"tree", once, "--json"}).out, treeBefore);

    // A file the program wrote comes back byte for byte, also when OUT is IN.
    const QString twice = dir.filePath("twice.pdb");
    ASSERT_EQ(RunCli({"resave", once, twice}).status, 0);
    EXPECT_EQ(readFile(twice), readFile(once));
    ASSERT_EQ(RunCli({"resave", twice, twice}).status, 0);
    EXPECT_EQ(readFile(twice), readFile(once));
}

TEST(CliResave, FailuresExitWithOneAndWriteNothing)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdb");
    ASSERT_TRUE(writeFile(in, DemoDatabase()));

    // The folder "missing" does not exist, so the output file cannot be created.
    const CliResult unwritable = RunCli({"resave", in, dir.filePath("missing/out.pdb")});
    EXPECT_EQ(unwritable.status, 1);
    // The message box's lines on one line: the path, then why.
    const QString said = QString::fromUtf8(unwritable.err);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Brenmoor: The database could not be saved to %1: ")
                                    .arg(QDir::toNativeSeparators(dir.filePath("missing/out.pdb")))))
        << said.toStdString();
    // Joining the message's lines must not leave two spaces in a row.
    EXPECT_FALSE(said.contains(QStringLiteral("  ")));

    const QString out = dir.filePath("out.pdb");
    EXPECT_EQ(RunCli({"resave", dir.filePath("absent.pdb"), out}).status, 1);
    EXPECT_FALSE(QFile::exists(out));
    // A missing output argument is a usage error, hence 2 and not 1.
    EXPECT_EQ(RunCli({"resave", in}).status, 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"in.pdb"});
}

} // namespace
} // namespace brenmoor::test
