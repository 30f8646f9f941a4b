// The visible tree's own behaviour: renaming in place, keys, the context menu and
// dragging a branch.

#include "gui_fixture.h"

#include "gui/art.h"
#include "gui/commands.h"
#include "storage/sample_database.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

// Opens the demo document for each test and puts a recorder in place of the context menu's normal
// run: it notes position and entries, triggers the entry named in choose, and returns at once
// instead of waiting for the user.
class NoteTreeViewTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // GoogleTest skips the test body when SetUp fails fatally, so the tests can rely on an
        // open demo document.
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
        view().setFocus();
        view().setMenuRunner([this](QMenu& menu, const QPoint& at) {
            ++menus;
            menuAt = at;
            menuEntries.clear();
            describe(menu);
            // With choose empty the menu is just recorded. Otherwise the text must match whole,
            // ampersand included, as in "New &Sub Note".
            if (!choose.isEmpty())
                for (QAction* action : allActions(menu))
                    if (action->text() == choose)
                        action->trigger();
        });
    }
    // Flattens the menu: a submenu is replaced by its own entries, at every depth, so an entry
    // inside it can be picked by text alone.
    static QList<QAction*> allActions(const QMenu& menu)
    {
        QList<QAction*> all;
        for (QAction* action : menu.actions()) {
            if (action->menu())
                all += allActions(*action->menu());
            else
                all << action;
        }
        return all;
    }
    // Writes the menu as a flat list: a separator is "-", and a submenu is its title with ">", its
    // entries, then "<". The copy submenu gives "Cop&y>", "Copy &Item", "Copy &Branch", "<".
    void describe(const QMenu& menu)
    {
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                menuEntries << QStringLiteral("-");
            else if (action->menu()) {
                menuEntries << action->text() + QLatin1Char('>');
                describe(*action->menu());
                menuEntries << QStringLiteral("<");
            } else
                menuEntries << action->text();
        }
    }
    // A point on the item's label (its row goes on to the right of the label).
    QPoint centreOf(const char* title) const
    {
        // The row has to be visible, as a row under a collapsed branch has an empty rectangle and
        // no point to click.
        const QRect rect = itemRect(item(title));
        return QPoint(rect.left() + 24, rect.center().y());
    }
    // Qt puts an item editor into the viewport as a child widget. Null means no title is open; an
    // editor that is closed but not yet deleted is still found.
    QLineEdit* titleEditor() const { return view().viewport()->findChild<QLineEdit*>(); }

    int menus = 0;
    QPoint menuAt;
    QStringList menuEntries;
    QString choose;
};

