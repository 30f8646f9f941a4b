// The main window tells once, when it becomes active again, that another program
// changed the open database file.

#include "gui_fixture.h"
#include "storage/sample_database.h"

#include <QFile>

namespace brenmoor::test {
namespace {

// Sends the main window activation changes and counts the messages that report a change on disk,
// with the database file rewritten between the first and the second activation.
class DiskChangeWindowTest : public GuiFixture {
protected:
    void reactivate()
    {
        QEvent change(QEvent::ActivationChange);
        window().activateWindow();
        QCoreApplication::sendEvent(&window(), &change);
        QCoreApplication::processEvents();
    }
    size_t told() const
    {
        size_t count = 0;
        for (const auto& shown : ui.shown)
            count += shown.text.contains(QStringLiteral("was changed on disk")) ? 1 : 0;
        return count;
    }
};

TEST_F(DiskChangeWindowTest, BecomingActiveTellsOnceThatTheFileChanged)
{
    ASSERT_TRUE(startOnDemo());
    reactivate();
    EXPECT_EQ(told(), 0u);

    ASSERT_TRUE(writeFile(demoPath, GenerateDatabase(3, 3)));
    // The modification time is moved 30 seconds ahead, since a rewrite straight after loading
    // could otherwise leave a time too close to the old one to tell apart.
    QFile file(demoPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
    file.close();

    reactivate();
    EXPECT_EQ(told(), 1u);
    reactivate();
    EXPECT_EQ(told(), 1u);
}

} // namespace
} // namespace brenmoor::test
