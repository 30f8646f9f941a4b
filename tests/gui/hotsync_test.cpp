// The HotSync part in the running program: the start-up warning, the three commands
// with their menu states, and the automatic step at "&Exit" and "&Open...", against a
// Palm Desktop made at test time. Also SelectUserDialog and InstallErrorDialog.

#include "gui_fixture.h"

#include "../hotsync/hotsync_fixture.h"
#include "gui/commands.h"
#include "gui/desktop_hotsync.h"
#include "gui/install_error_dialog.h"
#include "gui/select_user_dialog.h"
#include "hotsync/install_option.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace brenmoor::test {
namespace {

// Runs the program on a demo database against a Palm Desktop folder built in the test's temporary
// directory, and checks which files, menu states and questions result. The fixture chooses the
// paths, makeDesktop fills them, and startWithHotSync hands them to the program before it starts.
// The tests then trigger menu actions or window commands and read back the installed copy, the
// demo file, the settings and the recorded dialogs. The last two tests run the dialogs without the
// main window.
const UsersFileBuilder::Record kSmith{1234, "John Smith", "SmithJ"};

class HotSyncGuiTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Only the paths are set here. A test that does not call makeDesktop therefore starts with
        // neither the folder nor the settings file in place.
        desktopFolder = dir.filePath(QStringLiteral("Pilot"));
        settingsFile = dir.filePath(QStringLiteral("Pilot Desktop.ini"));
        copy = desktopFolder + QStringLiteral("/SmithJ/Install/CorvellDB.PDB");
    }
    void makeDesktop()
    {
        ASSERT_TRUE(QDir().mkpath(desktopFolder + QStringLiteral("/SmithJ/Install")));
        ASSERT_TRUE(
            writeFile(desktopFolder + QStringLiteral("/users.dat"), UsersFileBuilder::build({kSmith})));
        // The temporary QSettings writes the file when it is destroyed at the end of this
        // statement, so the value is on disk before the program opens the same file.
        QSettings(settingsFile, QSettings::IniFormat).setValue(QStringLiteral("Core/Path"), desktopFolder);
    }
    void setInstallOption(int option)
    {
        profile.values[QStringLiteral("Options/Install Option")] = QString::number(option);
    }
    // Starts on the demo database with the HotSync part on the test's places.
    bool startWithHotSync(bool realDialogs = false)
    {
        setPrevious(demoPath);
        app = std::make_unique<DesktopApp>(ui, profile, progress);
        app->showSplash = false;
        app->setDatabaseDialog([](const QString&) -> std::optional<QString> { return std::nullopt; });
        // The HotSync part has to be set before start, because the start-up check runs inside it.
        // With realDialogs the pointer is null and the program's own dialogs come up, to be
        // answered through WhenModalShown; otherwise the scripted ones answer and count.
        app->setHotSync(std::make_unique<DesktopHotSync>(
            ui, profile, std::make_unique<PalmDesktopSettings>(settingsFile, QSettings::IniFormat),
            dir.filePath(QStringLiteral("no-jpilot")), realDialogs ? nullptr : &dialogs));
        const bool started = app->start({});
        if (started)
            (void)QTest::qWaitForWindowExposed(&window());
        return started;
    }
    QAction* action(int id) const { return window().action(id); }
    QStringList texts() const
    {
        QStringList list;
        for (const ScriptedUi::Shown& shown : ui.shown)
            list << shown.text;
        return list;
    }

    // With scripted dialogs the program is given a pointer to this object, and members of this
    // class are destroyed before the app member of the base. TearDown resets app earlier than
    // both, so the program is gone before the object it points to.
    ScriptedHotSyncUi dialogs;
    QString desktopFolder, settingsFile, copy;
};

