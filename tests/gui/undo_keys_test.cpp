// One history for the window and the note editor: every key the platform binds to
// undo and redo replays the document's steps from the editor too, typing goes on where
// the text changed, the editor's context menu offers the window's entries, and a step
// replayed out of view says so in the status bar.

#include "gui_fixture.h"

#include "gui/commands.h"

#include <QApplication>
#include <QMenu>
#include <QStatusBar>

namespace brenmoor::test {
namespace {

class UndoKeysTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
    }
    QByteArray storedText(const char* title) const
    {
        const TreeItem* at = item(title);
        return at ? ws().document().mainStore().get(at->data()).text() : QByteArray("<gone>");
    }
    void press(const QKeySequence& keys)
    {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(&editor(), combination.key(), combination.keyboardModifiers());
    }
};

TEST_F(UndoKeysTest, EveryPlatformKeyUndoesInTheEditorAndTypingGoesOnWhereTheTextChanged)
{
    QAction* undo = window().action(command::Undo);
    QAction* redo = window().action(command::Redo);
    EXPECT_EQ(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));

    select("A one-line note");
    editor().setFocus();
    editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), QStringLiteral("first"));
    EXPECT_EQ(storedText("A one-line note"), "\r\nfirst");

    // Each binding of undo, then of redo, replays the one step; nothing is asked.
    const size_t questions = ui.shown.size();
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Undo)) {
        SCOPED_TRACE(keys.toString().toStdString());
        press(keys);
        EXPECT_EQ(shownText(), QStringLiteral("A one-line note"));
        EXPECT_EQ(storedText("A one-line note"), "");
        redo->trigger();
    }
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Redo)) {
        SCOPED_TRACE(keys.toString().toStdString());
        undo->trigger();
        press(keys);
        EXPECT_EQ(shownText(), QStringLiteral("A one-line note\nfirst"));
        EXPECT_EQ(storedText("A one-line note"), "\r\nfirst");
    }
    EXPECT_EQ(ui.shown.size(), questions);

    // After an undo the caret stands where the text went: typing goes on there.
    QTextCursor caret = editor().textCursor();
    caret.setPosition(5);
    editor().setTextCursor(caret);
    QTest::keyClicks(&editor(), QStringLiteral("QQ"));
    EXPECT_EQ(shownText(), QStringLiteral("A oneQQ-line note\nfirst"));
    press(QKeySequence::keyBindings(QKeySequence::Undo).first());
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note\nfirst"));
    EXPECT_EQ(editor().textCursor().position(), 5);
    QTest::keyClicks(&editor(), QStringLiteral("!"));
    EXPECT_EQ(shownText(), QStringLiteral("A one!-line note\nfirst"));
    EXPECT_EQ(titleOf(item("A one!-line note")), "A one!-line note");
    EXPECT_EQ(storedText("A one!-line note"), "\r\nfirst");
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Typing"));
    EXPECT_FALSE(redo->isEnabled()); // the new typing ended the undone step
    // Redo puts the caret behind what came back.
    undo->trigger();
    redo->trigger();
    EXPECT_EQ(editor().textCursor().position(), 6);

    // The editor's context menu undoes the document's steps, not a history of its own.
    std::unique_ptr<QMenu> menu(editor().createContextMenu());
    const QList<QAction*> entries = menu->actions();
    EXPECT_TRUE(entries.contains(undo));
    EXPECT_TRUE(entries.contains(redo));
    for (const QAction* entry : entries)
        EXPECT_NE(entry->objectName(), QStringLiteral("edit-undo"));
    undo->trigger();
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note\nfirst"));
}

TEST_F(UndoKeysTest, CutPasteAndMovesByKeyInTheTreeUndoByKeyWithTheirNamesInTheMenu)
{
    QAction* undo = window().action(command::Undo);
    QApplication::setActiveWindow(&window());
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        view().setFocus();
        QTest::keyClick(&view(), key, modifiers);
        QCoreApplication::processEvents();
    };
    const int count = ws().document().visibleTree().count();
    select("Client call");
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(item("Client call"));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Cut Branch"));
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(item("Client call"));
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Client call"));
    EXPECT_EQ(ws().document().visibleTree().count(), count);

    // The clipboard kept its copy: it pastes after the note that came back.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ws().document().visibleTree().count(), count + 1);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Paste After Current"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws().document().visibleTree().count(), count);

    select("Client call");
    const int row = item("Client call")->row();
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Move Branch Up"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(item("Client call")->row(), row);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Client call"));
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(UndoKeysTest, AStepUndoneOutOfViewSaysSoInTheStatusBar)
{
    select("A one-line note"); // Unfiled
    window().action(command::DeleteBranch)->trigger();
    EXPECT_FALSE(item("A one-line note"));
    ws().SetDisplayFilter(2); // Business
    QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(
        window().statusBar()->currentMessage(),
        QStringLiteral("Undone: Delete Branch (out of view: the Display combo shows another category)"));
    EXPECT_FALSE(item("A one-line note"));
    EXPECT_TRUE(window().action(command::Redo)->isEnabled());
}

} // namespace
} // namespace brenmoor::test
