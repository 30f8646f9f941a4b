// brenmoor-cli hotsync-users, install and uninstall against a Palm Desktop and a
// J-Pilot home made at test time, found through the environment as the program
// finds the real ones.

#include "hotsync_fixture.h"

#include "storage/notes_format.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::UsersFileBuilder;

// The status stays -1 unless the process exits normally, so a timeout, a crash or a program that
// never started cannot match any exit code the tests expect (0, 1 or 2).
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CliHotSyncTest : public ::testing::Test {
protected:
    // Only the home folder and a demo database, written by the program itself, are made here. The
    // config and desktop members are just paths, so a test starts with neither a Palm Desktop nor
    // a J-Pilot home and has to make the one it wants.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        config = dir.filePath(QStringLiteral("config"));
        desktop = dir.filePath(QStringLiteral("Pilot"));
        ASSERT_TRUE(QDir().mkpath(home));
        database = dir.filePath(QStringLiteral("notes.pdb"));
        ASSERT_EQ(run({QStringLiteral("demo"), database}).status, 0);
    }

    // Runs the program once with HOME and XDG_CONFIG_HOME pointing into the temporary folder, so
    // neither the settings nor the .jpilot folder of the person running the tests is found or
    // changed.
    CliRun run(const QStringList& args, const QString& jpilotHome = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        // The inherited environment may carry a JPILOT_HOME of its own. It is dropped first, so
        // that an empty argument really means the variable is unset.
        env.remove(QStringLiteral("JPILOT_HOME"));
        if (!jpilotHome.isEmpty())
            env.insert(QStringLiteral("JPILOT_HOME"), jpilotHome);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(BRENMOOR_CLI), args);
        CliRun result;
        // The wait gives up after 60 seconds and also returns false when the program could not be
        // started. The local QProcess kills a child that is still running when it is destroyed.
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // The Palm Desktop's settings where QSettings looks for them, and its folder.
    void makeDesktop(const std::vector<UsersFileBuilder::Record>& users)
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Core/Path"), desktop);
        // The child process reads the file, not this object's cache, so the path has to be on disk
        // before the program is run.
        settings.sync();
        ASSERT_TRUE(QDir().mkpath(desktop));
        ASSERT_TRUE(test::writeFile(desktop + QStringLiteral("/users.dat"), UsersFileBuilder::build(users)));
        for (const auto& user : users)
            QDir(desktop).mkpath(QString::fromLatin1(user.directory) + QStringLiteral("/Install"));
    }
    // The path is spelled out because XDG_CONFIG_HOME is changed for the child only; a QSettings
    // opened by name in the test process would look in the real configuration folder.
    QString settingsFile() const { return config + QStringLiteral("/U.S. Robotics/Pilot Desktop.conf"); }
    // Opens the file anew on each call, because the value is written by another process. A flag
    // that was never written gives an invalid QVariant, which toInt turns into 0.
    QVariant flag(const QString& name) const
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        return settings.value(QStringLiteral("HotSync Manager/") + name);
    }
    QString copyOf(const char* folder) const
    {
        return desktop + QLatin1Char('/') + QString::fromLatin1(folder) +
               QStringLiteral("/Install/CorvellDB.PDB");
    }

    QTemporaryDir dir;
    QString home, config, desktop, database;
};

const UsersFileBuilder::Record kSmith{1234, "John Smith", "SmithJ"};
const UsersFileBuilder::Record kJones{7, "Ann Jones", "JonesA"};

// The third user names ".." as its folder. For it makeDesktop creates an Install folder beside the
// desktop folder, still inside the temporary one, so a missing folder cannot be the reason for its
// null path.
TEST_F(CliHotSyncTest, UsersAreListedWithTheirInstallPlaces)
{
    makeDesktop({kSmith, kJones, {9, "Evil", ".."}});
    const CliRun listed = run({QStringLiteral("hotsync-users"), QStringLiteral("--json")});
    ASSERT_EQ(listed.status, 0) << listed.err.constData();
    const QJsonObject object = QJsonDocument::fromJson(listed.out).object();
    EXPECT_EQ(object.value(QStringLiteral("target")).toString(), QStringLiteral("palmDesktop"));
    EXPECT_EQ(object.value(QStringLiteral("desktopPath")).toString(), desktop);
    const QJsonArray users = object.value(QStringLiteral("users")).toArray();
    ASSERT_EQ(users.size(), 3);
    const QJsonObject jones = users.at(1).toObject();
    EXPECT_EQ(jones.value(QStringLiteral("name")).toString(), QStringLiteral("Ann Jones"));
    EXPECT_EQ(jones.value(QStringLiteral("directory")).toString(), QStringLiteral("JonesA"));
    EXPECT_EQ(jones.value(QStringLiteral("userId")).toInt(), 7);
    EXPECT_EQ(jones.value(QStringLiteral("installPath")).toString(), copyOf("JonesA"));
    EXPECT_EQ(jones.value(QStringLiteral("flagName")).toString(), QStringLiteral("Install7"));
    // A key left out would be undefined rather than null in Qt's JSON classes, so this also
    // requires installPath to be present. The refused user stays in the list; only its place is
    // withheld.
    EXPECT_TRUE(users.at(2).toObject().value(QStringLiteral("installPath")).isNull()) << "refused folder";

    const CliRun text = run({QStringLiteral("hotsync-users")});
    EXPECT_TRUE(text.out.contains("User: Ann Jones\n  Folder: JonesA\n  User ID: 7\n"));
}

