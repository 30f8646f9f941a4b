// The password dialogs, "&Hide Private Notes" with its check mark and indicator,
// "Change &Password..." and the clipboard commands through the main window.

#include "gui_fixture.h"

#include "gui/commands.h"
#include "gui/password_dialogs.h"
#include "privacy/password_store.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

// An empty optional, which is what a cancelled dialog hands back, matches no text; the comparison
// itself is left to SecretText.
bool Matches(std::optional<SecretText> typed, const char* text)
{
    return typed && typed->sameText(SecretText::fromText(QString::fromUtf8(text)));
}

TEST(PasswordDialogs, ShowPrivateRecordsTakesTheMaskedTextOnOkOnly)
{
    PrivatePasswordDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Show Private Records");
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(dialog.passwordEdit()->text().size(), 20);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK moves the text out of the field: the edit is empty at once, and the password is then to
    // be had from takePassword().
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(Matches(dialog.takePassword(), "abcdefghijklmnopqrst"));

    PrivatePasswordDialog cancelled;
    QTest::keyClicks(cancelled.passwordEdit(), QStringLiteral("secret"));
    cancelled.cancelButton()->click();
    EXPECT_FALSE(cancelled.takePassword());

    QSignalSpy help(&cancelled, &PrivatePasswordDialog::helpRequested);
    QTest::keyClick(&cancelled, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x50000 + command::HidePrivate);
}

TEST(PasswordDialogs, ChangePasswordStaysOpenUntilItsTextsAreAccepted)
{
    int calls = 0;
    // The callback judges the texts and its result decides whether OK closes the dialog: false
    // keeps it open, true accepts. The first argument says whether a password exists, and false
    // disables the old-password field and its label.
    ChangePasswordDialog dialog(false, [&calls](const PasswordChange& texts) {
        ++calls;
        return texts.newText.sameText(texts.verifyText);
    });
    EXPECT_EQ(dialog.windowTitle(), "Change Password");
    // Without a password there is no old one to type.
    EXPECT_FALSE(dialog.oldEdit()->isEnabled());
    EXPECT_FALSE(dialog.oldLabel()->isEnabled());
    EXPECT_EQ(dialog.oldLabel()->text(), "&Old Password :");
    for (QLineEdit* edit : {dialog.oldEdit(), dialog.newEdit(), dialog.verifyEdit()}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 20);
    }
    // Shown without exec(), which would block here until the dialog closed.
    dialog.show();
    QTest::keyClicks(dialog.newEdit(), QStringLiteral("one"));
    QTest::keyClicks(dialog.verifyEdit(), QStringLiteral("two"));
    // "one" and "two" differ, so the callback returns false; the dialog has to stay up with the
    // typed text in place, and only the accepted second try empties it.
    dialog.okButton()->click();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.newEdit()->text(), "one"); // kept for the user to correct

    dialog.verifyEdit()->setText(QStringLiteral("one"));
    dialog.okButton()->click();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.newEdit()->text().isEmpty());

    QSignalSpy help(&dialog, &ChangePasswordDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 360477);

    ChangePasswordDialog withPassword(true, {});
    EXPECT_TRUE(withPassword.oldEdit()->isEnabled());
}

class PrivacyClipboardTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // As installed: private notes are hidden after every load.
        profile.values.remove(QStringLiteral("Options/Hide Private Notes"));
        // The stored setting has to be gone before the start, because the load of the demo
        // database is what applies the hiding.
        ASSERT_TRUE(startOnDemo());
    }
    bool checkMarked() const { return window().action(command::HidePrivate)->isChecked(); }
    bool indicatorShown() const { return window().control(1070)->isVisible(); }
    void typePassword(const QString& text)
    {
        // Has to be called before the command that opens the dialog: the modal dialog blocks that
        // call, so the answer must be waiting for it.
        WhenModalShown<PrivatePasswordDialog>([text](PrivatePasswordDialog& dialog) {
            dialog.passwordEdit()->setText(text);
            dialog.okButton()->click();
        });
    }
};

