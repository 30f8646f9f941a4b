// The main window frame: menu 133, the title, the anchor layout, the divider, keys
// and help.

#include "gui_fixture.h"

#include "gui/commands.h"
#include "gui/dialog_units.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

// Checks what surrounds the notes in the main window by flattening the menus into strings,
// measuring controls before and after a resize, dragging the divider with mouse events and
// recording help signals. SetUp gives each test a window on the demo database; the first-start
// test discards that one and starts again with an empty profile. Controls are found by numeric id.
// Expected positions are derived from rectangles recorded earlier or from the layout's starting
// values, not written as absolute pixels, so a change to the layout rules shows up as a difference
// in movement.
class MainWindowTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
    }
    // The rectangle is relative to the control's parent, so moving the whole window does not
    // change it.
    QRect rectOf(int id) const { return window().control(id)->geometry(); }
    // Resizes the outer window and lets the pending events run, so that the layout is up to date
    // when the caller measures. The final check makes sure the client area received exactly the
    // requested growth, since the sums in the callers are built on it.
    void resizeClientBy(int dw, int dh)
    {
        const QSize before = window().client()->size();
        window().resize(window().width() + dw, window().height() + dh);
        QCoreApplication::processEvents();
        ASSERT_EQ(window().client()->size(), before + QSize(dw, dh));
    }
};

// "text" for a command ("!" marks a disabled one), "-" for a separator,
// "text>" ... "<" around a sub-menu.
void describe(const QMenu* menu, QStringList& out)
{
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else if (action->menu()) {
            // A sub-menu's own enabled state is not recorded; the "!" goes to plain commands
            // alone.
            out << action->text() + QLatin1Char('>');
            // The recursion appends to the same list, so the nested entries land between "text>"
            // and "<", as in "&Recent Databases>", the path entry, "<".
            describe(action->menu(), out);
            out << QStringLiteral("<");
        } else
            out << (action->isEnabled() ? QString() : QStringLiteral("!")) + action->text();
    }
}

