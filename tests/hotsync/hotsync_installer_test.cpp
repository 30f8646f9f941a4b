// Finding the Palm Desktop and its users, installing for the next HotSync and
// withdrawing it, for a Palm Desktop made at test time and for J-Pilot.

#include "hotsync_fixture.h"

#include "hotsync/install_option.h"
#include "hotsync/jpilot_list.h"
#include "support/file_size_limit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::UsersFileBuilder;

// 1234 is 0x04D2, stored as D2 04. Its two bytes differ, so reading them in the wrong order would
// give another flag name than Install1234.
const UsersFileBuilder::Record kSmith{1234, "John Smith", "SmithJ"};
const UsersFileBuilder::Record kJones{7, "Ann Jones", "JonesA"};
const UsersFileBuilder::Record kBrown{42, "Bob Brown", "BrownB"};

class HotSyncInstallerTest : public test::HotSyncFixture {
protected:
    QString copyOf(const char* folder) const
    {
        return QDir(desktopFolder)
            .filePath(QString::fromLatin1(folder) + QStringLiteral("/Install/CorvellDB.PDB"));
    }
    // The order in the file fixes the indexes for chosenUser: 0 is Smith, 1 is Jones and 2 is
    // Brown.
    void makeThreeUsers()
    {
        makeDesktop(UsersFileBuilder::build({kSmith, kJones, kBrown}),
                    {QStringLiteral("SmithJ"), QStringLiteral("JonesA"), QStringLiteral("BrownB")});
    }
};

// The steps build on each other with one installer and one settings object, and the dialog count
// is cumulative: it reaches 2 and has to stay there.
TEST_F(HotSyncInstallerTest, StartUpCheckFindsEitherTargetOrWarnsUnlessSkipped)
{
    test::MemoryInstallSettings settings;
    EXPECT_FALSE(installer().CheckPalmDesktop(settings));
    EXPECT_EQ(dialogs.installErrors, 1);
    EXPECT_EQ(settings.stores, 0) << "closing the dialog stores nothing";

    dialogs.installErrorAnswer = true; // "&Don't check on startup" ticked, "&OK"
    EXPECT_FALSE(installer().CheckPalmDesktop(settings));
    EXPECT_TRUE(settings.skip);
    EXPECT_EQ(dialogs.installErrors, 2);

    // Skipping silences the warning only. The check still looks for a target and still returns
    // false when there is none.
    EXPECT_FALSE(installer().CheckPalmDesktop(settings));
    EXPECT_EQ(dialogs.installErrors, 2) << "skipped";
    EXPECT_FALSE(installer().desktopFound());

    makeJPilotHome();
    EXPECT_TRUE(installer().CheckPalmDesktop(settings));
    EXPECT_EQ(installer().LocateTarget(), HotSyncInstaller::Target::JPilot);

    // The warning is switched on again, so the unchanged count of 2 below comes from the desktop
    // being found and not from a skipped dialog.
    settings.skip = false;
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    EXPECT_TRUE(installer().CheckPalmDesktop(settings));
    EXPECT_EQ(installer().LocateTarget(), HotSyncInstaller::Target::PalmDesktop)
        << "the Palm Desktop comes first";
    EXPECT_EQ(dialogs.installErrors, 2);
    EXPECT_TRUE(ui.shown.empty());
}

// The scripted answer is 0 by default and would pick the same user, so the empty list of offers is
// what shows that no question was asked.
TEST_F(HotSyncInstallerTest, OneUserIsChosenWithoutAsking)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    ASSERT_TRUE(installer().GetUser());
    EXPECT_TRUE(dialogs.offered.empty());
    EXPECT_EQ(installer().installPath(), copyOf("SmithJ"));
    EXPECT_EQ(installer().installFlagName(), QStringLiteral("Install1234"));
}

