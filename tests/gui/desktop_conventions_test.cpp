// The keys of the commands, moving a branch by keyboard, "&Recent Databases" and the
// picture zoom, as a user meets them in the main window.

#include "gui_fixture.h"

#include "app/recent_databases.h"
#include "gui/command_keys.h"
#include "gui/commands.h"
#include "gui/picture_view.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>

#include <map>

namespace brenmoor::test {
namespace {

// Sends real key events to the main window on the demo database and checks what the commands did
// to the document, the menus and the picture view. SetUp gives the tree the focus in an active
// window, and a test moves the focus to the editor when the same key should act on text. Tree
// changes are read from the document, refusals from the scripted Ui's beeps and messages. Steps
// within a test build on each other, so their order matters.
class DesktopConventionsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
        // Shortcuts with window context fire only in the active window, so the window is made
        // active before the focus is set.
        QApplication::setActiveWindow(&window());
        view().setFocus();
        QCoreApplication::processEvents();
    }
    void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(widget, key, modifiers);
        QCoreApplication::processEvents();
    }
    TreeItem* selected() const { return ws().document().visibleTree().selectedItem(); }
};

TEST_F(DesktopConventionsTest, TheMenusShowTheKeysOfTheTable)
{
    for (const CommandKey& row : CommandKeys()) {
        QAction* entry = window().action(row.command);
        ASSERT_NE(entry, nullptr) << row.command;
        const QList<QKeySequence> keys = KeysOf(row);
        if (row.scope == KeyScope::Window) {
            // A window key is a real shortcut of the action. Keys of another scope are looked for
            // as text after a tab, which Qt menus show in the shortcut column.
            EXPECT_EQ(entry->shortcuts(), keys) << row.command;
        } else if (!keys.isEmpty()) {
            EXPECT_TRUE(
                entry->text().endsWith(QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText)))
                << row.command;
        }
    }
    // These two are spelled out so that a wrong row in the table cannot confirm itself.
    EXPECT_EQ(window().action(command::Save)->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(window().action(command::MoveBranchUp)->shortcut(), QKeySequence(QStringLiteral("Alt+Up")));
}

// Every window key of the table runs its command's handler, the one the menu entry runs.
TEST_F(DesktopConventionsTest, EveryWindowKeyRunsItsCommand)
{
    // Counters replace the handlers, so no command does its real work and the loop can press the
    // keys one after another.
    std::map<int, int> runs;
    for (const CommandKey& row : CommandKeys())
        if (row.scope == KeyScope::Window)
            window().setCommandHandler(row.command, [&runs, id = row.command] { ++runs[id]; });
    for (const CommandKey& row : CommandKeys()) {
        if (row.scope != KeyScope::Window || KeysOf(row).isEmpty())
            continue;
        const QKeyCombination key = KeysOf(row).first()[0];
        view().setFocus();
        press(&view(), key.key(), key.keyboardModifiers());
        // 0 would mean that the key never reached the handler, 2 that it ran twice.
        EXPECT_EQ(runs[row.command], 1) << row.command << " " << KeysOf(row).first().toString().toStdString();
    }
}