TEST_F(HotSyncGuiTest, WithoutADesktopTheWarningComesAndTheCommandsStayDisabled)
{
    dialogs.installErrorAnswer = true; // "&Don't check on startup", "&OK"
    // The settings as installed (the fixture keeps private notes shown after a load).
    profile.values.remove(QStringLiteral("Options/Hide Private Notes"));
    ASSERT_TRUE(startWithHotSync());
    EXPECT_EQ(dialogs.installErrors, 1);
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Skip Check For PalmPilot")), QStringLiteral("1"));
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Install Option")), QStringLiteral("1125"));
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Hide Private Notes")), QStringLiteral("1"));
    EXPECT_FALSE(app->desktopFound);
    for (int id : {command::InstallOnHotSync, command::DontInstall, command::SaveAndInstall})
        EXPECT_FALSE(action(id)->isEnabled()) << id;

    // Skipped at the next start; exiting asks nothing whatever the option.
    app.reset();
    setInstallOption(kInstallAlwaysAsk);
    ASSERT_TRUE(startWithHotSync());
    // The counter belongs to the fixture and survives the restart, so 1 still means that no second
    // warning came.
    EXPECT_EQ(dialogs.installErrors, 1);
    EXPECT_TRUE(window().ExitCommand());
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(HotSyncGuiTest, InstallWritesOnlyTheCopyAndKeepsTheUnsavedChanges)
{
    makeDesktop();
    ASSERT_TRUE(startWithHotSync());
    EXPECT_EQ(dialogs.installErrors, 0);
    EXPECT_TRUE(action(command::InstallOnHotSync)->isEnabled());
    EXPECT_TRUE(action(command::SaveAndInstall)->isEnabled());
    EXPECT_FALSE(action(command::DontInstall)->isEnabled());
    EXPECT_FALSE(action(command::InstallOnHotSync)->isChecked());

    const QByteArray before = readFile(demoPath);
    ws().NewNote();
    const QString title = window().windowTitle();
    ASSERT_TRUE(ws().document().isModified());
    action(command::InstallOnHotSync)->trigger();
    EXPECT_TRUE(ui.shown.empty()) << texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ValidateNotesDatabase(copy), 0);
    EXPECT_EQ(readFile(demoPath), before) << "the database's own file is not written";
    EXPECT_TRUE(ws().document().isModified()) << "its changes are still unsaved";
    EXPECT_EQ(window().windowTitle(), title);
    EXPECT_EQ(ws().document().path(), demoPath);
    EXPECT_EQ(previous(), demoPath);
    EXPECT_TRUE(action(command::InstallOnHotSync)->isChecked());
    EXPECT_TRUE(action(command::DontInstall)->isEnabled());
    // The key ends in the user id from users.dat: kSmith has 1234, which gives Install1234.
    EXPECT_EQ(
        QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("HotSync Manager/Install1234")),
        1);

    action(command::DontInstall)->trigger();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(action(command::InstallOnHotSync)->isChecked());
    EXPECT_FALSE(action(command::DontInstall)->isEnabled());

    // "Save && &Install" writes both files.
    action(command::SaveAndInstall)->trigger();
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_NE(readFile(demoPath), before);
    EXPECT_EQ(readFile(copy), readFile(demoPath));
    EXPECT_TRUE(action(command::InstallOnHotSync)->isChecked());
}

TEST_F(HotSyncGuiTest, ExitFollowsTheInstallOption)
{
    makeDesktop();
    // One exit per row. saveAnswer is used only when modify is set, and installs also supplies the
    // answer to the install question when that question is expected.
    struct Case {
        int option;
        bool modify;
        Ui::Answer saveAnswer; // when modified
        bool installQuestion;
        bool installs;
    };
    // For kInstallWhenSaved the save question decides: Yes leaves a copy without asking further,
    // No leaves none. kInstallWhenSavedAndExiting installs unasked from an unmodified database,
    // but asks once more after a save.
    const std::vector<Case> cases = {
        {kInstallNeverAsk, false, Ui::Answer::Yes, false, false},
        {kInstallNeverAsk, true, Ui::Answer::Yes, false, false},
        {kInstallWhenSaved, true, Ui::Answer::Yes, false, true},
        {kInstallWhenSaved, true, Ui::Answer::No, false, false},
        {kInstallWhenSavedAndExiting, false, Ui::Answer::Yes, false, true},
        {kInstallWhenSavedAndExiting, true, Ui::Answer::Yes, true, true},
        {kInstallAlwaysAsk, false, Ui::Answer::Yes, true, false}, // answered No
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " modified " << c.modify);
        // The profile, ui and files outlive a case. A copy left by an earlier row would make a row
        // with installs false fail, and old messages would spoil the count below.
        app.reset();
        ui.shown.clear();
        ui.answers.clear();
        QFile::remove(copy);
        setInstallOption(c.option);
        ASSERT_TRUE(startWithHotSync());
        if (c.modify) {
            ws().NewNote();
            // The save question comes first and the install question second, so the answers are
            // given in that order.
            ui.setNextAnswer(c.saveAnswer);
        }
        if (c.installQuestion)
            ui.setNextAnswer(c.installs ? Ui::Answer::Yes : Ui::Answer::No);
        EXPECT_TRUE(window().ExitCommand());
        const QStringList shown = texts();
        // The two flags add up to the number of questions: 0 for an unmodified database with
        // kInstallNeverAsk, 2 for the row that is modified and also asks to install.
        EXPECT_EQ(shown.size(), int(c.modify) + int(c.installQuestion))
            << shown.join(QStringLiteral(" | ")).toStdString();
        if (c.installQuestion) {
            EXPECT_TRUE(
                shown.back().startsWith(QStringLiteral(" Do you wish to install this database now??\n")));
        }
        EXPECT_EQ(QFile::exists(copy), c.installs);
    }
}