TEST_F(HotSyncInstallerTest, SeveralUsersAreOfferedInFileOrder)
{
    makeThreeUsers();
    dialogs.chosenUser = 1;
    ASSERT_TRUE(installer().GetUser());
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], (QStringList{"John Smith", "Ann Jones", "Bob Brown"}));
    EXPECT_EQ(installer().installPath(), copyOf("JonesA"));
    EXPECT_EQ(installer().installFlagName(), QStringLiteral("Install7"));

    // Asked again each time; an answer out of range is the first user.
    dialogs.chosenUser = 5;
    // Index 5 is beyond the three users, so the choice falls back to Smith and the flag name
    // changes from Install7 to Install1234.
    ASSERT_TRUE(installer().GetUser());
    EXPECT_EQ(dialogs.offered.size(), 2u);
    EXPECT_EQ(installer().installFlagName(), QStringLiteral("Install1234"));
}

TEST_F(HotSyncInstallerTest, WhatGetUserCannotReadIsReportedAndInstallsNothing)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing and work on the fixture they are handed, which is why they
        // use only its public helpers.
        std::function<void(test::HotSyncFixture&)> setUp;
        QString message; // empty: no message of its own
    };
    const QString noDesktop = QStringLiteral("Couldn't locate Pilot Desktop directory");
    const QString noUsers = QStringLiteral("Couldn't find/open PalmPilot user data file ('users.data')");
    // The order of the rows matters: the second creates the folder, the third puts a users.dat
    // with a count of 0 into it, and the fourth replaces that file.
    const std::vector<Case> cases = {
        {"no Palm Desktop", [](test::HotSyncFixture&) {}, noDesktop},
        {"folder without users.dat",
         [](test::HotSyncFixture& f) {
             QDir().mkpath(f.desktopFolder);
             f.setDesktopPath(f.desktopFolder);
         },
         noUsers},
        {"no user in users.dat",
         [](test::HotSyncFixture& f) { f.makeDesktop(UsersFileBuilder::build({}), {}); }, QString()},
        {"users.dat that is no file",
         [](test::HotSyncFixture& f) {
             const QString users = QDir(f.desktopFolder).filePath(QStringLiteral("users.dat"));
             // A folder cannot be created where a file of that name stands, so the file of the
             // previous case goes first. What remains exists under the right name but cannot be
             // read as a file.
             QFile::remove(users);
             QDir().mkpath(users);
         },
         noUsers},
    };
    // Each case builds on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        c.setUp(*this);
        EXPECT_FALSE(installer().InstallOnNextHotSync(writer()));
        // The specific message, if there is one, comes before the general one. An empty user list
        // is readable and so yields only the general message.
        QStringList expected;
        if (!c.message.isEmpty())
            expected << c.message;
        expected << QStringLiteral("Couldn't GetUser data");
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(titles().back(), QStringLiteral("Error #1"));
        // The user is settled before the writer is called, so a failure here leaves no file
        // behind.
        EXPECT_TRUE(writtenTo.empty());
        EXPECT_FALSE(installer().installed());
    }
}

// Both slash styles and a drive letter are tried, since the names come from a file and must be
// refused on whichever platform the test runs. A refused folder counts as an unreadable user file,
// hence the same two messages.
TEST_F(HotSyncInstallerTest, FolderNamesLeadingOutOfThePalmDesktopAreRefused)
{
    for (const char* folder : {"..", ".", "../Outside", "/tmp/elsewhere", "..\\Outside", "C:\\Windows"}) {
        SCOPED_TRACE(folder);
        ui.shown.clear();
        makeDesktop(UsersFileBuilder::build({{1, "Evil", folder}}), {});
        EXPECT_FALSE(installer().InstallOnNextHotSync(writer()));
        EXPECT_EQ(texts(), (QStringList{"Couldn't find/open PalmPilot user data file ('users.data')",
                                        "Couldn't GetUser data"}));
        EXPECT_TRUE(writtenTo.empty());
        // Without an accepted user there is no flag name either, so no flag can be set for a
        // refused one.
        EXPECT_TRUE(installer().installFlagName().isEmpty());
    }
}

