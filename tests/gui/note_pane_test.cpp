// The note pane's widgets: the three visibility states, typing through the key
// filter, and text that crosses into the core as Windows-1252.

#include "gui_fixture.h"

#include "gui/commands.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

namespace brenmoor::test {
namespace {

// Selects notes by title, edits them through the widgets and compares what the editor shows with
// the record held in the document's main store. An edit has to reach the store, the statistics
// boxes, the window title and the undo menu without a separate save step. The ui object records
// message boxes and counts beeps, which is how refused input is recognised, and the answer to a
// question has to be set before the click that asks it. Editor text uses single line breaks and
// Unicode; stored text uses "\r\n" and Windows-1252 bytes.
class NotePaneTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
    }
    // Qt counts a widget as visible only if its parents are shown too, so a hidden group also
    // hides the controls inside it.
    bool visible(int id) const { return window().control(id)->isVisible(); }
    // The cast is unchecked: the id has to belong to a line edit.
    QString boxText(int id) const { return static_cast<QLineEdit*>(window().control(id))->text(); }
    void typeAtEnd(const QString& text)
    {
        editor().setFocus();
        editor().moveCursor(QTextCursor::End);
        type(text);
    }
    // Key presses carrying any text (QTest's key clicks know ASCII only).
    void type(const QString& text)
    {
        for (const QChar c : text) {
            // For ASCII the key code is that of the capital letter, as in Qt's own key constants:
            // "b" is sent as Key_B. Other characters get key 0 and are carried by the text alone.
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0,
                            Qt::NoModifier, QString(c));
            // sendEvent() returns after the editor has handled the key, so the caller can check
            // the result straight away.
            QCoreApplication::sendEvent(&editor(), &press);
        }
    }
};

TEST_F(NotePaneTest, TextNoteShowsEditorAndStatistics)
{
    select("A one-line note");
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note"));
    for (int id : {1049, 1003, 1051, 1054, 1055, 1053, 1052, 1004, 1005, 1008, 1014})
        EXPECT_TRUE(visible(id)) << id;
    for (int id : {1050, 1057, 1047, 1048, 1056, 1058, 1061})
        EXPECT_FALSE(visible(id)) << id;
    // The title's 15 characters are the whole note here, as it has no further lines.
    EXPECT_EQ(boxText(1052), QStringLiteral("15"));
    EXPECT_EQ(boxText(1055), QStringLiteral("4")); // the hyphen separates two words
    EXPECT_FALSE(window().control(1008)->isEnabled());
    select("Projects");
    EXPECT_EQ(static_cast<QComboBox*>(window().control(1008))->currentText(), QStringLiteral("Business"));
}

TEST_F(NotePaneTest, CategoryControlsFollowTheNoteOnceCategoriesCanChange)
{
    select("Projects");
    EXPECT_TRUE(visible(1008));
    EXPECT_TRUE(window().control(1044)->isEnabled());
    EXPECT_TRUE(window().control(1008)->isEnabled());
    EXPECT_TRUE(window().control(1014)->isEnabled());
    // A sub-note takes its category from the top-level note: both are disabled.
    select("Slides");
    EXPECT_FALSE(window().control(1008)->isEnabled());
    EXPECT_FALSE(window().control(1014)->isEnabled());
    // Control 1044 stays enabled for a sub-note, unlike the combo and its group.
    EXPECT_TRUE(window().control(1044)->isEnabled());

    // The mnemonic of "&Item Category" reaches the combo of a top-level note.
    select("Projects");
    view().setFocus();
    QTest::keyClick(&window(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), window().control(1008));
}

TEST_F(NotePaneTest, PictureNoteShowsPictureAndImageSize)
{
    select("Sketch of the house");
    // Controls 1053 and 1052 are shown for text and pictures alike, while the others in this list
    // are hidden for a text note.
    for (int id : {1050, 1057, 1056, 1058, 1061, 1053, 1052})
        EXPECT_TRUE(visible(id)) << id;
    for (int id : {1049, 1003, 1051, 1054, 1055})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_EQ(boxText(1061), QStringLiteral("160 x 125"));
}