TEST_F(DesktopConventionsTest, ShortcutsReachTheMenusHandlers)
{
    // Ctrl+S saves, also from the note editor.
    select("A one-line note");
    // Marks the document modified without an edit, so that saving has a flag to clear.
    ws().SetModified(true);
    editor().setFocus();
    press(&editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(ws().document().isModified());

    // Ctrl+Return adds a sub-note to the selected note.
    select("Meetings");
    view().setFocus();
    const int children = item("Meetings")->childCount();
    press(&view(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(item("Meetings")->childCount(), children + 1);

    // F2 renames in place.
    select("Client call");
    view().setFocus();
    press(&view(), Qt::Key_F2, Qt::NoModifier);
    EXPECT_TRUE(view().editingTitle());
}

TEST_F(DesktopConventionsTest, CopyCutAndPasteKeysWorkOnBranchesInTheTreeAndOnTextInTheEditor)
{
    select("Client call");
    view().setFocus();
    const int count = ws().document().visibleTree().count();
    press(&view(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(item("Client call"), nullptr);
    EXPECT_EQ(ws().document().visibleTree().count(), count - 1);
    select("Monday stand-up");
    view().setFocus();
    press(&view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(item("Client call"), nullptr);
    // Paste puts the branch directly after the selected note, as its next sibling.
    EXPECT_EQ(item("Client call")->row(), item("Monday stand-up")->row() + 1);
    press(&view(), Qt::Key_C, Qt::ControlModifier); // Copy Branch: the tree stays as it is
    EXPECT_EQ(ws().document().visibleTree().count(), count);

    // In the editor the keys are the editor's: text, not branches.
    select("A one-line note");
    editor().setFocus();
    editor().selectAll();
    // Cleared so that text left by the branch commands cannot pass for the editor's copy.
    QApplication::clipboard()->clear();
    press(&editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A one-line note"));
    press(&editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ws().document().visibleTree().count(), count);
    EXPECT_EQ(shownText(), QString());
}

TEST_F(DesktopConventionsTest, AltArrowsMoveTheSelectedBranchAsADropWould)
{
    select("Client call");
    view().setFocus();
    press(&view(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(item("Client call")->row(), 0);
    EXPECT_EQ(selected(), item("Client call"));
    EXPECT_TRUE(ws().document().isModified());

    // Out of "Meetings": right after it, as a drop after "Meetings" puts it.
    press(&view(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(item("Client call")->parent(), nullptr);
    EXPECT_EQ(item("Client call")->row(), item("Meetings")->row() + 1);
    EXPECT_EQ(selected(), item("Client call"));
    // A top-level note takes its own category along; back in, the parent's.
    press(&view(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(item("Client call")->parent(), item("Meetings"));
    // Right makes the note the last child of the sibling before it, here "Meetings".
    EXPECT_EQ(item("Client call")->row(), item("Meetings")->childCount() - 1);
    press(&view(), Qt::Key_Down, Qt::AltModifier); // the last sibling: nowhere to go
    // The count is for the whole test, so it also shows that the three moves before this one did
    // not beep.
    EXPECT_EQ(ui.beeps, 1);

    // Into a private note: the branch becomes private, as a drop into it does.
    select("Café crème brûlée");
    view().setFocus();
    press(&view(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(item("Café crème brûlée")->parent(), item("Door code (private)"));
    EXPECT_EQ(ws().document().mainStore().get(item("Café crème brûlée")->data()).isPrivate, 1);

    // The menu entries run the same moves.
    window().action(command::OutdentBranch)->trigger();
    // Moving out goes up one level, to the parent of the private note.
    EXPECT_EQ(item("Café crème brûlée")->parent(), item("Personal"));
    EXPECT_FALSE(window().action(command::MoveBranchUp)->statusTip().isEmpty());
}

TEST_F(DesktopConventionsTest, RecentDatabasesOpenAndAMissingOneLeaves)
{
    const QString other = dir.filePath(QStringLiteral("other.pdb"));
    ASSERT_TRUE(QFile::copy(demoPath, other));
    const QString gone = dir.filePath(QStringLiteral("gone.pdb"));
    // Remember puts the newest first, so the paths go in backwards. "gone.pdb" is never created,
    // which makes it the missing one.
    window().recentDatabases().Remember(gone);
    window().recentDatabases().Remember(other);
    window().recentDatabases().Remember(demoPath);

    QMenu* menu = window().recentMenu();
    ASSERT_NE(menu, nullptr);
    // The entries are built when the menu is about to show; the signal is sent by hand because the
    // menu is never opened.
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    for (const QAction* entry : menu->actions())
        texts << entry->text();
    EXPECT_EQ(texts,
              (QStringList{"&1 " + QDir::toNativeSeparators(demoPath),
                           "&2 " + QDir::toNativeSeparators(other), "&3 " + QDir::toNativeSeparators(gone)}));

    menu->actions().at(1)->trigger();
    EXPECT_EQ(ws().document().path(), other);
    // Opening moved the second entry to the front, so the list is now other, demo, gone, and index
    // 2 below is still the missing file.
    EXPECT_EQ(window().recentDatabases().entries().front(), other);
    EXPECT_EQ(previous(), other);

    Q_EMIT menu->aboutToShow();
    menu->actions().at(2)->trigger();
    EXPECT_EQ(ws().document().path(), other);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("The database ")));
    EXPECT_EQ(window().recentDatabases().entries(), (QStringList{other, demoPath}));
}

TEST_F(DesktopConventionsTest, ThePictureZoomsPixelExactWithItsKeys)
{
    select("Sketch of the house");
    PictureView* picture = window().pictureView();
    ASSERT_TRUE(picture->hasPicture());
    ASSERT_TRUE(window().action(command::ZoomIn)->isEnabled());
    // The scroll range at zoom 1, not a width in pixels of the picture.
    const int shownWidth = picture->scroll().horizontalBar().maximum();
    press(&view(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(picture->zoomFactor(), 2);
    // The bars count the shown pixels.
    EXPECT_EQ(picture->scroll().bitmapWidth(), 320);
    EXPECT_EQ(picture->scroll().bitmapHeight(), 250);
    EXPECT_GE(picture->scroll().horizontalBar().maximum(), shownWidth);

    // Each picture pixel is a 2 x 2 square of one colour: no smoothing.
    const QImage grabbed = picture->grab().toImage();
    const QPoint origin = picture->contentsRect().topLeft();
    const QImage& bits = picture->image();
    int checked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb expected = bits.pixel(x, y);
            // Two opposite corners of each 2 x 2 square are compared; with smoothing, neighbouring
            // colours would bleed into them. Picture pixel (3, 5) is looked up at origin + (6, 10)
            // and + (7, 11).
            for (const QPoint corner : {QPoint(0, 0), QPoint(1, 1)}) {
                const QPoint at = origin + QPoint(2 * x, 2 * y) + corner;
                // Points beyond the visible part are skipped, and the count below keeps a view
                // that is too small from passing unchecked.
                if (grabbed.rect().contains(at) && picture->contentsRect().contains(at)) {
                    EXPECT_EQ(grabbed.pixel(at) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
                    ++checked;
                }
            }
        }
    EXPECT_GT(checked, 100);

    press(&view(), Qt::Key_Plus, Qt::ControlModifier);
    press(&view(), Qt::Key_Plus, Qt::ControlModifier);
    press(&view(), Qt::Key_Plus, Qt::ControlModifier);
    // From 2, three steps would give 5; the zoom stops at 4.
    EXPECT_EQ(picture->zoomFactor(), 4);
    press(&view(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(picture->zoomFactor(), 3);
    press(&view(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(picture->zoomFactor(), 1);
    EXPECT_EQ(picture->scroll().bitmapWidth(), 160);

    window().action(command::ZoomFit)->trigger();
    const QRect inner = picture->contentsRect();
    // The largest whole factor at which the 160 x 125 picture fits both ways, held within 1 to 4.
    // An inner area of 500 x 300 gives min(4, 3, 2) = 2, and one narrower than the picture gives
    // 0, raised to 1.
    EXPECT_EQ(picture->zoomFactor(), std::max(1, std::min({4, inner.width() / 160, inner.height() / 125})));

    // A text note: the zoom entries wait for the next picture.
    select("A one-line note");
    EXPECT_FALSE(window().action(command::ZoomIn)->isEnabled());
}

} // namespace
} // namespace brenmoor::test
