// Not checks: pictures of the program for the README and for reviewing it.
//
// Screenshot writes the README's pictures of the main window on the demo database
// when BRENMOOR_SCREENSHOT names the file; BRENMOOR_SCREENSHOT_NOTE names the note
// to select (the first note otherwise). Run under a real display for real fonts:
//   BRENMOOR_SCREENSHOT=docs/screenshot.png QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 1280x800x24" test_gui --gtest_filter=Screenshot.*
//   BRENMOOR_SCREENSHOT_NOTE="Sketch of the house" BRENMOOR_SCREENSHOT=docs/screenshot-picture.png ...
//
// ScreenshotSeries takes the whole screen at the moments a reviewer looks at, so that
// open menus show, into the folder BRENMOOR_SCREENSHOT_DIR names: the main window, a
// picture note, every popup of the menu bar, the tree's context menu, the Database
// Information, User Settings and About dialogs, the Open Database dialog with and
// without a previous database, and a larger window:
//   BRENMOOR_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 1280x800x24" test_gui --gtest_filter=ScreenshotSeries.*

#include "gui/about_dialog.h"
#include "gui/commands.h"
#include "gui/database_info_dialog.h"
#include "gui/open_database_dialog.h"
#include "gui/settings_dialog.h"
#include "gui_fixture.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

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
    ws().document().visibleTree().expand(item("Meetings"));
    const QByteArray note = qgetenv("BRENMOOR_SCREENSHOT_NOTE");
    select(note.isEmpty() ? "Welcome to Brenmoor" : note.constData());
    QTest::qWait(200);
    const QPixmap picture = window().grab();
    ASSERT_TRUE(picture.save(target, "PNG"));
}

class ScreenshotSeries : public GuiFixture {
protected:
    void shoot(const QString& name) const
    {
        QTest::qWait(300);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG"))
            << name.toStdString();
    }
    QString folder;
};

TEST_F(ScreenshotSeries, MainWindowMenusAndDialogs)
{
    folder = qEnvironmentVariable("BRENMOOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set BRENMOOR_SCREENSHOT_DIR to the folder to write";
    QDir().mkpath(folder);
    setPlacement(20, 20, 900, 600, -1);
    ASSERT_TRUE(startOnDemo());
    window().activateWindow();
    shoot(QStringLiteral("main"));

    select("Sketch of the house");
    shoot(QStringLiteral("picture"));
    select("Welcome to Brenmoor");

    const QList<QAction*> popups = window().menuBar()->actions();
    for (int i = 0; i < popups.size(); ++i) {
        QMenu* menu = popups[i]->menu();
        ASSERT_NE(menu, nullptr);
        QTimer::singleShot(0, [this, menu, i] {
            shoot(QStringLiteral("menu-%1").arg(i));
            menu->close();
        });
        menu->exec(
            window().menuBar()->mapToGlobal(window().menuBar()->actionGeometry(popups[i]).bottomLeft()));
    }

    QTimer::singleShot(0, [this] {
        shoot(QStringLiteral("context-menu"));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    view().openContextMenu(view().viewport()->mapToGlobal(itemRect(item("Projects")).center()));

    WhenModalShown<DatabaseInfoDialog>([this](DatabaseInfoDialog& dialog) {
        shoot(QStringLiteral("database-info"));
        dialog.accept();
    });
    window().runCommand(command::DatabaseInfo);
    WhenModalShown<UserSettingsDialog>([this](UserSettingsDialog& dialog) {
        shoot(QStringLiteral("user-settings"));
        dialog.reject();
    });
    window().runCommand(command::UserSettings);

    WhenModalShown<AboutDialog>([this](AboutDialog& dialog) {
        shoot(QStringLiteral("about"));
        dialog.accept();
    });
    window().runCommand(command::About);

    OpenDatabaseDialog previous(ui, demoPath);
    previous.show();
    shoot(QStringLiteral("open-database"));
    previous.close();
    OpenDatabaseDialog none(ui, QString());
    none.show();
    shoot(QStringLiteral("open-database-none"));
    none.close();

    window().resize(1200, 760);
    shoot(QStringLiteral("main-large"));
}

} // namespace
} // namespace brenmoor::test
