// "Save &As..." from the window, as a user goes through it: the typed change goes to the
// new file, the window and the settings follow it, the next "&Save" writes there with its
// backup, and the disk change watch follows the new file instead of the old one.

#include "gui/commands.h"
#include "gui_fixture.h"
#include "storage/sample_database.h"

#include <QFile>

namespace brenmoor::test {
namespace {

class SaveAsWindowTest : public GuiFixture {
protected:
    void typeAtEnd(const char* text)
    {
        editor().setFocus();
        editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor(), QString::fromLatin1(text));
    }
    void changeOnDisk(const QString& path)
    {
        ASSERT_TRUE(writeFile(path, GenerateDatabase(3, 3)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
    }
    size_t toldChanged()
    {
        QEvent change(QEvent::ActivationChange);
        window().activateWindow();
        QCoreApplication::sendEvent(&window(), &change);
        QCoreApplication::processEvents();
        size_t count = 0;
        for (const auto& shown : ui.shown)
            count += shown.text.contains(QStringLiteral("was changed on disk")) ? 1 : 0;
        return count;
    }
};

TEST_F(SaveAsWindowTest, TheNewFileTakesOverFromTheOldOne)
{
    ASSERT_TRUE(startOnDemo());
    window().activateWindow();
    const QByteArray demo = readFile(demoPath);
    const QString copy = dir.filePath(QStringLiteral("copy.pdb"));

    select("A one-line note");
    typeAtEnd(" as saved");
    ASSERT_TRUE(ws().document().isModified());
    ui.setNextSaveFile(copy);
    window().runCommand(command::SaveAs);
    EXPECT_TRUE(ui.saveFiles.empty());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_NE(readFile(copy).indexOf("A one-line note as saved"), -1);
    EXPECT_EQ(readFile(demoPath), demo);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".bak"))); // nothing was replaced
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1]").arg(copy));
    EXPECT_EQ(previous(), copy);

    // "&Save" now writes the new file and keeps what it replaces; the old file stays.
    const QByteArray firstSave = readFile(copy);
    typeAtEnd(" twice");
    window().runCommand(command::Save);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_NE(readFile(copy).indexOf("A one-line note as saved twice"), -1);
    EXPECT_EQ(readFile(copy + QStringLiteral(".bak")), firstSave);
    EXPECT_EQ(readFile(demoPath), demo);
    EXPECT_FALSE(QFile::exists(demoPath + QStringLiteral(".bak")));

    // Another program writing the old file is no longer our business; writing the new one is.
    changeOnDisk(demoPath);
    EXPECT_EQ(toldChanged(), 0u);
    changeOnDisk(copy);
    EXPECT_EQ(toldChanged(), 1u);
}

TEST_F(SaveAsWindowTest, ACancelledOrFailedSaveAsKeepsTheOpenDatabase)
{
    ASSERT_TRUE(startOnDemo());
    const QByteArray demo = readFile(demoPath);
    ws().NewNote();
    // Cancel in the file dialog; then a folder that does not exist.
    ui.setNextSaveFile(std::nullopt);
    window().runCommand(command::SaveAs);
    EXPECT_TRUE(ui.shown.empty());
    ui.setNextSaveFile(dir.filePath(QStringLiteral("gone/copy.pdb")));
    window().runCommand(command::SaveAs);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("The database could not be saved to")));

    EXPECT_TRUE(ws().document().isModified());
    EXPECT_EQ(ws().document().path(), demoPath);
    EXPECT_EQ(previous(), demoPath);
    EXPECT_EQ(readFile(demoPath), demo);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1 *]").arg(demoPath));
    // "&Save" still goes to the open database.
    window().runCommand(command::Save);
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_NE(readFile(demoPath), demo);
    EXPECT_EQ(readFile(demoPath + QStringLiteral(".bak")), demo);
}

} // namespace
} // namespace brenmoor::test