TEST_F(HotSyncInstallerTest, InstallWritesTheCopyAndTheFlagAndCancelTakesTheCopyBack)
{
    makeThreeUsers();
    dialogs.chosenUser = 2;
    std::vector<bool> changes;
    // The signal is recorded with its value, so the comparisons below also catch a missing or
    // repeated notification.
    QObject::connect(&installer(), &HotSyncInstaller::installStateChanged,
                     [&changes](bool installed) { changes.push_back(installed); });
    ASSERT_TRUE(installer().InstallOnNextHotSync(writer()));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(test::readFile(copyOf("BrownB")), EmptyDatabaseTemplate());
    EXPECT_EQ(installFlag(QStringLiteral("Install42")).toInt(), 1);
    EXPECT_TRUE(installer().installed());
    EXPECT_EQ(changes, std::vector<bool>{true});

    installer().CancelInstall();
    EXPECT_FALSE(QFile::exists(copyOf("BrownB")));
    EXPECT_FALSE(installer().installed());
    EXPECT_EQ(installFlag(QStringLiteral("Install42")).toInt(), 1) << "the flag is left as it is";
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Without an install in this run only the mark goes; nothing is deleted.
    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), "left by an earlier run"));
    installer().CancelInstall();
    EXPECT_TRUE(QFile::exists(copyOf("SmithJ")));
    EXPECT_TRUE(ui.shown.empty());
}

// Both users are in users.dat, but only Smith has an Install folder. Index 0 therefore reaches the
// writer's failure and index 1 the failure to place the copy.
TEST_F(HotSyncInstallerTest, AFailedCopyKeepsTheEarlierCopyAndIsReported)
{
    makeDesktop(UsersFileBuilder::build({kSmith, kJones}), {QStringLiteral("SmithJ")});
    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), "earlier copy"));

    EXPECT_FALSE(installer().InstallOnNextHotSync(failingWriter()));
    EXPECT_EQ(test::readFile(copyOf("SmithJ")), "earlier copy");
    EXPECT_FALSE(installer().installed());
    // An invalid value means the key was never written, which a comparison with 0 could not tell
    // from a flag that was cleared.
    EXPECT_FALSE(installFlag(QStringLiteral("Install1234")).isValid());
    EXPECT_TRUE(ui.shown.empty()) << "the writer reports its own failures";

    // The second user has no Install folder: the copy cannot be placed.
    dialogs.chosenUser = 1;
    EXPECT_FALSE(installer().InstallOnNextHotSync(writer()));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("The database could not be installed to\n")));
    EXPECT_FALSE(installer().installed());
    EXPECT_FALSE(installFlag(QStringLiteral("Install7")).isValid());
}

TEST_F(HotSyncInstallerTest, ACopyCutByAFullDiskLeavesTheEarlierCopyWhole)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    const QByteArray earlier(300, 'e');
    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), earlier));
    {
        // The limit of 400 lies between the 300 bytes of the earlier copy and the 4096 of the new
        // one, so the write begins but cannot finish. The block ends the limit's life before the
        // results are read.
        test::FileSizeLimit limit(400);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(installer().InstallOnNextHotSync(writer(QByteArray(4096, 'n'))));
    }
    EXPECT_EQ(test::readFile(copyOf("SmithJ")), earlier);
    // Unlike a writer that merely returns false, an error of the file itself is reported by the
    // installer, once and with the system's reason.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("File too large")))
        << ui.shown[0].text.toStdString();
    EXPECT_FALSE(installer().installed());
    EXPECT_FALSE(installFlag(QStringLiteral("Install1234")).isValid());
}