TEST_F(HotSyncGuiTest, SavingAtTheOpenQuestionRunsTheSameStep)
{
    makeDesktop();
    setInstallOption(kInstallWhenSaved);
    ASSERT_TRUE(startWithHotSync());
    ws().NewNote();
    // Yes answers the save question. The dialog callback set in startWithHotSync returns nullopt,
    // so the same document stays open and can be checked afterwards.
    ui.setNextAnswer(Ui::Answer::Yes);
    window().OpenCommand(); // the Open Database dialog is then cancelled
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_EQ(readFile(copy), readFile(demoPath));
}

TEST_F(HotSyncGuiTest, SeveralUsersAreChosenInTheSelectUserDialog)
{
    makeDesktop();
    ASSERT_TRUE(QDir().mkpath(desktopFolder + QStringLiteral("/JonesA/Install")));
    ASSERT_TRUE(writeFile(desktopFolder + QStringLiteral("/users.dat"),
                          UsersFileBuilder::build({kSmith, {7, "Ann Jones", "JonesA"}})));
    ASSERT_TRUE(startWithHotSync(true));
    QStringList offered;
    // Must be set up before the trigger below, which does not return until the dialog closes; the
    // zero timer fires inside the dialog's own event loop. Row 1 is Ann Jones, so the copy belongs
    // in JonesA and the one in SmithJ must not appear.
    WhenModalShown<SelectUserDialog>([&offered](SelectUserDialog& shown) {
        for (int row = 0; row < shown.userList()->count(); ++row)
            offered << shown.userList()->item(row)->text();
        shown.userList()->setCurrentRow(1);
        shown.okButton()->click();
    });
    action(command::InstallOnHotSync)->trigger();
    EXPECT_EQ(offered, (QStringList{"John Smith", "Ann Jones"}));
    EXPECT_EQ(ValidateNotesDatabase(desktopFolder + QStringLiteral("/JonesA/Install/CorvellDB.PDB")), 0);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(action(command::InstallOnHotSync)->isChecked());
}

TEST(HotSyncDialogs, SelectUserOffersTheNamesAndReturnsTheChoice)
{
    SelectUserDialog dialog(
        {QStringLiteral("John Smith"), QStringLiteral("Ann Jones"), QStringLiteral("Bob")});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Please select current PalmPilot user"));
    ASSERT_EQ(dialog.userList()->count(), 3);
    EXPECT_EQ(dialog.userList()->item(1)->text(), QStringLiteral("Ann Jones"));
    EXPECT_EQ(dialog.userList()->currentRow(), 0);
    dialog.userList()->setCurrentRow(2);
    // Moving to row 2 is not yet a choice: rejecting leaves the index at 0, and OK then takes the
    // current row.
    dialog.reject();
    EXPECT_EQ(dialog.chosenIndex(), 0) << "closed without OK: the first user";
    dialog.okButton()->click();
    EXPECT_EQ(dialog.chosenIndex(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(HotSyncDialogs, InstallErrorOpensUntickedAndReportsTheTick)
{
    InstallErrorDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Installation Error"));
    EXPECT_FALSE(dialog.dontCheckBox()->isChecked());
    EXPECT_EQ(dialog.dontCheckBox()->text(), QStringLiteral("&Don't check on startup"));

    WhenModalShown<InstallErrorDialog>([](InstallErrorDialog& shown) {
        shown.dontCheckBox()->setChecked(true);
        shown.okButton()->click();
    });
    EXPECT_EQ(InstallErrorDialog::Ask(nullptr), std::optional<bool>(true));
    // Each WhenModalShown serves one dialog, so the second Ask needs its own. Closing without OK
    // gives an empty optional, which a caller can tell from an answer of true or false.
    WhenModalShown<InstallErrorDialog>([](InstallErrorDialog& shown) { shown.reject(); });
    EXPECT_EQ(InstallErrorDialog::Ask(nullptr), std::nullopt);
}

} // namespace
} // namespace brenmoor::test