TEST_F(NoteTreeViewTest, RenamingInPlaceChangesTitleEditorAndMark)
{
    select("A one-line note");
    QTest::keyClick(&view(), Qt::Key_Space);
    ASSERT_TRUE(view().editingTitle());
    QLineEdit* line = titleEditor();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Renamed note"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Finding the item by its new title shows that the tree took it over. The note has a single
    // line, so the pane's whole text is the title.
    TreeItem* renamed = item("Renamed note");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(titleOf(renamed), QByteArray("Renamed note"));
    EXPECT_EQ(shownText(), QStringLiteral("Renamed note"));
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(NoteTreeViewTest, ARenameEndedByAnotherSelectionStaysWithItsNote)
{
    // The pane must follow the selected note, not the renamed one: typing would
    // otherwise write one note's title under another note's label.
    const auto renameOpen = [this](const char* title, const QString& text) {
        // Leaves the edit open with new text typed and nothing confirmed; what follows the call
        // has to end it.
        select(title);
        view().setFocus();
        QTest::keyClick(&view(), Qt::Key_Space);
        ASSERT_TRUE(view().editingTitle());
        titleEditor()->setText(text);
    };
    const auto paneFollowsSelection = [this] {
        TreeItem* selected = ws().document().visibleTree().selectedItem();
        ASSERT_NE(selected, nullptr);
        // An item's data is the index of its note, which ties the pane to the selected row.
        EXPECT_EQ(ws().pane.currentIndex, selected->data());
        EXPECT_EQ(ToWindows1252(shownText().section(QLatin1Char('\n'), 0, 0)), selected->text());
        editor().setFocus();
        editor().moveCursor(QTextCursor::End);
        // Typing at the end changes the note through the pane, so title and label are compared
        // after a write as well as on display.
        QTest::keyClicks(&editor(), "!");
        EXPECT_EQ(titleOf(selected), selected->text());
    };

    // A menu command: the edit ends before the new note takes the selection.
    renameOpen("A one-line note", QStringLiteral("Renamed first"));
    window().action(command::NewNote)->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(item("Renamed first"), nullptr);
    EXPECT_EQ(titleOf(item("Renamed first")), QByteArray("Renamed first"));
    paneFollowsSelection();

    // The selection moved by the program while the title is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    // titleEditor() takes the first line edit it finds, so the closed one must be gone before the
    // next title opens.
    renameOpen("Slides", QStringLiteral("Renamed second"));
    select("Projects");
    QCoreApplication::processEvents();
    ASSERT_NE(item("Renamed second"), nullptr);
    EXPECT_EQ(titleOf(item("Renamed second")), QByteArray("Renamed second"));
    paneFollowsSelection();
}

TEST_F(NoteTreeViewTest, CancelledRenameChangesNothing)
{
    select("A one-line note");
    QTest::keyClick(&view(), Qt::Key_Space);
    QLineEdit* line = titleEditor();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Not kept"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_NE(item("A one-line note"), nullptr);
    // The typed text must not get past the line edit, so the document is not even marked as
    // changed.
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(NoteTreeViewTest, ReadOnlyNoteIsNotRenamedInPlace)
{
    select("Contract terms (read-only)");
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_FALSE(view().editingTitle());
    EXPECT_EQ(titleEditor(), nullptr);

    // The flag as the pane's check box sets and clears it, and as Undo brings it back.
    select("A one-line note");
    ASSERT_TRUE(ws().ChooseReadOnly(true));
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_FALSE(view().editingTitle());
    ASSERT_TRUE(ws().ChooseReadOnly(false));
    QTest::keyClick(&view(), Qt::Key_Space);
    ASSERT_TRUE(view().editingTitle());
    // Closed again, or the last check would find this editor still open.
    QTest::keyClick(titleEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    select("A one-line note");
    // Undoes the last choice, which cleared the flag, so the note is read-only again.
    ASSERT_TRUE(ws().Undo());
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_FALSE(view().editingTitle());
}

TEST_F(NoteTreeViewTest, InsertAddsAFirstChildAndDeleteAsks)
{
    select("Meetings");
    const int children = item("Meetings")->childCount();
    QTest::keyClick(&view(), Qt::Key_Insert);
    EXPECT_EQ(item("Meetings")->childCount(), children); // posted: runs after the key
    QCoreApplication::processEvents();
    EXPECT_EQ(item("Meetings")->childCount(), children + 1);

    select("Meetings");
    const int count = ws().document().visibleTree().count();
    // The answers must be waiting before the key is sent, since the questions come up while the
    // command runs.
    ui.setNextAnswer(Ui::Answer::No);
    ui.setNextAnswer(Ui::Answer::No);
    QTest::keyClick(&view(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    // Without this check a Delete key that did nothing would pass as well, because the count would
    // not change either.
    EXPECT_FALSE(ui.shown.empty());
    EXPECT_EQ(ws().document().visibleTree().count(), count);
}

TEST_F(NoteTreeViewTest, EnterTogglesTheSelectedBranch)
{
    select("Meetings");
    ASSERT_FALSE(item("Meetings")->isExpanded());
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_TRUE(item("Meetings")->isExpanded());
    EXPECT_TRUE(view().isExpanded(view().indexOfItem(item("Meetings"))));
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_FALSE(item("Meetings")->isExpanded());
}

TEST_F(NoteTreeViewTest, CtrlWithSpaceOrAClickKeepsTheSelectionShown)
{
    // Ctrl is the drop-after key: held with Space or a click it must not leave the
    // view without the selection the core (and the note pane) still has.
    select("Projects");
    // Asks the view's own selection model; the core could still have its selection while the row
    // is no longer marked.
    const auto shownSelected = [this] {
        return view().selectionModel()->isSelected(view().indexOfItem(item("Projects")));
    };
    // Qt's default for Ctrl on an already selected row is to deselect it, which must not happen
    // here.
    QTest::keyClick(&view(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(shownSelected());
    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf("Projects"));
    EXPECT_TRUE(shownSelected());
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Projects"));
}

TEST_F(NoteTreeViewTest, ExpandingInTheViewReachesTheCore)
{
    // Meetings starts collapsed and Projects open, so both calls are real changes.
    view().expand(view().indexOfItem(item("Meetings")));
    EXPECT_TRUE(item("Meetings")->isExpanded());
    view().collapse(view().indexOfItem(item("Projects")));
    EXPECT_FALSE(item("Projects")->isExpanded());
    // And a click in the view selects in the core, which shows the note.
    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, centreOf("Personal"));
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Personal"));
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Personal")));
}

TEST_F(NoteTreeViewTest, ExpandedBranchesBelowACollapsedOneOpenWithIt)
{
    // The load rebuilt the tree before the window showed: the expanded notes are open.
    EXPECT_TRUE(view().isExpanded(view().indexOfItem(item("Quarterly review"))));
    // Slides lies under Quarterly review, which lies under Projects; a row gets a rectangle only
    // when the whole chain above it is open.
    EXPECT_FALSE(itemRect(item("Slides")).isEmpty());
    // After a rebuild the view opens only what can be seen; an expanded branch below a
    // collapsed note must still open when that note does, from the view or the core.
    for (const bool fromTheView : {true, false}) {
        SCOPED_TRACE(fromTheView ? "expanded in the view" : "expanded in the core");
        // Closing Projects leaves the expanded flag of Quarterly review alone. The second pass
        // starts with Projects opened by the first, so it is closed again here.
        ws().document().visibleTree().collapse(item("Projects"));
        ASSERT_TRUE(item("Quarterly review")->isExpanded());
        ws().RefreshTree();
        QCoreApplication::processEvents();
        EXPECT_TRUE(itemRect(item("Quarterly review")).isEmpty());
        if (fromTheView)
            view().expand(view().indexOfItem(item("Projects")));
        else
            ws().document().visibleTree().expand(item("Projects"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(item("Projects")->isExpanded());
        EXPECT_TRUE(view().isExpanded(view().indexOfItem(item("Quarterly review"))));
        EXPECT_FALSE(itemRect(item("Slides")).isEmpty());
        EXPECT_FALSE(itemRect(item("Contract terms (read-only)")).isEmpty());
    }
}

// Built and rebuilt before the window shows, the view lays out its rows only then,
// with their expanded states: every row is there and the scroll bars reach the last.
using NoteTreeViewShownTest = GuiFixture;

TEST_F(NoteTreeViewShownTest, RowsLaidOutWhenFirstShownReachTheScrollBars)
{
    const QString generated = dir.filePath(QStringLiteral("generated.pdb"));
    ASSERT_TRUE(writeFile(generated, GenerateDatabase(400, 7)));
    ASSERT_TRUE(start({generated}));
    const NoteTree& tree = ws().document().visibleTree();

    int shown = 0;
    TreeItem* last = nullptr;
    // Counts from the tree's own flags what the view should show; last ends up as the bottom
    // visible item. Returning true keeps the walk going.
    tree.forEach([&](TreeItem* item) {
        if (tree.isVisible(item)) {
            ++shown;
            last = item;
        }
        return true;
    });
    int rows = 0;
    // indexBelow steps through the rows as the view has laid them out, passing over closed
    // branches, so this count comes from the layout and not from the flags.
    for (QModelIndex index = view().model()->index(0, 0); index.isValid(); index = view().indexBelow(index))
        ++rows;
    EXPECT_EQ(rows, shown);
    EXPECT_GT(view().verticalScrollBar()->maximum(), 0);
    view().scrollToBottom();
    QCoreApplication::processEvents();
    // A scroll range worked out from too few rows would stop short and leave the last row below
    // the edge.
    EXPECT_TRUE(view().viewport()->rect().intersects(view().visualRect(view().indexOfItem(last))));
}

TEST_F(NoteTreeViewTest, RightClickSelectsAndOpensMenu177)
{
    QTest::mouseClick(view().viewport(), Qt::RightButton, Qt::NoModifier, centreOf("Projects"));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Projects"));
    EXPECT_EQ(menuAt, view().viewport()->mapToGlobal(centreOf("Projects")));
    EXPECT_EQ(menuEntries, (QStringList{"New &Note",
                                        "New &Sub Note",
                                        "New S&uper Note",
                                        "&Delete Branch",
                                        "-",
                                        "&Expand All",
                                        "E&xpand Tree",
                                        "&Collapse All",
                                        "C&ollapse Tree",
                                        "-",
                                        "Search &All...",
                                        "Search &Tree...",
                                        "Search &Below...",
                                        "-",
                                        "Cop&y>",
                                        "Copy &Item",
                                        "Copy &Branch",
                                        "<",
                                        "Cut &Branch",
                                        "&Paste>",
                                        "Paste As &Super",
                                        "Paste &After Current",
                                        "Paste &Into Current",
                                        "<"}));

    // With Ctrl or Shift held there is no menu.
    QTest::mouseClick(view().viewport(), Qt::RightButton, Qt::ControlModifier, centreOf("Personal"));
    QTest::mouseClick(view().viewport(), Qt::RightButton, Qt::ShiftModifier, centreOf("Personal"));
    // Both clicks were on Personal: no menu opened, and the selection did not move there either.
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Projects"));

    // Empty space keeps the selection and still opens the menu.
    QTest::mouseClick(view().viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(5, view().viewport()->height() - 3));
    // The spot 3 pixels above the lower edge is empty as long as the demo tree does not fill the
    // viewport.
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Projects"));
}

TEST_F(NoteTreeViewTest, ContextMenuCommandsRunLikeTheMainMenu)
{
    select("Projects");
    const int children = item("Projects")->childCount();
    // Has to be set before the menu opens, as the runner triggers the entry while openContextMenu
    // is running.
    choose = QStringLiteral("New &Sub Note");
    view().openContextMenu(QPoint(0, 0));
    EXPECT_EQ(item("Projects")->childCount(), children + 1);
    EXPECT_TRUE(ws().document().isModified());

    choose = QStringLiteral("&Collapse All");
    view().openContextMenu(QPoint(0, 0));
    EXPECT_FALSE(item("Projects")->isExpanded());
    EXPECT_FALSE(item("Welcome to Brenmoor")->isExpanded());
}

TEST_F(NoteTreeViewTest, F1OnAContextMenuEntryAsksForTheCommandsHelp)
{
    QSignalSpy help(&window(), &MainWindow::HelpRequested);
    // Takes the place of the recorder, since the key needs a menu that is really shown. popup()
    // returns at once, unlike exec(), so the key can be sent from here.
    view().setMenuRunner([](QMenu& menu, const QPoint& at) {
        menu.popup(at);
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("New &Sub Note"))
                menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_F1);
        EXPECT_FALSE(menu.isVisible());
    });
    view().openContextMenu(view().mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x50000 + command::NewSubNote);
}

TEST_F(NoteTreeViewTest, ApplicationsKeyOpensTheMenuInTheMiddle)
{
    QTest::keyClick(&view(), Qt::Key_Menu);
    ASSERT_EQ(menus, 1);
    const QRect frame(view().mapToGlobal(QPoint(0, 0)), view().size());
    // Uses left plus width, one pixel past right(): with left 100 and width 300 the middle is (100
    // + 100 + 300) / 2 = 250, where QRect::center() would give 249.
    EXPECT_EQ(menuAt, QPoint((frame.left() + frame.left() + frame.width()) / 2,
                             (frame.top() + frame.top() + frame.height()) / 2));
}

TEST_F(NoteTreeViewTest, DraggingWithTheMouseMovesABranchIntoTheTarget)
{
    QWidget* viewport = view().viewport();
    const QPoint from = centreOf("Slides");
    const QPoint to = centreOf("Meetings");
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, from + QPoint(0, 12));
    ASSERT_TRUE(view().dragging());
    EXPECT_EQ(view().dragCursor(), NoteTreeView::kIntoCursor);
    QTest::mouseMove(viewport, to);
    EXPECT_EQ(ws().document().visibleTree().dropHighlight(), item("Meetings"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(view().dragging());
    EXPECT_EQ(view().dragCursor(), 0);
    EXPECT_EQ(ws().document().visibleTree().dropHighlight(), nullptr);
    // Looked up again by title, so it does not matter whether the move kept the item object or
    // built a new one.
    ASSERT_NE(item("Slides"), nullptr);
    EXPECT_EQ(item("Slides")->parent(), item("Meetings"));
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(NoteTreeViewTest, CtrlSwitchesThePointerAndDropsAfterTheTarget)
{
    // Compared as images, because QPixmap has no equality operator while QImage compares by
    // content.
    const auto pointer = [this] { return view().viewport()->cursor().pixmap().toImage(); };
    // Drives the drag through beginDrag, trackDrag and endDrag without mouse events; the calls
    // must come in this order, and endDrag(true) asks for the drop while endDrag(false) gives it
    // up.
    view().beginDrag(centreOf("Slides"));
    ASSERT_TRUE(view().dragging());
    EXPECT_EQ(pointer(), art::Cursor(NoteTreeView::kIntoCursor).pixmap().toImage());
    // The pointer must change on the key alone, with no mouse move in between.
    QTest::keyPress(&view(), Qt::Key_Control);
    EXPECT_EQ(view().dragCursor(), NoteTreeView::kAfterCursor);
    EXPECT_EQ(pointer(), art::Cursor(NoteTreeView::kAfterCursor).pixmap().toImage());
    QTest::keyRelease(&view(), Qt::Key_Control);
    EXPECT_EQ(view().dragCursor(), NoteTreeView::kIntoCursor);
    view().trackDrag(centreOf("Meetings"));
    // Over empty space the last target stays.
    view().trackDrag(QPoint(5, view().viewport()->height() - 2));
    EXPECT_EQ(view().dropTarget(), item("Meetings"));
    // Ctrl has to be down still when the drag ends; without it Slides would go into Meetings.
    QTest::keyPress(&view(), Qt::Key_Control);
    view().endDrag(true);
    QTest::keyRelease(&view(), Qt::Key_Control);
    ASSERT_NE(item("Slides"), nullptr);
    // After Meetings means beside it: Slides leaves its branch, becomes a top-level item and takes
    // the next row.
    EXPECT_EQ(item("Slides")->parent(), nullptr);
    EXPECT_EQ(item("Slides")->row(), item("Meetings")->row() + 1);
}

TEST_F(NoteTreeViewTest, CtrlReleasedOutsideTheTreeDoesNotStayDown)
{
    // Ctrl goes down in the tree and up in the editor, which the tree never sees.
    QTest::keyPress(&view(), Qt::Key_Control);
    ASSERT_TRUE(view().dropAfter());
    editor().setFocus();
    QTest::keyRelease(&editor(), Qt::Key_Control);
    view().setFocus();

    QWidget* viewport = view().viewport();
    const QPoint from = centreOf("Slides");
    const QPoint to = centreOf("Meetings");
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, from + QPoint(0, 12));
    ASSERT_TRUE(view().dragging());
    // The press carries no modifier, and that must win over the Ctrl remembered from the key.
    EXPECT_EQ(view().dragCursor(), NoteTreeView::kIntoCursor);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_NE(item("Slides"), nullptr);
    EXPECT_EQ(item("Slides")->parent(), item("Meetings"));

    // Held down when the button goes down, it drops after the target.
    const QPoint again = centreOf("A one-line note");
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, again);
    QTest::mouseMove(viewport, again + QPoint(0, 12));
    ASSERT_TRUE(view().dragging());
    // QTest::mouseMove takes no modifiers, so the after mode has to come from the press and last
    // through the moves.
    EXPECT_EQ(view().dragCursor(), NoteTreeView::kAfterCursor);
    QTest::mouseMove(viewport, centreOf("Projects"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, centreOf("Projects"));
    ASSERT_NE(item("A one-line note"), nullptr);
    EXPECT_EQ(item("A one-line note")->parent(), nullptr);
    EXPECT_EQ(item("A one-line note")->row(), item("Projects")->row() + 1);
}

TEST_F(NoteTreeViewTest, DropIntoItsOwnBranchIsRefused)
{
    TreeItem* projects = item("Projects");
    const int children = projects->childCount();
    view().beginDrag(centreOf("Projects"));
    // Slides is two levels below Projects, so refusing a drop on the direct children alone would
    // not be enough.
    view().trackDrag(centreOf("Slides"));
    view().endDrag(true);
    EXPECT_EQ(item("Projects"), projects);
    EXPECT_EQ(projects->childCount(), children);
    EXPECT_EQ(item("Slides")->parent()->parent(), projects);
    EXPECT_FALSE(ws().document().isModified());
    // One beep is what tells the user; the item objects, the children and the modified mark stay
    // as they were.
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(NoteTreeViewTest, DragBelowTheTreeScrollsOneLinePerMove)
{
    // Thirty more notes make the tree taller than the view, which gives the bar room for the steps
    // below.
    for (int i = 0; i < 30; ++i)
        ws().NewNote();
    QCoreApplication::processEvents();
    QScrollBar* bar = view().verticalScrollBar();
    // New notes may have scrolled the view, so the steps are counted from the top. The range must
    // exceed 2: otherwise the third move could stand still merely because the end was reached.
    bar->setValue(0);
    ASSERT_GT(bar->maximum(), 2);
    view().beginDrag(centreOf("Welcome to Brenmoor"));
    const int below = view().viewport()->height() + 4;
    view().trackDrag(QPoint(10, below));
    // The step comes with the call itself; no timer has to run.
    EXPECT_EQ(bar->value(), 1);
    view().trackDrag(QPoint(12, below));
    EXPECT_EQ(bar->value(), 2);
    // Below and to the left at once: neither way.
    view().trackDrag(QPoint(-4, below));
    EXPECT_EQ(bar->value(), 2);
    view().trackDrag(QPoint(10, -4));
    EXPECT_EQ(bar->value(), 1);
    view().endDrag(false);
}

} // namespace
} // namespace brenmoor::test