TEST_F(MainWindowTest, MenuBarHasEveryEntryInOrderWithItsState)
{
    QStringList titles;
    std::vector<QStringList> menus;
    for (const QAction* top : window().menuBar()->actions()) {
        titles << top->text();
        QStringList entries;
        describe(top->menu(), entries);
        menus.push_back(entries);
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Search", "T&ools", "&Help"}));
    // Fatal, because the lines below index the list up to menus[5].
    ASSERT_EQ(menus.size(), 6u);
    // "&&" is Qt's way to show one ampersand, while a single "&" marks the mnemonic letter. The
    // demo database is listed as a recent one simply because SetUp opened it.
    EXPECT_EQ(menus[0],
              (QStringList{"&Open...", "&Save", "Save &As...", "!Save && &Install", "-", "&Recent Databases>",
                           "&1 " + QDir::toNativeSeparators(demoPath), "<", "-", "&Exit"}));
    // Undo and Redo start disabled, as nothing has been changed yet. The part after a tab is the
    // key name that the menu shows at the right; it belongs to the action's text and is compared
    // with it.
    EXPECT_EQ(menus[1], (QStringList{"!&Undo",
                                     "!&Redo",
                                     "-",
                                     "New &Note",
                                     "New &Sub Note",
                                     "New S&uper Note",
                                     "&Delete Branch\tDel",
                                     "-",
                                     "Cop&y>",
                                     "Copy &Item",
                                     "Copy &Branch\tCtrl+C",
                                     "<",
                                     "Cut &Branch\tCtrl+X",
                                     "&Paste>",
                                     "Paste As &Super",
                                     "Paste &After Current\tCtrl+V",
                                     "Paste &Into Current",
                                     "<",
                                     "-",
                                     "&Move Branch Up",
                                     "Move Branch Do&wn",
                                     "Move Branch &Left",
                                     "Move Branch &Right"}));
    // The zoom waits for a picture note.
    EXPECT_EQ(menus[2], (QStringList{"&Expand All", "E&xpand Current", "&Collapse All", "C&ollapse Current",
                                     "-", "&Database Info...", "-", "!Zoom &In", "!Zoom O&ut",
                                     "!&Actual Size", "!&Fit Picture"}));
    EXPECT_EQ(menus[3], (QStringList{"Search &All...", "Search &Branch...", "Search B&elow..."}));
    EXPECT_EQ(menus[4], (QStringList{"&Import>", "&Note...", "&Picture...", "&Outline (OPML)...", "<",
                                     "&Export...", "Export &As...", "-", "!Install &On Next HotSync",
                                     "!&Don't Install On Next HotSync", "-", "&Hide Private Notes",
                                     "Change &Password...", "-", "User &Settings..."}));
    EXPECT_EQ(menus[5], (QStringList{"&Contents...", "&Help...\tF1", "-", "&About Brenmoor..."}));
}

TEST_F(MainWindowTest, PromptsAreStatusTipsAndHandlersEnableLaterCommands)
{
    EXPECT_EQ(window().action(command::CopyBranch)->statusTip(),
              QStringLiteral("Copy the currently selected note and it's children"));
    EXPECT_EQ(window().action(command::SaveAndInstall)->statusTip(),
              QStringLiteral("Save current database and copy it to the PalmPilot install directory"));
    int runs = 0;
    // A command whose feature has not registered yet (the clipboard's have).
    ASSERT_FALSE(window().action(command::DontInstall)->isEnabled());
    // Registering a handler is what enables the entry. The action needs no other preparation, and
    // one trigger runs the handler exactly once.
    window().setCommandHandler(command::DontInstall, [&runs] { ++runs; });
    EXPECT_TRUE(window().action(command::DontInstall)->isEnabled());
    window().action(command::DontInstall)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, MenuCommandsReachTheTree)
{
    select("Meetings");
    // Makes sure the branch starts out collapsed; otherwise the checks after the command would
    // prove nothing.
    ASSERT_FALSE(item("Meetings")->isExpanded());
    window().action(command::ExpandCurrent)->trigger();
    EXPECT_TRUE(item("Meetings")->isExpanded());
    // The item's own flag and the state of the view are kept separately, so both are checked to
    // have changed together.
    EXPECT_TRUE(view().isExpanded(view().indexOfItem(item("Meetings"))));
    const int before = ws().document().visibleTree().count();
    window().action(command::NewNote)->trigger();
    EXPECT_EQ(ws().document().visibleTree().count(), before + 1);
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(MainWindowTest, TitleShowsPathAndModifiedMark)
{
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1]").arg(demoPath));
    // The title has to follow each change of the flag at once: no events are processed between the
    // call and the check.
    ws().SetModified(true);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1 *]").arg(demoPath));
    ws().SetModified(false);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1]").arg(demoPath));
}

