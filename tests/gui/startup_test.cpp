// Start-up, the Open Database dialog, and the save questions of "&Open..." and "&Exit".

#include "gui_fixture.h"

#include "gui/art.h"
#include "gui/commands.h"
#include "gui/open_database_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brenmoor::test {
namespace {

// Adds nothing to the fixture. The tests start the program themselves, so that the previous
// database and the dialog's answers are in place before start() looks at them.
class StartupTest : public GuiFixture {};

TEST_F(StartupTest, ValidPreviousDatabaseOpensWithoutDialog)
{
    ASSERT_TRUE(startOnDemo());
    // The stored path was good, so the Open Database dialog must not have run at all.
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_TRUE(window().isVisible());
    EXPECT_NE(item("Welcome to Brenmoor"), nullptr);
    // The first note is selected and shown.
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Welcome to Brenmoor"));
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Welcome to Brenmoor\n")));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(StartupTest, NoPreviousDatabaseAsksAndCancelEndsTheProgram)
{
    // Nothing was put into dialogAnswers, which counts as Cancel in the dialog. Without a database
    // start() returns false and leaves no main window behind.
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogRuns, 1);
    // An empty path is how the dialog learns that there is no previous database to offer.
    EXPECT_EQ(dialogPaths.at(0), QString());
    EXPECT_EQ(app->mainWindow(), nullptr);
}

TEST_F(StartupTest, MissingPreviousDatabaseFallsBackToTheDialog)
{
    // No file of this name is written, so the stored path leads nowhere and the start has to ask.
    setPrevious(dir.filePath(QStringLiteral("gone.pdb")));
    dialogAnswers.push_back(demoPath);
    ASSERT_TRUE(start());
    EXPECT_EQ(dialogRuns, 1);
    // The chosen file replaces the stale setting, so that the next start finds it without asking.
    EXPECT_EQ(previous(), demoPath);
    EXPECT_EQ(ws().document().path(), demoPath);
}

TEST_F(StartupTest, ChosenFileTheContainerCannotOpenEndsTheStart)
{
    const QString junk = dir.filePath(QStringLiteral("junk.pdb"));
    ASSERT_TRUE(writeFile(junk, QByteArray("not a database")));
    // The path comes back as the dialog's choice, so the failure is met only on opening. Its
    // message therefore differs from the one the dialog gives for an invalid file found by
    // browsing.
    dialogAnswers.push_back(junk);
    EXPECT_FALSE(start());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Couldn't open requested database file !"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("File Open Error"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Information);
    // A file that failed to open must not be stored, or the next start would try it again.
    EXPECT_EQ(previous(), QString());
}

TEST_F(StartupTest, CommandLineDatabaseOpensDirectlyAndBecomesPrevious)
{
    // This path does not exist. Had the start tried it, the dialog would have come up and
    // dialogRuns would be 1.
    setPrevious(QStringLiteral("/somewhere/else.pdb"));
    ASSERT_TRUE(start({demoPath}));
    EXPECT_EQ(dialogRuns, 0);
    // The path is made absolute before it is kept, so the stored setting does not depend on the
    // folder a later start runs in.
    EXPECT_EQ(ws().document().path(), QFileInfo(demoPath).absoluteFilePath());
    EXPECT_EQ(previous(), QFileInfo(demoPath).absoluteFilePath());
}

TEST_F(StartupTest, CommandLineNotADatabaseIsRefusedAndThePreviousOneOpens)
{
    const QString junk = dir.filePath(QStringLiteral("junk.pdb"));
    ASSERT_TRUE(writeFile(junk, QByteArray(100, 'x')));
    setPrevious(demoPath);
    // Unlike a bad choice in the dialog, a bad command line argument does not end the start: it
    // gives one message and goes on with the previous database.
    ASSERT_TRUE(start({junk}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Error\nNot a valid Corvell database file"));
    EXPECT_EQ(ws().document().path(), demoPath);
}

// --- The Open Database dialog ---

TEST_F(StartupTest, DialogWithoutPreviousDatabaseDisablesOpenUntilBrowsed)
{
    OpenDatabaseDialog dialog(ui, QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brenmoor  -  Open Database File"));
    // The program's icon 128, also where the application has no window icon.
    const auto* icon = dialog.findChild<QLabel*>(QStringLiteral("icon128"));
    ASSERT_NE(icon, nullptr);
    // Compared as images because QPixmap has no comparison of its own.
    EXPECT_EQ(icon->pixmap().toImage(), art::Icon(art::kProgramIcon).pixmap(32, 32).toImage());
    EXPECT_EQ(dialog.pathEdit()->toPlainText(), QStringLiteral("No database has been opened previously !"));
    EXPECT_FALSE(dialog.openButton()->isEnabled());

    // Cancelling the browse leaves the string and "&Open" as they were.
    ui.setNextOpenFile(std::nullopt);
    // browse() runs to its end within the call, so whatever it will ask for has to be queued
    // before it.
    dialog.browse();
    EXPECT_EQ(dialog.pathEdit()->toPlainText(), QStringLiteral("No database has been opened previously !"));
    EXPECT_FALSE(dialog.openButton()->isEnabled());
    // Checked with ASSERT because the lines below index the first entry.
    ASSERT_EQ(ui.fileChoices.size(), 1u);
    // The first browse starts in the user's documents (or home) folder, not wherever the
    // program was started.
    EXPECT_EQ(ui.fileChoices[0].initialPath, OpenDatabaseDialog::DefaultDatabaseFolder());
    EXPECT_TRUE(QFileInfo(ui.fileChoices[0].initialPath).isDir());
    EXPECT_EQ(ui.fileChoices[0].defaultExtension, QStringLiteral("*.pdb"));
    // Names and patterns alternate between single bars and a double bar ends the list. This is the
    // form handed to Ui, not Qt's own filter syntax.
    EXPECT_EQ(ui.fileChoices[0].filter,
              QStringLiteral("Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||"));
}

TEST_F(StartupTest, BrowsingForANewNameCreatesTheTemplate)
{
    OpenDatabaseDialog dialog(ui, demoPath);
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdb"));
    ui.setNextOpenFile(fresh);
    // Two answers are needed for one browse(): the file name first, then Ok to the question about
    // creating it.
    ui.setNextAnswer(Ui::Answer::Ok);
    dialog.browse();
    // With a previous database the browse starts at it, in its folder.
    EXPECT_EQ(ui.fileChoices.at(0).initialPath, demoPath);
    // browse() closes the dialog with the open result by itself; no click on "&Open" follows.
    EXPECT_EQ(dialog.result(), OpenDatabaseDialog::kOpenResult);
    EXPECT_EQ(dialog.path(), fresh);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("This file does not exist!\nDo you wish to create an empty database?\n"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Create New Database ?"));
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::OkCancel);
    // The exact size shows that a whole template was written, not just an empty file. A change to
    // the template changes this number.
    EXPECT_EQ(QFileInfo(fresh).size(), 404);
}

TEST_F(StartupTest, BrowsingForAnInvalidFileKeepsTheDialogOpen)
{
    const QString junk = dir.filePath(QStringLiteral("junk.pdb"));
    ASSERT_TRUE(writeFile(junk, QByteArray(100, 'x')));
    OpenDatabaseDialog dialog(ui, demoPath);
    ui.setNextOpenFile(junk);
    dialog.browse();
    // Any other result keeps the caller from opening the refused file.
    EXPECT_NE(dialog.result(), OpenDatabaseDialog::kOpenResult);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Error\nNot a valid Corvell database file"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Error);
    // The string goes back to the open database.
    EXPECT_EQ(dialog.pathEdit()->toPlainText(), demoPath);
}

TEST_F(StartupTest, DeclinedCreationFailsAndCreatesNothing)
{
    OpenDatabaseDialog dialog(ui, demoPath);
    const QString fresh = dir.filePath(QStringLiteral("never.pdb"));
    ui.setNextOpenFile(fresh);
    ui.setNextAnswer(Ui::Answer::Cancel);
    dialog.browse();
    EXPECT_NE(dialog.result(), OpenDatabaseDialog::kOpenResult);
    // The question comes before anything is written, so declining leaves no file to remove.
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// --- "&Open..." and "&Exit" ---

TEST_F(StartupTest, ExitOfAModifiedDatabaseAsksAndCancelKeepsRunning)
{
    ASSERT_TRUE(startOnDemo());
    // Only the mark is set and no note changes; the mark alone decides whether the question is
    // asked.
    ws().SetModified(true);
    ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(window().ExitCommand());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral(" This database has been modified!\n %1\n\n Do you wish to save it "
                             "now before quitting?")
                  .arg(demoPath));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Brenmoor"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::YesNoCancel);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(ws().document().isModified());

    // The close box asks the same question.
    ui.setNextAnswer(Ui::Answer::Cancel);
    // QWidget::close() returns false when the window refuses the close event, which is how Cancel
    // shows here.
    EXPECT_FALSE(window().close());
    // The list was not cleared, so this counts the question from ExitCommand() and the one from
    // the close box.
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(StartupTest, ATitleStillBeingEditedIsKeptAndAskedAbout)
{
    ASSERT_TRUE(startOnDemo());
    window().activateWindow();
    ws().document().visibleTree().selectItem(ws().document().visibleTree().root());
    window().treeView()->setFocus();
    // Space on the selected item opens its title for editing, in a line edit that is a child of
    // the tree's viewport.
    QTest::keyClick(window().treeView(), Qt::Key_Space);
    auto* line = window().treeView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The new title exists only in the editor so far, and nothing else has changed. If closing did
    // not take it over before looking at the modified mark, there would be no question and the
    // title would be lost.
    line->setText(QStringLiteral("Renamed before quitting"));
    // The close box, with the title still open for editing.
    ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(window().close());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral(" This database has been modified!")));
    // Cancel stops the closing, not the edit: the editor is gone and the title is in the store.
    EXPECT_FALSE(window().treeView()->editingTitle());
    EXPECT_EQ(ws().document().mainStore().get(ws().document().visibleTree().root()->data()).title,
              QByteArray("Renamed before quitting"));

    // "&Save" takes a title being edited as well.
    QCoreApplication::processEvents(); // the closed editor goes
    QTest::keyClick(window().treeView(), Qt::Key_Space);
    ASSERT_TRUE(window().treeView()->editingTitle());
    // Looked up again because the first editor has been closed; the old pointer must not be used
    // any more.
    line = window().treeView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Saved title"));
    window().runCommand(command::Save);
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_NE(readFile(demoPath).indexOf("Saved title"), -1);
}

TEST_F(StartupTest, ExitWithNoClosesWithoutSavingAndStoresThePlacement)
{
    ASSERT_TRUE(startOnDemo());
    // The file's bytes are kept so that the test can tell "not saved" from "saved".
    const QByteArray before = readFile(demoPath);
    ws().NewNote();
    ASSERT_TRUE(ws().document().isModified());
    ui.setNextAnswer(Ui::Answer::No);
    // With No the command succeeds and the window closes, although the new note is dropped.
    EXPECT_TRUE(window().ExitCommand());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(readFile(demoPath), before);
    // The placement goes to the settings even when the database is not saved. Values are stored as
    // text, hence the conversion.
    EXPECT_EQ(profile.values.value(QStringLiteral("Window/Width")), QString::number(window().width()));
    EXPECT_EQ(profile.values.value(QStringLiteral("Window/Divider")),
              QString::number(window().dividerPosition()));
}

TEST_F(StartupTest, ExitWithYesSavesFirst)
{
    ASSERT_TRUE(startOnDemo());
    const QByteArray before = readFile(demoPath);
    ws().NewNote();
    ui.setNextAnswer(Ui::Answer::Yes);
    EXPECT_TRUE(window().ExitCommand());
    // The new note makes the written file differ from the bytes read before, so a difference
    // proves that the save took place before the exit.
    EXPECT_NE(readFile(demoPath), before);
}

TEST_F(StartupTest, ExitWhoseSaveFailsKeepsTheProgramRunning)
{
    ASSERT_TRUE(startOnDemo());
    ws().NewNote();
    // A database whose folder has gone: the save cannot write, whoever runs the test.
    ws().document().setPath(dir.filePath(QStringLiteral("gone/demo.pdb")));
    ui.setNextAnswer(Ui::Answer::Yes);
    // A failed save counts like Cancel. Going on would close the window with the only copy of the
    // new note.
    EXPECT_FALSE(window().ExitCommand());
    EXPECT_GE(ui.shown.size(), 2u); // the question and the save's own error
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(StartupTest, OpenAsksAboutChangesThenLoadsTheChosenDatabase)
{
    ASSERT_TRUE(startOnDemo());
    const QString fresh = dir.filePath(QStringLiteral("empty.pdb"));
    // The command line tool makes the empty database, so no dialog is involved yet. execute()
    // waits for the tool and returns its exit code, 0 for success.
    ASSERT_EQ(QProcess::execute(QStringLiteral(BRENMOOR_CLI), {QStringLiteral("new"), fresh}), 0);
    ws().NewNote();
    // Two separate queues are filled: this answers the question about saving, dialogAnswers the
    // Open Database dialog that follows it.
    ui.setNextAnswer(Ui::Answer::No);
    dialogAnswers.push_back(fresh);
    window().OpenCommand();
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_TRUE(
        ui.shown[0].text.endsWith(QStringLiteral("Do you wish to save it now before loading another?")));
    EXPECT_EQ(ws().document().path(), fresh);
    EXPECT_EQ(previous(), fresh);
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_TRUE(ws().document().visibleTree().isEmpty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brenmoor  -  [%1]").arg(fresh));
    // The filter goes back to its first entry with the new database.
    EXPECT_EQ(ws().display().filterIndex, 0);
    // An empty tree leaves only the group boxes of the pane.
    EXPECT_FALSE(window().control(1003)->isVisible());
    EXPECT_FALSE(window().control(1004)->isVisible());
    EXPECT_TRUE(window().control(1093)->isVisible());
}

TEST_F(StartupTest, OpenCancelledInTheDialogKeepsTheDatabaseAndItsMark)
{
    ASSERT_TRUE(startOnDemo());
    ws().NewNote();
    const int notes = ws().document().visibleTree().count();
    // No means "do not save", not "discard now". The changes may go only once another database has
    // been chosen, and dialogAnswers is empty here, so the dialog is cancelled.
    ui.setNextAnswer(Ui::Answer::No);
    window().OpenCommand();
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(ws().document().path(), demoPath);
    EXPECT_TRUE(ws().document().isModified());
    // The count was taken after NewNote(), so the unsaved note is still in the tree.
    EXPECT_EQ(ws().document().visibleTree().count(), notes);
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(" *]")));
}

TEST_F(StartupTest, OpenWithCancelAtTheQuestionDoesNothing)
{
    ASSERT_TRUE(startOnDemo());
    ws().SetModified(true);
    ui.setNextAnswer(Ui::Answer::Cancel);
    window().OpenCommand();
    // Cancel at the question ends the command before the dialog is reached.
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_TRUE(ws().document().isModified());
}

} // namespace
} // namespace brenmoor::test