TEST_F(HotSyncInstallerTest, AFlagThatCannotBeWrittenIsReportedAndTheCopyStays)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    // Only the writing of the flag is overridden. The desktop path still comes from the real
    // settings file, so the install gets as far as the flag before anything fails.
    struct ReadOnlyFlags : PalmDesktopSettings {
        ReadOnlyFlags(const QString& file) : PalmDesktopSettings(file, QSettings::IniFormat) {}
        bool writeInstallFlag(const QString&, int) override { return false; }
    } settings(settingsFile);
    HotSyncInstaller installer(ui, dialogs, settings, jpilotHome);
    // The result is true although the flag failed: the copy is in place, and the problem is a
    // warning only.
    ASSERT_TRUE(installer.InstallOnNextHotSync(writer()));
    EXPECT_EQ(texts(), QStringList{"Installation may fail - HotSync Registry not set correctly"});
    EXPECT_TRUE(QFile::exists(copyOf("SmithJ")));
    EXPECT_TRUE(installer.installed()) << "the menu state still changes";

    ui.shown.clear();
    HotSyncInstaller fresh(ui, dialogs, settings, jpilotHome); // no user chosen yet
    // The flag's name is made from the user's ID, so before any GetUser there is nothing to write
    // and the message differs from the one above.
    EXPECT_FALSE(fresh.SetInstallFlag(1));
    EXPECT_EQ(texts(), QStringList{"Installation may fail - couldn't locate user information."});
}

// The two results part ways after a failure: the path of the last good user stays, while the flag
// name is cleared. An empty flag name, not the path, shows that the last GetUser failed.
TEST_F(HotSyncInstallerTest, InstallPathIsKeptWhenALaterGetUserFails)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    ASSERT_TRUE(installer().GetUser());
    QFile::remove(QDir(desktopFolder).filePath(QStringLiteral("users.dat")));
    EXPECT_FALSE(installer().GetUser());
    EXPECT_EQ(installer().installPath(), copyOf("SmithJ"));
    EXPECT_TRUE(installer().installFlagName().isEmpty());
}

TEST_F(HotSyncInstallerTest, JPilotGetsTheCopyAndOneLineInItsInstallList)
{
    makeJPilotHome();
    const QString list = JPilotListPath(jpilotHome);
    ASSERT_TRUE(test::writeFile(list, "/home/u/Other.pdb\n/home/u/More.prc\n"));
    const QString copy = JPilotInstallPath(jpilotHome);
    // The list holds raw file name bytes, so the expected line is encoded the way Qt encodes file
    // names rather than as Latin-1 or UTF-16.
    const QByteArray line = QFile::encodeName(QDir::toNativeSeparators(copy));

    ASSERT_TRUE(installer().InstallOnNextHotSync(writer()));
    // Installing twice has to leave one line, added after the two foreign ones. CancelInstall then
    // takes out that line and the copy, and the others keep their order.
    ASSERT_TRUE(installer().InstallOnNextHotSync(writer()));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(dialogs.offered.empty());
    EXPECT_EQ(test::readFile(copy), EmptyDatabaseTemplate());
    EXPECT_EQ(test::readFile(list), "/home/u/Other.pdb\n/home/u/More.prc\n" + line + "\n");
    EXPECT_TRUE(installer().installed());

    installer().CancelInstall();
    EXPECT_EQ(test::readFile(list), "/home/u/Other.pdb\n/home/u/More.prc\n");
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(installer().installed());
}

// A failed save has to stop everything before the writer is called, or the handheld would get a
// database that was not saved.
TEST_F(HotSyncInstallerTest, SaveAndInstallInstallsOnlyAfterASuccessfulSave)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    EXPECT_FALSE(installer().SaveAndInstall([] { return false; }, writer()));
    EXPECT_TRUE(writtenTo.empty());
    int saves = 0;
    // The save succeeds only on its first call, so calling it a second time would change both the
    // count and the outcome.
    EXPECT_TRUE(installer().SaveAndInstall([&saves] { return ++saves == 1; }, writer()));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QFile::exists(copyOf("SmithJ")));
}