TEST_F(NotePaneTest, TypingEditsTitleAndMarksModified)
{
    select("A one-line note");
    typeAtEnd(QStringLiteral("!"));
    // The note is looked up by its new title, so the first line of the editor must already have
    // become the title in the tree.
    EXPECT_EQ(titleOf(item("A one-line note!")), QByteArray("A one-line note!"));
    EXPECT_EQ(boxText(1052), QStringLiteral("16"));
    EXPECT_TRUE(ws().document().isModified());
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(" *]")));
    // A line break starts the text, stored with "\r\n".
    QTest::keyClick(&editor(), Qt::Key_Return);
    // The stored text begins with the break that ends the title, hence "\r\nbody" and not just
    // "body".
    QTest::keyClicks(&editor(), QStringLiteral("body"));
    EXPECT_EQ(ws().document().mainStore().get(item("A one-line note!")->data()).text(),
              QByteArray("\r\nbody"));
}

TEST_F(NotePaneTest, UndoKeysInTheEditorAndTheTreeReplayTheDocumentsStepsNamedInTheMenu)
{
    QAction* undo = window().action(command::Undo);
    QAction* redo = window().action(command::Redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QKeySequence::Redo));

    select("A one-line note");
    // Two key presses form one undo step: a single Ctrl+Z below takes back both characters.
    typeAtEnd(QStringLiteral("!?"));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Typing"));
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(" *]")));
    // The editor keeps no history of its own: the key undoes the document's step.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note"));
    // Undoing back to the starting state also clears the modified mark, and redo sets it again.
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_FALSE(window().windowTitle().endsWith(QStringLiteral(" *]")));
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo Typing"));
    redo->trigger();
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note!?"));
    EXPECT_TRUE(ws().document().isModified());

    // In the tree: the branch comes back, the question is not asked again.
    select("A one-line note!?");
    const int notes = ws().document().visibleTree().count();
    const size_t questions = ui.shown.size();
    window().action(command::DeleteBranch)->trigger();
    EXPECT_EQ(ui.shown.size(), questions + 1);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Delete Branch"));
    // Sent to the tree this time: the same shortcut has to work whichever of the two widgets has
    // the focus.
    QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws().document().visibleTree().count(), notes);
    EXPECT_TRUE(item("A one-line note!?"));
    EXPECT_EQ(ui.shown.size(), questions + 1);
}

TEST_F(NotePaneTest, TypingIntoAReadOnlyNoteBeepsAndChangesNothing)
{
    select("Contract terms (read-only)");
    const QString before = shownText();
    editor().setFocus();
    // Starting at position 0 lets the Right key at the end land on position 1.
    editor().moveCursor(QTextCursor::Start);
    QTest::keyClick(&editor(), Qt::Key_X);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    // One beep for each refused key: a character, a line break and a deletion.
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_EQ(shownText(), before);
    EXPECT_FALSE(ws().document().isModified());
    // The arrow keys still move the caret, without a beep.
    QTest::keyClick(&editor(), Qt::Key_Right);
    EXPECT_EQ(editor().textCursor().position(), 1);
    EXPECT_EQ(ui.beeps, 3);
}

TEST_F(NotePaneTest, TypingStopsAtTheMaximumLength)
{
    select("A one-line note");
    // Title and text together at exactly 28,672 characters.
    const QString full = QStringLiteral("A one-line note\n") + QString(28672 - 16, QLatin1Char('x'));
    editor().setPlainText(full);
    ASSERT_EQ(ws().pane.noteLength, 28672);
    typeAtEnd(QStringLiteral("y"));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(shownText(), full);
    // Deleting is still allowed at the limit and brings the length down to 28671 without another
    // beep.
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ws().pane.noteLength, 28671);
}

TEST_F(NotePaneTest, PastingBeyondTheMaximumIsTruncatedWithAWarning)
{
    select("A one-line note");
    // Eight characters too many. Unlike a single key at the limit, which only beeps, a larger
    // insertion is cut to fit and reported in a message box.
    editor().setPlainText(QStringLiteral("A one-line note\n") + QString(28680 - 16, QLatin1Char('x')));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, QStringLiteral("Text was truncated!"));
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("Warning"));
    EXPECT_EQ(boxText(1052), QStringLiteral("28672"));
    EXPECT_EQ(shownText().size(), 28672); // the line break is one character in the editor too
}

