// Not a check: writes the README's pictures of the main window on the demo database
// when BRENMOOR_SCREENSHOT names the file; BRENMOOR_SCREENSHOT_NOTE names the note
// to select (the first note otherwise). Run under a real display for real fonts:
//   BRENMOOR_SCREENSHOT=docs/screenshot.png QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 1280x800x24" test_gui --gtest_filter=Screenshot.*
//   BRENMOOR_SCREENSHOT_NOTE="Sketch of the house" BRENMOOR_SCREENSHOT=docs/screenshot-picture.png ...

#include "gui_fixture.h"

#include <QPixmap>

namespace brenmoor::test {
namespace {

class Screenshot : public GuiFixture {};

TEST_F(Screenshot, MainWindowOnTheDemoDatabase)
{
    const QString target = qEnvironmentVariable("BRENMOOR_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set BRENMOOR_SCREENSHOT to the file to write";
    setPlacement(40, 40, 800, 500, 400);
    ASSERT_TRUE(startOnDemo());
    ws().visibleTree.expand(item("Meetings"));
    const QByteArray note = qgetenv("BRENMOOR_SCREENSHOT_NOTE");
    select(note.isEmpty() ? "Welcome to Brenmoor" : note.constData());
    QTest::qWait(200);
    const QPixmap picture = window().grab();
    ASSERT_TRUE(picture.save(target, "PNG"));
}

} // namespace
} // namespace brenmoor::test