// The temporary home has no .jpilot folder and no desktop settings were written, so both searches
// come up empty and listing and installing each end with status 1.
TEST_F(CliHotSyncTest, NowhereToInstallIsExplained)
{
    const CliRun none = run({QStringLiteral("hotsync-users")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("no J-Pilot home")) << none.err.constData();
    EXPECT_EQ(run({QStringLiteral("install"), database}).status, 1);
}

TEST_F(CliHotSyncTest, InstallForANamedUserAndUninstallAgain)
{
    makeDesktop({kSmith, kJones});
    const QByteArray original = test::readFile(database);

    // With two users and no --user the program cannot choose: it ends with status 2 and names the
    // candidates in file order. A name that matches nobody ends with status 1 instead.
    const CliRun ambiguous = run({QStringLiteral("install"), database});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_TRUE(ambiguous.err.contains("John Smith, Ann Jones"));
    EXPECT_EQ(
        run({QStringLiteral("install"), database, QStringLiteral("--user"), QStringLiteral("Nobody")}).status,
        1);

    const CliRun installed =
        run({QStringLiteral("install"), database, QStringLiteral("--user"), QStringLiteral("Ann Jones")});
    ASSERT_EQ(installed.status, 0) << installed.err.constData();
    EXPECT_EQ(test::readFile(copyOf("JonesA")), original) << "the copy is the database as saved";
    EXPECT_EQ(test::readFile(database), original);
    // Only the named user's folder gets a copy, though Smith comes first in users.dat.
    EXPECT_FALSE(QFile::exists(copyOf("SmithJ")));
    EXPECT_EQ(flag(QStringLiteral("Install7")).toInt(), 1);

    // Uninstall takes no database path; the user alone decides which copy goes.
    const CliRun removed =
        run({QStringLiteral("uninstall"), QStringLiteral("--user"), QStringLiteral("Ann Jones")});
    ASSERT_EQ(removed.status, 0) << removed.err.constData();
    EXPECT_FALSE(QFile::exists(copyOf("JonesA")));

    // Something else at the copy's place is left alone.
    ASSERT_TRUE(test::writeFile(copyOf("SmithJ"), "someone else's file"));
    // The text at Smith's place is no notes database, so the command fails and the file keeps its
    // bytes.
    EXPECT_EQ(
        run({QStringLiteral("uninstall"), QStringLiteral("--user"), QStringLiteral("John Smith")}).status, 1);
    EXPECT_EQ(test::readFile(copyOf("SmithJ")), "someone else's file");
}

// JPILOT_HOME names the folder that holds .jpilot, not .jpilot itself: with palm in the variable
// the list is palm/.jpilot/jpilot_to_install.
TEST_F(CliHotSyncTest, JPilotListsTheCopyOnceAndUninstallTakesOnlyOurLine)
{
    const QString jpilotBase = dir.filePath(QStringLiteral("palm"));
    const QString jpilot = jpilotBase + QStringLiteral("/.jpilot");
    ASSERT_TRUE(QDir().mkpath(jpilot));
    const QString list = jpilot + QStringLiteral("/jpilot_to_install");
    ASSERT_TRUE(test::writeFile(list, "/home/u/Other.pdb\n"));

    const CliRun listed = run({QStringLiteral("hotsync-users"), QStringLiteral("--json")}, jpilotBase);
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(listed.out).object().value(QStringLiteral("jpilotHome")).toString(),
              jpilot);

    ASSERT_EQ(run({QStringLiteral("install"), database}, jpilotBase).status, 0);
    // The second install has to leave the list as the first one did. A line appended each time
    // would show up in the exact comparison of the list below.
    ASSERT_EQ(run({QStringLiteral("install"), database}, jpilotBase).status, 0);
    const QString copy = jpilot + QStringLiteral("/brenmoor/CorvellDB.PDB");
    EXPECT_EQ(test::readFile(copy), test::readFile(database));
    EXPECT_EQ(test::readFile(list), "/home/u/Other.pdb\n" + QFile::encodeName(copy) + "\n");

    // J-Pilot has no users to pick from, so --user is not needed. The line that was there before
    // the install has to survive the removal.
    ASSERT_EQ(run({QStringLiteral("uninstall")}, jpilotBase).status, 0);
    EXPECT_EQ(test::readFile(list), "/home/u/Other.pdb\n");
    EXPECT_FALSE(QFile::exists(copy));

    // Without JPILOT_HOME the home folder's .jpilot counts.
    EXPECT_EQ(run({QStringLiteral("install"), database}).status, 1);
    // The same command failed just before; only the .jpilot folder is new. Install makes the
    // brenmoor folder below it by itself.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.jpilot")));
    EXPECT_EQ(run({QStringLiteral("install"), database}).status, 0);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/.jpilot/brenmoor/CorvellDB.PDB")));
}

} // namespace
} // namespace brenmoor