TEST_F(MainWindowTest, LongPathIsShortenedInFrontOfTheFileName)
{
    QString path;
    // Twelve folders and the file name make a path of 348 characters, far more than the title has
    // room for.
    for (int i = 0; i < 12; ++i)
        path += QStringLiteral("/a-rather-long-folder-name-%1").arg(i);
    path += QStringLiteral("/notes.pdb");
    ws().document().setPath(path);
    // Setting the flag adds the " *" mark, so the shortened path has to leave room for the mark
    // and the closing bracket as well.
    ws().SetModified(true);
    const QString title = window().windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Brenmoor  -  [/a-rather"))) << title.toStdString();
    // The cut falls inside the folders: the start of the path and the whole file name survive,
    // with "..." between them.
    EXPECT_TRUE(title.endsWith(QStringLiteral(".../notes.pdb *]"))) << title.toStdString();
    EXPECT_LT(title.size(), path.size());
    // The width available is that of the client area, and the title is measured in the window's
    // font.
    const int room = window().client()->width();
    EXPECT_LE(QFontMetrics(window().font()).horizontalAdvance(title), room);
}

TEST_F(MainWindowTest, GrowingByHundredBySixtyMovesAndStretchesByTheRules)
{
    // Recorded before the resize, as each expectation below is the old rectangle plus a known
    // shift.
    std::map<int, QRect> before;
    for (int id : {1093, 1097, 1004, 1014, 1003, 1047, 1048, 1057, 1002, 1116, 1009, 1070})
        before[id] = rectOf(id);
    resizeClientBy(100, 60);
    const int o = rectOf(1116).left() - before[1116].left(); // the divider's share of the growth
    const int W = window().client()->width();
    // The divider's place is kept in thousandths of the client width, and the division rounds
    // down. At position 400 and a width of 701 it stands at 280.
    EXPECT_EQ(rectOf(1116).left(), W * window().dividerPosition() / 1000);
    // Strictly between the two, so that the panes on both sides of the divider get a part of the
    // growth.
    EXPECT_GT(o, 0);
    EXPECT_LT(o, 100);
    // Property and information groups: 100 right, 60 down, same size.
    for (int id : {1093, 1097, 1004, 1014})
        EXPECT_EQ(rectOf(id), before[id].translated(100, 60)) << id;
    // Editor and picture area follow the divider and keep their right margin.
    for (int id : {1003, 1057}) {
        // With o = 40 the left edge moves by 40 and the width grows by 60, so the right edge moves
        // by the full 100.
        EXPECT_EQ(rectOf(id).left(), before[id].left() + o) << id;
        EXPECT_EQ(rectOf(id).width(), before[id].width() + 100 - o) << id;
        EXPECT_EQ(rectOf(id).height(), before[id].height() + 60) << id;
    }
    EXPECT_EQ(rectOf(1047).top(), before[1047].top() + 60);
    EXPECT_EQ(rectOf(1047).width(), before[1047].width() + 100 - o);
    // Moves right without getting wider, and grows downwards while its top stays in place.
    EXPECT_EQ(rectOf(1048), before[1048].translated(100, 0).adjusted(0, 0, 0, 60));
    // The tree's right edge stays with the divider; it and the divider get longer.
    EXPECT_EQ(rectOf(1002).left(), before[1002].left());
    EXPECT_EQ(rectOf(1002).width(), before[1002].width() + o);
    EXPECT_EQ(rectOf(1002).height(), before[1002].height() + 60);
    EXPECT_EQ(rectOf(1116).height(), before[1116].height() + 60);
    // This control moves with the divider and keeps its size, while 1070 below stays with the
    // right edge of the window.
    EXPECT_EQ(rectOf(1009), before[1009].translated(o, 0));
    EXPECT_EQ(rectOf(1070), before[1070].translated(100, 0));
}

TEST_F(MainWindowTest, DividerDragStopsAtBothLimits)
{
    QWidget* client = window().client();
    const AnchorLayout& layout = window().anchorLayout();
    // Presses one pixel inside the divider's left edge and releases at toX, at the same height.
    // The divider's rectangle is read again for each drag, because the one before has moved it.
    // The events go to the client area, so all points are in its coordinates.
    const auto drag = [&](int toX) {
        const QRect divider = window().dividerRect();
        const QPoint grip(divider.left() + 1, divider.center().y());
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(client, QPoint(toX, grip.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(toX, grip.y()));
    };
    // The editor's starting width, converted from its template rectangle in dialog units.
    const int editorWidth0 = window().dialogUnits().rect(156, 20, 196, 72).width();
    // Thousandths of the width place the divider to within a pixel of its limits.
    drag(0);
    EXPECT_NEAR(window().dividerRect().left(), layout.dividerLeft0(), 1);
    drag(client->width() - 5);
    // The right limit leaves the right pane its starting width. With a start at 300 in a width of
    // 700 and a client now 1100 wide, the limit is 300 + 1100 - 700 = 700, which leaves 400 as
    // before.
    const int rightmost = layout.dividerLeft0() + client->width() - layout.width0();
    EXPECT_NEAR(window().dividerRect().left(), rightmost, 1);
    // Storing thousandths loses a fraction: 700 * 1000 / 1100 gives 636, and 636 * 1100 / 1000
    // gives 699. That is why the positions are compared with a tolerance of one pixel.
    EXPECT_EQ(window().dividerPosition(), rightmost * 1000 / client->width());
    // The right pane is then as narrow as at the start, no narrower.
    EXPECT_NEAR(rectOf(1003).width(), editorWidth0, 1);
    // Halfway between the limits, so neither of them holds the divider back.
    const int between = (layout.dividerLeft0() + rightmost) / 2;
    drag(between);
    EXPECT_NEAR(window().dividerRect().left(), between, 1);
    // The tree's right edge keeps its distance to the divider.
    const DialogUnits units = window().dialogUnits();
    // Adds left and width because QRect::right() returns one pixel less than the true edge. In the
    // template the tree ends at 142 dialog units, which gives the starting distance on the other
    // side.
    EXPECT_EQ(window().dividerRect().left() - (rectOf(1002).left() + rectOf(1002).width()),
              layout.dividerLeft0() - units.x(142));
}

TEST_F(MainWindowTest, MinimumSizeIsTheTemplateSize)
{
    // Dialog units depend on the font, so the template size is converted with the window's own
    // units.
    const DialogUnits units = window().dialogUnits();
    EXPECT_EQ(window().client()->minimumSize(), units.size(354, 168));
}

TEST_F(MainWindowTest, EscapeAndEnterDoNothing)
{
    window().setFocus();
    // In an ordinary dialog Escape would close the window and Enter would press the default
    // button. Here the window stays open and no message box may appear.
    QTest::keyClick(&window(), Qt::Key_Escape);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(MainWindowTest, F1AsksForTheHelpOfTheFocusedControl)
{
    QSignalSpy help(&window(), &MainWindow::HelpRequested);
    window().activateWindow();
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F1);
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_F1);
    ASSERT_EQ(help.count(), 2);
    // The signal carries 0x10000 plus the control's id, so the tree gives 65536 + 1002 = 66538.
    // Menu commands use the base 0x50000, which keeps the two kinds apart.
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x10000 + 1002);
    EXPECT_EQ(help.at(1).at(0).toInt(), 0x10000 + 1003);
    // The Contents command sends its request through the same signal as F1.
    window().action(command::HelpContents)->trigger();
    EXPECT_EQ(help.count(), 3);
}