TEST_F(HotSyncInstallerTest, MaybeInstallFollowsTheInstallOption)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    test::MemoryInstallSettings settings;
    // MaybeInstall relies on what this check found, so it has to run first. The last part of the
    // test shows the other result.
    ASSERT_TRUE(installer().CheckPalmDesktop(settings));
    struct Case {
        int option;
        int exiting;
        bool asked;
        // Rows that do not ask hold an answer as well, but it is never handed to the dialogs.
        Ui::Answer answer; // when asked
        int result;
    };
    // The option and the exiting flag decide together. Saving and exiting with
    // kInstallWhenSavedAndExiting installs at once, while saving without exiting asks, and the
    // answer gives 1 or 0. With kInstallWhenSaved it is the exit that installs nothing. The
    // unknown option 5 asks, like kInstallAlwaysAsk.
    const std::vector<Case> cases = {
        {kInstallNeverAsk, 1, false, Ui::Answer::Yes, 0},
        {kInstallNeverAsk, 0, false, Ui::Answer::Yes, 0},
        {kInstallWhenSaved, 0, false, Ui::Answer::Yes, 1},
        {kInstallWhenSaved, 1, false, Ui::Answer::Yes, 0},
        {kInstallWhenSavedAndExiting, 1, false, Ui::Answer::Yes, 1},
        {kInstallWhenSavedAndExiting, 0, true, Ui::Answer::Yes, 1},
        {kInstallWhenSavedAndExiting, 0, true, Ui::Answer::No, 0},
        {kInstallAlwaysAsk, 1, true, Ui::Answer::No, 0},
        {kInstallAlwaysAsk, 0, true, Ui::Answer::Yes, 1},
        {5, 1, true, Ui::Answer::Yes, 1},
    };
    const QString database = dir.filePath(QStringLiteral("notes.pdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " exiting " << c.exiting);
        ui.shown.clear();
        writtenTo.clear();
        // The copy of the previous row is removed, so whether the file exists afterwards tells
        // about this row alone.
        QFile::remove(copyOf("SmithJ"));
        // An answer is queued only where a question is expected; one left unused could be taken by
        // a later row.
        if (c.asked)
            ui.setNextAnswer(c.answer);
        EXPECT_EQ(installer().MaybeInstall(c.exiting, c.option, database, writer()), c.result);
        ASSERT_EQ(ui.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(ui.shown[0].text, QStringLiteral(" Do you wish to install this database now??\n ") +
                                            QDir::toNativeSeparators(database) + QLatin1Char('\n'));
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("Brenmoor"));
            EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
            EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::YesNo);
        }
        EXPECT_EQ(QFile::exists(copyOf("SmithJ")), c.result == 1);
    }

    // Without a desktop at start-up nothing is asked or installed.
    setDesktopPath(QString());
    // Skipping keeps the failed check from opening its dialog. No J-Pilot home was made in this
    // test, so with the path emptied no target is left.
    settings.skip = true;
    ASSERT_FALSE(installer().CheckPalmDesktop(settings));
    ui.shown.clear();
    // Even the option that always asks returns 0 without a question when no target was found.
    EXPECT_EQ(installer().MaybeInstall(1, kInstallAlwaysAsk, database, writer()), 0);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(HotSyncInstallerTest, RemovingAnEarlierInstallChecksThatItIsANotesDatabase)
{
    makeDesktop(UsersFileBuilder::build({kSmith}), {QStringLiteral("SmithJ")});
    // The chosen user decides which Install folder is looked at, so GetUser comes before the
    // removal.
    ASSERT_TRUE(installer().GetUser());
    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), "not a database at all"));
    // A file that is no notes database is kept and reported with one message, because it may
    // belong to something else.
    EXPECT_FALSE(installer().RemoveEarlierInstall());
    EXPECT_TRUE(QFile::exists(copyOf("SmithJ")));
    ASSERT_EQ(ui.shown.size(), 1u);

    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), EmptyDatabaseTemplate()));
    EXPECT_TRUE(installer().RemoveEarlierInstall());
    EXPECT_FALSE(QFile::exists(copyOf("SmithJ")));
    EXPECT_TRUE(installer().RemoveEarlierInstall()) << "nothing there is nothing to do";
}

} // namespace
} // namespace brenmoor