TEST_F(NotePaneTest, CharactersTheHandheldCannotStoreAreReplacedAndToldWithoutABox)
{
    select("A one-line note");
    editor().setFocus();
    editor().moveCursor(QTextCursor::End);
    // Typed as the keyboard delivers keys: all queued before any is handled, so a box
    // opened by the first would take the rest.
    for (const QChar c : QStringLiteral(u" Ωabc d")) {
        const int key = c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0;
        // postEvent() takes ownership of the event and deletes it after delivery, so it has to be
        // created with new.
        QCoreApplication::postEvent(&editor(),
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
    }
    QCoreApplication::processEvents();
    // Windows-1252 has no omega, so a question mark takes its place, and the letters queued behind
    // it still arrive in order.
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note ?abc d"));
    EXPECT_EQ(titleOf(ws().document().visibleTree().selectedItem()), QByteArray("A one-line note ?abc d"));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(window().statusBar()->currentMessage(), QString::fromUtf8(NoteEdit::kReplacementNotice));
    EXPECT_TRUE(editor().hasFocus());
    // Windows-1252 characters beyond ASCII go through unchanged.
    type(QStringLiteral("\u0416\u20AC\u00E9"));
    EXPECT_EQ(titleOf(ws().document().visibleTree().selectedItem()),
              QByteArray("A one-line note ?abc d?\x80\xE9"));
}

// Text from an old Mac ends its lines with a carriage return alone: each becomes a line
// break, stored as the handheld's "\r\n".
TEST_F(NotePaneTest, PastedLoneCarriageReturnsBecomeLineBreaks)
{
    select("A one-line note");
    editor().setFocus();
    editor().selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Old Mac\rline two\r\rfour\r\nfive"));
    editor().paste();
    // Two carriage returns in a row give an empty line, while the "\r\n" pair counts as one break.
    EXPECT_EQ(shownText(), QStringLiteral("Old Mac\nline two\n\nfour\nfive"));
    const NoteRecord& record =
        ws().document().mainStore().get(ws().document().visibleTree().selectedItem()->data());
    EXPECT_EQ(record.title, QByteArray("Old Mac"));
    EXPECT_EQ(record.text(), QByteArray("\r\nline two\r\n\r\nfour\r\nfive"));
}

TEST_F(NotePaneTest, TabStaysInTheEditorAndBecomesSpacesInTheTitle)
{
    select("A one-line note");
    editor().setPlainText(QStringLiteral("a\tb"));
    // The tab turns into four spaces in the stored title, while the editor goes on showing the
    // tab, so the two texts differ on purpose.
    EXPECT_EQ(titleOf(ws().document().visibleTree().selectedItem()), QByteArray("a    b"));
    EXPECT_EQ(shownText(), QStringLiteral("a\tb"));
}

TEST_F(NotePaneTest, ReadOnlyBoxProtectsTheNoteFromTyping)
{
    select("A one-line note");
    auto* box = static_cast<QCheckBox*>(window().control(1005));
    // click() acts as the user would; setChecked() would not emit the clicked() signal.
    box->click();
    EXPECT_EQ(ws().document().mainStore().get(item("A one-line note")->data()).isReadOnly, 1);
    EXPECT_TRUE(ws().document().isModified());
    typeAtEnd(QStringLiteral("x"));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note"));
}

TEST_F(NotePaneTest, PrivateBoxAsksForABranchAndCancelRestoresIt)
{
    select("Projects");
    auto* box = static_cast<QCheckBox*>(window().control(1004));
    // Set beforehand, because the question is asked and answered during the click.
    ui.setNextAnswer(Ui::Answer::Cancel);
    box->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Enabling Private Status"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(ws().document().isModified());
    // Slides lies below Projects, so its flag shows whether the change reached the whole branch
    // or, after Cancel, none of it.
    EXPECT_EQ(ws().document().mainStore().get(item("Slides")->data()).isPrivate, 0);

    ui.setNextAnswer(Ui::Answer::Ok);
    box->click();
    EXPECT_EQ(ws().document().mainStore().get(item("Slides")->data()).isPrivate, 1);
    EXPECT_TRUE(ws().document().isModified());

    // A sub-note of a private note keeps its flag.
    select("Slides");
    // This click would clear the flag. It is refused with a message, and the box has to go back to
    // checked.
    box->click();
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("Private Error"));
    EXPECT_TRUE(box->isChecked());
}

} // namespace
} // namespace brenmoor::test
