// The main window's own commands and pictures: help, the Database Information,
// User Settings and About dialogs, the note images, the icons and the hidden-private
// indicator.

#include "gui_fixture.h"

#include "gui/about_dialog.h"
#include "gui/art.h"
#include "gui/commands.h"
#include "gui/database_info_dialog.h"
#include "gui/help_window.h"
#include "gui/settings_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

namespace brenmoor::test {
namespace {

// Drives the program's main window through its actions and checks the help window, the modal
// dialogs and the artwork that come up. SetUp has to start the program on the demo database first,
// because the tests use its window, tree and document straight away. What happens inside a modal
// dialog is checked in a callback that is registered before the action is triggered, and that
// callback also closes the dialog. Help is judged by the file name of the page on show, artwork by
// comparing pixels in one common format.
class MainWindowCommandsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test touches
        // a window that did not start.
        ASSERT_TRUE(startOnDemo());
        // Qt gives a widget keyboard focus only in the active window; the setFocus() calls below
        // rely on this.
        window().activateWindow();
    }
    // The page the help window shows, empty without a help window.
    QString helpPage() const
    {
        // A help window that exists but is hidden also gives an empty string, so a match on a page
        // name proves that the window is visible too.
        const HelpWindow* help = window().helpWindow();
        return help && help->isVisible() ? help->browser()->source().fileName() : QString();
    }
    static QImage imageOf(const QPixmap& pixmap)
    {
        // QImage's comparison takes the pixel format into account, so both sides are brought to
        // the same one first.
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(MainWindowCommandsTest, F1AndTheHelpMenuOpenOneHelpWindow)
{
    // No help window exists until help is first asked for. The pointer kept after F1 serves to
    // show that later requests reuse that window.
    EXPECT_EQ(window().helpWindow(), nullptr);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F1);
    EXPECT_EQ(helpPage(), QStringLiteral("note_tree.html"));
    const HelpWindow* help = window().helpWindow();

    window().action(command::HelpContents)->trigger();
    EXPECT_EQ(helpPage(), QStringLiteral("contents.html"));
    window().action(command::Help)->trigger();
    EXPECT_EQ(helpPage(), QStringLiteral("main_window.html"));

    // A box of the note pane: the pane's topic.
    static_cast<QLineEdit*>(window().control(1052))->setFocus();
    QTest::keyClick(window().control(1052), Qt::Key_F1);
    EXPECT_EQ(helpPage(), QStringLiteral("note_pane.html"));
    EXPECT_EQ(window().helpWindow(), help) << "the same window every time";

    // "&Exit" takes the help window with it.
    EXPECT_TRUE(window().ExitCommand());
    // The pointer is read after the exit, so the test needs ExitCommand() to hide the help window
    // and not to delete it.
    EXPECT_FALSE(help->isVisible());
}

TEST_F(MainWindowCommandsTest, DatabaseInfoShowsTheOpenDatabaseAndItsF1OpensHelp)
{
    // Without this flag the test would pass unnoticed if no dialog came up, as the expectations in
    // the callback would never run.
    bool shown = false;
    WhenModalShown<DatabaseInfoDialog>([&](DatabaseInfoDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brenmoor Database Information"));
        EXPECT_EQ(dialog.edit(1026)->text(), demoPath);
        EXPECT_EQ(dialog.edit(1019)->text(), QString::number(ws().noteCount()));
        EXPECT_GT(dialog.categoryList()->count(), 0);
        EXPECT_FALSE(dialog.windowIcon().isNull());
        // Only the main window waits for the dialog: the help window stays usable.
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        // F1 is pressed while the dialog is still open, so the help page has to appear beside a
        // modal dialog.
        QTest::keyClick(&dialog, Qt::Key_F1);
        EXPECT_EQ(helpPage(), QStringLiteral("database_info.html"));
        dialog.okButton()->click();
    });
    QAction* info = window().action(command::DatabaseInfo);
    ASSERT_TRUE(info->isEnabled());
    info->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(MainWindowCommandsTest, UserSettingsStoresTheChoicesOnOk)
{
    // The stored "5" checks button 1125, but OK writes the button's own id, so the same choice
    // comes back as "1125". Reading has to accept the short form, while saving produces the long
    // one.
    profile.values[QStringLiteral("Options/Install Option")] = QStringLiteral("5");
    profile.values[QStringLiteral("Options/Hide Private Notes")] = QStringLiteral("1");
    WhenModalShown<UserSettingsDialog>([](UserSettingsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("User Settings"));
        EXPECT_TRUE(dialog.installChoice(1125)->isChecked());
        EXPECT_FALSE(dialog.installChoice(1124)->isEnabled()) << "no Palm Desktop";
        EXPECT_TRUE(dialog.hideCheckBox()->isChecked());
        dialog.hideCheckBox()->setChecked(false);
        // An emptied box has to be saved as an empty value. The lookup below uses "unset" as its
        // default, which tells a stored empty string from a key that was never written.
        dialog.editorEdit()->clear();
        dialog.okButton()->click();
    });
    window().action(command::UserSettings)->trigger();
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Hide Private Notes")), QStringLiteral("0"));
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Install Option")), QStringLiteral("1125"));
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Image Editor"), QStringLiteral("unset")),
              QString());
}