TEST_F(PrivacyClipboardTest, PrivateNotesAreHiddenAfterLoadAndShownByTheToggle)
{
    // item() finds notes in the tree on view, so null means hidden here, not deleted; the same
    // title is found after the toggle.
    EXPECT_EQ(item("Door code (private)"), nullptr);
    EXPECT_TRUE(checkMarked());
    EXPECT_TRUE(indicatorShown());
    EXPECT_FALSE(ws().document().isModified());

    // No password: shown at once, without a dialog.
    window().runCommand(command::HidePrivate);
    EXPECT_NE(item("Door code (private)"), nullptr);
    EXPECT_FALSE(checkMarked());
    EXPECT_FALSE(indicatorShown());
    EXPECT_FALSE(ws().document().isModified());
}

// With private notes hidden, and then with a Display filter chosen too, a save writes
// every note and the view hears nothing of it: no reset, no rows in or out, no change
// of layout, selection, expanded states, scroll position or note pane.
TEST_F(PrivacyClipboardTest, ASaveWhileNotesAreOutOfViewLeavesTheViewAlone)
{
    // Walks the rows as they appear on screen, top to bottom, and marks the expanded ones, so one
    // list comparison covers order, titles and expanded states. Children of a collapsed row are
    // passed over by indexBelow().
    const auto shownRows = [this] {
        QStringList rows;
        for (QModelIndex at = view().model()->index(0, 0); at.isValid(); at = view().indexBelow(at))
            rows << at.data().toString() + (view().isExpanded(at) ? QStringLiteral(" +") : QString());
        return rows;
    };
    for (const int filter : {0, 2}) {
        SCOPED_TRACE(filter == 0 ? "private notes hidden" : "and Business chosen");
        ws().SetDisplayFilter(filter);
        select(filter == 0 ? "Slides" : "Meetings");
        ASSERT_NE(ws().document().visibleTree().selectedItem(), nullptr);
        // The pointer is kept, so the check after the save asks for the very same item and not for
        // a rebuilt one with the same title.
        TreeItem* const selected = ws().document().visibleTree().selectedItem();
        const QStringList rows = shownRows();
        const QString pane = shownText();
        const int scrolled = view().verticalScrollBar()->value();
        QAbstractItemModel* model = view().model();
        // The spies are made after the filter and the selection are set, since those steps may
        // send the same signals.
        QSignalSpy aboutToReset(model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
        QSignalSpy changed(&ws().document().visibleTree(), &NoteTree::selectionChanged);

        window().runCommand(command::Save);
        // Signals and updates queued during the save are delivered here, before the counts are
        // read.
        QCoreApplication::processEvents();

        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(aboutToReset.count(), 0);
        EXPECT_EQ(inserted.count() + removed.count() + layout.count(), 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(item("Door code (private)"), nullptr);
        EXPECT_EQ(ws().document().visibleTree().selectedItem(), selected);
        EXPECT_EQ(view().currentIndex(), view().indexOfItem(selected));
        EXPECT_EQ(view().verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(shownText(), pane);
        EXPECT_EQ(ws().display().filterIndex, filter);
        EXPECT_FALSE(ws().document().isModified());
        QFile saved(demoPath);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The title is in the file although item() cannot find it, so the save takes its notes
        // from the whole document rather than from the filtered tree.
        EXPECT_TRUE(bytes.contains("Door code (private)"));
        EXPECT_TRUE(bytes.contains("Slides"));
    }
}

TEST_F(PrivacyClipboardTest, ANoteMadePrivateWhileHiddenLeavesTheTreeAtOnce)
{
    select("Projects");
    auto* box = static_cast<QCheckBox*>(window().control(1004));
    // The answer is queued before the click, because the question comes up while click() is still
    // running.
    ui.setNextAnswer(Ui::Answer::Ok); // "Enabling Private Status": it has sub-notes
    box->click();
    EXPECT_EQ(item("Projects"), nullptr);
    // Slides sits two levels below Projects, as the parent chain at the end shows, and goes out of
    // sight with it; showing private notes must bring the branch back in the same shape.
    EXPECT_EQ(item("Slides"), nullptr);
    EXPECT_TRUE(ws().document().isModified());
    EXPECT_TRUE(checkMarked());

    window().runCommand(command::HidePrivate);
    ASSERT_NE(item("Slides"), nullptr);
    EXPECT_EQ(item("Slides")->parent()->parent(), item("Projects"));
}

TEST_F(PrivacyClipboardTest, APasswordSetInTheDialogGuardsTheShow)
{
    WhenModalShown<ChangePasswordDialog>([](ChangePasswordDialog& dialog) {
        EXPECT_FALSE(dialog.oldEdit()->isEnabled());
        dialog.newEdit()->setText(QStringLiteral("Sesame"));
        dialog.verifyEdit()->setText(QStringLiteral("Sesame"));
        dialog.okButton()->click();
    });
    window().runCommand(command::ChangePassword);
    const QString stored = profile.values.value(QStringLiteral("General Settings/HidePassword"));
    // What is stored is an Argon2id hash string, recognisable by its prefix, and not the typed
    // word.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(checkMarked()); // changing the password hides or shows nothing

    typePassword(QStringLiteral("wrong"));
    window().runCommand(command::HidePrivate);
    // A wrong password ends the command with a message and changes neither the check mark nor the
    // tree; the next run asks again.
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().title, "Password Error");
    EXPECT_TRUE(checkMarked());
    EXPECT_EQ(item("Door code (private)"), nullptr);

    typePassword(QStringLiteral("Sesame"));
    window().runCommand(command::HidePrivate);
    EXPECT_FALSE(checkMarked());
    EXPECT_NE(item("Door code (private)"), nullptr);
}

TEST_F(PrivacyClipboardTest, CopyAndPasteThroughTheMenusAndTheQuestionAfterOpen)
{
    for (int id : {command::CopyItem, command::CopyBranch, command::CutBranch, command::PasteAsSuper,
                   command::PasteAfter, command::PasteInto})
        EXPECT_TRUE(window().commandEnabled(id)) << id;

    select("Meetings");
    window().runCommand(command::CopyBranch);
    EXPECT_FALSE(ws().document().isModified());
    select("Projects");
    window().runCommand(command::PasteAfter);
    // The paste adds one top-level note to four. Projects is at index 1, so the copy pasted after
    // it lands at 2, with its two children, and becomes the selected note.
    ASSERT_EQ(ws().document().visibleTree().topLevelCount(), 5);
    TreeItem* pasted = ws().document().visibleTree().topLevelItem(2);
    EXPECT_EQ(pasted->text(), "Meetings");
    EXPECT_EQ(pasted->childCount(), 2);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), pasted);
    EXPECT_EQ(shownText().section(QLatin1Char('\n'), 0, 0), "Meetings");
    EXPECT_TRUE(ws().document().isModified());

    // Opening another database offers to clear the clipboard; No keeps it.
    ws().document().SetModified(false);
    // Earlier messages are dropped so that back() is sure to come from the opening, and both
    // answers are queued first because OpenCommand() uses them before it returns.
    ui.shown.clear();
    dialogAnswers.push_back(demoPath);
    ui.setNextAnswer(Ui::Answer::No);
    window().OpenCommand();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, "Clear contents of Tree Clipboard ?");
    EXPECT_EQ(ui.shown.back().title, "Clear Clipboard");
    EXPECT_FALSE(ws().document().clipboardTree().isEmpty());
    select("Welcome to Brenmoor");
    window().runCommand(command::PasteInto);
    // The three children include the pasted branch: it was copied before the database was opened
    // again and is still there because the answer was No.
    EXPECT_EQ(item("Welcome to Brenmoor")->childCount(), 3);
}

} // namespace
} // namespace brenmoor::test
