// The backup a save keeps: the file it replaces, as NAME.bak beside it, one
// generation, controlled by its own setting.

#include "app/user_settings.h"
#include "app/workspace.h"
#include "storage/safe_write.h"
#include "storage/sample_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

class SaveBackupTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;
    QString path = dir.filePath("notes.pdb");
    QString backup = dir.filePath("notes.pdb.bak");

    void load(const QByteArray& bytes)
    {
        ASSERT_TRUE(test::writeFile(path, bytes));
        ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
    }
    // Changes the first note, so that each save writes other bytes.
    void edit(const QByteArray& title)
    {
        NotesDocument& doc = ws.document();
        doc.SetTitle(doc.visibleTree(), doc.visibleTree().root(), title);
        ws.SetModified(true);
    }
};

TEST_F(SaveBackupTest, EachSaveKeepsTheFileItReplaces)
{
    EXPECT_TRUE(ReadKeepBackup(profile)); // on unless the user turns it off
    const QByteArray original = GenerateDatabase(20, 3);
    load(original);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    edit("first change");
    ASSERT_TRUE(ws.Save());
    EXPECT_EQ(test::readFile(backup), original);
    EXPECT_EQ(QFile::permissions(backup) & 0x0FFF, QFile::permissions(path) & 0x0FFF);
    const QByteArray first = test::readFile(path);
    EXPECT_NE(first, original);

    // One generation: the next save keeps the first save's file.
    edit("second change");
    ASSERT_TRUE(ws.Save());
    EXPECT_EQ(test::readFile(backup), first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"notes.pdb", "notes.pdb.bak"}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SaveBackupTest, TurnedOffNoBackupIsWritten)
{
    WriteKeepBackup(profile, false);
    load(GenerateDatabase(5, 1));
    edit("changed");
    ASSERT_TRUE(ws.Save());
    EXPECT_FALSE(QFile::exists(backup));
    // Saving a new file has nothing to keep either.
    WriteKeepBackup(profile, true);
    const QString other = dir.filePath("other.pdb");
    ASSERT_TRUE(ws.SaveDatabase(other));
    EXPECT_FALSE(QFile::exists(other + ".bak"));
}

TEST_F(SaveBackupTest, ABackupThatCannotBeWrittenStopsTheSaveAndSaysWhy)
{
    const QByteArray original = GenerateDatabase(5, 2);
    load(original);
    ASSERT_TRUE(QDir().mkdir(backup)); // a folder where the backup would go
    edit("changed");
    EXPECT_FALSE(ws.Save());
    EXPECT_EQ(test::readFile(path), original);
    EXPECT_TRUE(ws.document().isModified());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.endsWith("The backup " + QDir::toNativeSeparators(backup) +
                                          " could not be written: Is a folder"))
        << ui.shown[0].text.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"notes.pdb"});
}

TEST(SaveBackupSetting, TheDialogsFormReadsAndStoresIt)
{
    test::MemoryProfile profile;
    test::ScriptedUi ui;
    const auto exists = [](const QString&) { return true; };
    UserSettingsForm form = OpenUserSettings(profile, exists);
    EXPECT_TRUE(form.keepBackup);
    form.keepBackup = false;
    AcceptUserSettings(form, profile, ui, exists);
    EXPECT_EQ(profile.values.value("Options/Keep Backup"), "0");
    EXPECT_FALSE(OpenUserSettings(profile, exists).keepBackup);
}

} // namespace
} // namespace brenmoor
