// "&Save" when the system refuses the last bytes (a file size limit stands in for a
// full disk): the file stays as it was, the window keeps its modified mark and one
// message names the system's reason.

#include "gui/commands.h"
#include "gui_fixture.h"
#include "support/file_size_limit.h"

#include <QAction>

namespace brenmoor::test {
namespace {

class SaveFailureWindowTest : public GuiFixture {};

TEST_F(SaveFailureWindowTest, ARefusedSaveKeepsTheFileAndTheMarkAndSaysWhy)
{
    ASSERT_TRUE(startOnDemo());
    const QByteArray original = readFile(demoPath);
    select("Projects");
    ws().document().SetTitle(ws().document().visibleTree(), ws().document().visibleTree().selectedItem(),
                             "Renamed");
    ws().SetModified(true);
    ui.shown.clear();
    {
        FileSizeLimit limit(original.size() / 2);
        ASSERT_TRUE(limit.active());
        window().action(command::Save)->trigger();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(demoPath), original);
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(" *]")))
        << window().windowTitle().toStdString();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.endsWith(QStringLiteral("\n\nFile too large")))
        << ui.shown[0].text.toStdString();

    // With room again the same command saves.
    window().action(command::Save)->trigger();
    EXPECT_NE(readFile(demoPath), original);
    EXPECT_FALSE(window().windowTitle().endsWith(QStringLiteral(" *]")));
}

} // namespace
} // namespace brenmoor::test
