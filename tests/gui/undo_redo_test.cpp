// Undo and Redo in the window: the Edit menu's first items name the step, the
// platform's keys replay the document's steps from the tree and from the note editor,
// and the title's modified mark follows the saved point.

#include "gui_fixture.h"

#include "gui/commands.h"
#include "tree/edit_history.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace brenmoor::test {
namespace {

class UndoRedoTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
    }

    QAction* undo() const { return window().action(command::Undo); }
    QAction* redo() const { return window().action(command::Redo); }
    bool marked() const { return window().windowTitle().endsWith(QStringLiteral(" *]")); }
    void typeAtEnd(const QString& text)
    {
        editor().setFocus();
        editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor(), text);
    }
    void press(QWidget& widget, QKeySequence::StandardKey key)
    {
        widget.setFocus();
        QTest::keySequence(&widget, QKeySequence(key));
        QCoreApplication::processEvents();
    }
};

TEST_F(UndoRedoTest, TheEditMenuLeadsWithUndoAndRedoNamingTheStep)
{
    QMenu* edit = window().menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    ASSERT_GE(edit->actions().size(), 3);
    EXPECT_EQ(edit->actions().at(0), undo());
    EXPECT_EQ(edit->actions().at(1), redo());
    EXPECT_TRUE(edit->actions().at(2)->isSeparator());
    // Nothing to undo after opening.
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(redo()->text(), QStringLiteral("&Redo"));
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());

    select("A one-line note");
    window().action(command::DeleteBranch)->trigger();
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo Delete Branch"));
    EXPECT_TRUE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());
    window().action(command::NewNote)->trigger();
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo New Note"));

    undo()->trigger();
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo Delete Branch"));
    EXPECT_EQ(redo()->text(), QStringLiteral("&Redo New Note"));
    undo()->trigger();
    EXPECT_TRUE(item("A one-line note"));
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("A one-line note"));
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo"));
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_EQ(redo()->text(), QStringLiteral("&Redo Delete Branch"));
    EXPECT_TRUE(redo()->isEnabled());
}

TEST_F(UndoRedoTest, TheKeysInTheTreeAndInTheEditorReplayOneHistory)
{
    // The editor keeps no history of its own.
    EXPECT_FALSE(editor().isUndoRedoEnabled());
    select("A one-line note");
    const QString original = shownText();
    typeAtEnd(QStringLiteral("ab"));
    EXPECT_EQ(shownText(), original + "ab");
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo Typing"));

    // Undone from the tree, redone from the tree.
    press(view(), QKeySequence::Undo);
    EXPECT_EQ(shownText(), original);
    press(view(), QKeySequence::Redo);
    EXPECT_EQ(shownText(), original + "ab");

    // Undone in the editor, then typed on: the new typing is a step of its own and
    // nothing typed is lost between the editor and the history.
    press(editor(), QKeySequence::Undo);
    EXPECT_EQ(shownText(), original);
    typeAtEnd(QStringLiteral("cd"));
    EXPECT_EQ(shownText(), original + "cd");
    EXPECT_EQ(ws().document().mainStore().get(item("A one-line notecd")->data()).title,
              QByteArray("A one-line notecd"));
    EXPECT_FALSE(redo()->isEnabled()); // the new step ended the undone one
    press(editor(), QKeySequence::Undo);
    EXPECT_EQ(shownText(), original);
    press(editor(), QKeySequence::Redo);
    EXPECT_EQ(shownText(), original + "cd");
    EXPECT_TRUE(item("A one-line notecd"));

    // A step of the tree undone by the editor's key: the branch comes back, and the
    // question is not asked again.
    select("A one-line notecd");
    const int notes = ws().document().visibleTree().count();
    const size_t questions = ui.shown.size();
    window().action(command::DeleteBranch)->trigger();
    ASSERT_EQ(ui.shown.size(), questions + 1);
    EXPECT_EQ(ws().document().visibleTree().count(), notes - 1);
    press(editor(), QKeySequence::Undo);
    EXPECT_EQ(ws().document().visibleTree().count(), notes);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("A one-line notecd"));
    EXPECT_EQ(shownText(), original + "cd");
    press(view(), QKeySequence::Redo);
    EXPECT_EQ(ws().document().visibleTree().count(), notes - 1);
    EXPECT_EQ(ui.shown.size(), questions + 1);
}

TEST_F(UndoRedoTest, TheModifiedMarkFollowsTheSavedPointAndSavingKeepsTheHistory)
{
    EXPECT_FALSE(marked());
    select("A one-line note");
    window().action(command::DeleteBranch)->trigger();
    EXPECT_TRUE(marked());
    undo()->trigger();
    EXPECT_FALSE(marked()); // back at the state opened
    redo()->trigger();
    EXPECT_TRUE(marked());

    window().action(command::Save)->trigger();
    ASSERT_FALSE(marked());
    QFile saved(demoPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray afterDelete = saved.readAll();
    saved.close();
    // Saving keeps the history.
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo Delete Branch"));
    undo()->trigger();
    EXPECT_TRUE(marked()); // the saved state lies after this one
    EXPECT_TRUE(item("A one-line note"));
    redo()->trigger();
    EXPECT_FALSE(marked()); // the saved state again
    undo()->trigger();
    window().action(command::Save)->trigger();
    EXPECT_FALSE(marked());
    redo()->trigger();
    EXPECT_TRUE(marked());
    window().action(command::Save)->trigger();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), afterDelete);
    saved.close();

    // Opening another database forgets the steps.
    ASSERT_TRUE(undo()->isEnabled());
    dialogAnswers.push_back(demoPath);
    window().OpenCommand();
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());
    EXPECT_EQ(undo()->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(ws().document().history().count(), 0);
}

} // namespace
} // namespace brenmoor::test
