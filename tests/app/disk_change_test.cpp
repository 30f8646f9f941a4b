// Changes made to the open file by another program: asked about before a save
// replaces it, told once when the window becomes active again.

#include "app/workspace.h"
#include "storage/sample_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

class DiskChangeTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;
    QString path = dir.filePath("notes.pdb");
    QByteArray original = GenerateDatabase(12, 4);
    QByteArray theirs = GenerateDatabase(13, 9); // what another program writes
    int secondsLater = 0;

    void SetUp() override
    {
        profile.writeInt("Options", "Keep Backup", 0);
        ASSERT_TRUE(test::writeFile(path, original));
        ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
        NotesDocument& doc = ws.document();
        doc.SetTitle(doc.visibleTree(), doc.visibleTree().root(), "our change");
        ws.SetModified(true);
    }
    // Writes bytes as another program would, with a later modification time.
    void writeByOthers(const QString& file, const QByteArray& bytes)
    {
        ASSERT_TRUE(test::writeFile(file, bytes));
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(++secondsLater * 10),
                                        QFileDevice::FileModificationTime));
    }
    bool ourChangeIn(const QString& file) const { return test::readFile(file).contains("our change"); }
};

TEST_F(DiskChangeTest, SaveAsksWhatToDoWithAFileChangedByOthers)
{
    const QString other = dir.filePath("mine.pdb");
    const struct {
        Ui::Answer answer;
        bool saved;
        QString written; // where our notes went, empty for nowhere
    } cases[] = {
        {Ui::Answer::Yes, true, path},
        {Ui::Answer::Cancel, false, {}},
        {Ui::Answer::No, true, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        writeByOthers(path, theirs);
        QFile::remove(other);
        ui.shown.clear();
        ui.setNextAnswer(c.answer);
        ui.setNextSaveFile(other);
        ws.document().setPath(path);
        ws.SetModified(true);

        EXPECT_EQ(ws.Save(), c.saved);
        ASSERT_GE(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::YesNoCancel);
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
        EXPECT_TRUE(ui.shown[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(ui.shown[0].text.contains("changed on disk"));
        EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ourChangeIn(path), c.written == path);
        if (c.written != path) {
            EXPECT_EQ(test::readFile(path), theirs); // their bytes stay
        }
        EXPECT_EQ(QFile::exists(other), c.written == other);
        EXPECT_EQ(ws.document().isModified(), !c.saved);
        if (c.written == other) {
            EXPECT_EQ(ws.document().path(), other);
        }
        ui.saveFiles.clear();
        ui.answers.clear();
    }
}

TEST_F(DiskChangeTest, NoQuestionWithoutAChangeOfTheBytes)
{
    // Our own saves, and a new time on the same bytes (after the load or a save), are
    // no change by others.
    writeByOthers(path, test::readFile(path));
    ASSERT_TRUE(ws.Save());
    EXPECT_TRUE(ui.shown.empty());
    ws.SetModified(true);
    ASSERT_TRUE(ws.Save());
    writeByOthers(path, test::readFile(path));
    ws.SetModified(true);
    ASSERT_TRUE(ws.Save());
    EXPECT_TRUE(ui.shown.empty());

    // After our save a change by others is noticed again.
    writeByOthers(path, theirs);
    ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(ws.Save());
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(DiskChangeTest, SavesWithoutDigestTakeANewTimeForAChange)
{
    // Without the digest of what was written a touched file cannot be told from a
    // changed one: it is asked about, never silently replaced.
    ws.diskWatch().setDigestingSaves(false);
    ASSERT_TRUE(ws.Save());
    EXPECT_TRUE(ui.shown.empty());
    writeByOthers(path, test::readFile(path));
    ws.SetModified(true);
    ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(ws.Save());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains("changed on disk"));
}

TEST_F(DiskChangeTest, ActivationTellsOncePerChange)
{
    DiskChangeWatch& watch = ws.diskWatch();
    EXPECT_FALSE(watch.TellIfChanged(ui));
    writeByOthers(path, theirs);
    EXPECT_TRUE(watch.TellIfChanged(ui));
    EXPECT_FALSE(watch.TellIfChanged(ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Information);
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::Ok);
    EXPECT_TRUE(ui.shown[0].text.contains("was changed on disk by another program"));

    // Another change is told again (bytes back as we read them are none); so is a file
    // that went away.
    writeByOthers(path, original);
    EXPECT_FALSE(watch.TellIfChanged(ui));
    writeByOthers(path, GenerateDatabase(14, 2));
    EXPECT_TRUE(watch.TellIfChanged(ui));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(watch.TellIfChanged(ui));
    EXPECT_FALSE(watch.TellIfChanged(ui));
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_TRUE(ui.shown[2].text.contains("no longer exists"));

    // Saving writes it again, without asking, and the watch starts afresh.
    ASSERT_TRUE(ws.Save());
    EXPECT_EQ(ui.shown.size(), 3u);
    EXPECT_FALSE(watch.TellIfChanged(ui));
    EXPECT_TRUE(ourChangeIn(path));
}

} // namespace
} // namespace brenmoor