TEST_F(MainWindowCommandsTest, AboutShowsTheBannerAndTheVersion)
{
    WhenModalShown<AboutDialog>([this](AboutDialog& dialog) {
        EXPECT_EQ(dialog.versionLabel()->text(),
                  QStringLiteral("Brenmoor  -  Version %1").arg(QStringLiteral(BRENMOOR_VERSION)));
        EXPECT_EQ(dialog.versionLabel()->text(), app->versionText());
        const auto* banner = dialog.findChild<QLabel*>(QStringLiteral("bitmap183"));
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->pixmap().isNull());
        // Compares the two width-to-height ratios by cross-multiplying, which avoids rounding. A
        // 400 x 100 banner shown at 200 x 50 passes, since 200 * 100 equals 50 * 400.
        EXPECT_EQ(banner->pixmap().width() * art::Bitmap(art::kBanner).height(),
                  banner->pixmap().height() * art::Bitmap(art::kBanner).width())
            << "the banner keeps its proportions";
        dialog.findChild<QPushButton*>(QStringLiteral("ctl1"))->click();
    });
    window().action(command::About)->trigger();
}

TEST_F(MainWindowCommandsTest, TheTreeAndTheWindowShowTheProgramsArtwork)
{
    // Asks the model for the icon as the tree view does, through the decoration role, and takes it
    // at 16 x 16 for the comparison.
    const auto iconOf = [this](const char* title) {
        const QIcon icon =
            view().model()->data(view().indexOfItem(item(title)), Qt::DecorationRole).value<QIcon>();
        return imageOf(icon.pixmap(16, 16));
    };
    select("Projects"); // neither of the two below is selected
    EXPECT_EQ(iconOf("A one-line note"), imageOf(art::NoteImage(0)));
    EXPECT_EQ(iconOf("Sketch of the house"), imageOf(art::NoteImage(2)));
    EXPECT_TRUE(window().windowIcon().availableSizes().contains(QSize(256, 256)));

    // The hidden-private indicator stands in its frame only while private notes are hidden.
    EXPECT_FALSE(window().control(1070)->isVisible());
    EXPECT_FALSE(window().control(1136)->isVisible());
    // The command is a toggle: the first run hides the private notes and shows the indicator, the
    // second takes the indicator away again.
    window().runCommand(command::HidePrivate);
    EXPECT_TRUE(window().control(1070)->isVisible());
    EXPECT_TRUE(window().control(1136)->isVisible());
    EXPECT_EQ(imageOf(static_cast<QLabel*>(window().control(1070))->pixmap()),
              imageOf(art::Bitmap(art::kPrivateHidden)));
    window().runCommand(command::HidePrivate);
    EXPECT_FALSE(window().control(1070)->isVisible());
}

} // namespace
} // namespace brenmoor::test