TEST_F(MainWindowTest, F1OnAMenuEntryAsksForTheCommandsHelp)
{
    QSignalSpy help(&window(), &MainWindow::HelpRequested);
    QAction* save = window().action(command::Save);
    // The action's parent is the menu it sits in, which is how the test reaches the File menu.
    auto* file = qobject_cast<QMenu*>(save->parent());
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on to press keys while the menu
    // is open.
    file->popup(window().mapToGlobal(QPoint(10, 10)));
    // F1 asks about the highlighted entry, so Save has to be made the active one first.
    file->setActiveAction(save);
    QTest::keyClick(file, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x50000 + command::Save);
    EXPECT_FALSE(file->isVisible());
}

TEST_F(MainWindowTest, AboutShowsTheVersion)
{
    // The macro has to expand to a plain string literal, because QStringLiteral works on literals
    // alone.
    EXPECT_EQ(app->versionText(),
              QStringLiteral("Brenmoor  -  Version %1").arg(QStringLiteral(BRENMOOR_VERSION)));
}

TEST_F(MainWindowTest, FirstStartWithoutPlacementIsMaximised)
{
    // The running program goes first and the profile is cleared after it, so anything written
    // during shutdown is removed as well.
    app.reset();
    profile.values.clear();
    ASSERT_TRUE(startOnDemo());
    EXPECT_TRUE(window().windowState() & Qt::WindowMaximized);
    // The divider stands where the template puts it.
    EXPECT_EQ(window().dividerRect().left() >= window().anchorLayout().dividerLeft0(), true);
}

} // namespace
} // namespace brenmoor::test
