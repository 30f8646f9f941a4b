// J-Pilot's install list: our line added once, removed alone, every other line kept
// byte for byte, and a list that cannot be read never rewritten.

#include "hotsync/jpilot_list.h"

#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

// Each case is a chain of three calls: an add, a second add on the first result, and a removal
// from that same result.
TEST(JPilotList, LineIsAddedOnceAndRemovedAloneKeepingTheOthers)
{
    struct Case {
        const char* what;
        QByteArray before;
        QByteArray added;   // after adding "/x/CorvellDB.PDB"
        QByteArray removed; // after removing it from added
    };
    // A last line without its end gets one before the new line goes in, and keeps it after the
    // removal: "/a.pdb" ends as "/a.pdb\n", not as its old bytes.
    const std::vector<Case> cases = {
        {"no list yet", "", "/x/CorvellDB.PDB\n", ""},
        {"other lines", "/a.pdb\n/b.prc\n", "/a.pdb\n/b.prc\n/x/CorvellDB.PDB\n", "/a.pdb\n/b.prc\n"},
        {"last line without its end", "/a.pdb", "/a.pdb\n/x/CorvellDB.PDB\n", "/a.pdb\n"},
        {"already listed", "/x/CorvellDB.PDB\n/a.pdb\n", "/x/CorvellDB.PDB\n/a.pdb\n", "/a.pdb\n"},
        {"listed with a Windows line end", "/a.pdb\r\n/x/CorvellDB.PDB\r\n", "/a.pdb\r\n/x/CorvellDB.PDB\r\n",
         "/a.pdb\r\n"},
        {"a longer name is another file", "/x/CorvellDB.PDB.bak\n",
         "/x/CorvellDB.PDB.bak\n/x/CorvellDB.PDB\n", "/x/CorvellDB.PDB.bak\n"},
    };
    const QByteArray line = "/x/CorvellDB.PDB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool changed = false;
        const QByteArray added = WithInstallLine(c.before, line, &changed);
        EXPECT_EQ(added, c.added);
        // The flag must agree with the bytes, so it is false for the two lists that already hold
        // the line.
        EXPECT_EQ(changed, c.added != c.before);
        EXPECT_EQ(WithInstallLine(added, line, &changed), added);
        // The flag may still be true from the first add, so a call with nothing to do must write
        // false itself.
        EXPECT_FALSE(changed);
        EXPECT_EQ(WithoutInstallLine(added, line, &changed), c.removed);
        EXPECT_TRUE(changed);
    }
}

TEST(JPilotList, FileIsRewrittenOnlyWhenItChangesAndNeverWhenUnreadable)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("jpilot_to_install"));
    QString error;
    EXPECT_TRUE(RemoveFromInstallList(list, "/x.pdb", &error)) << "no list: nothing to remove";
    EXPECT_FALSE(QFile::exists(list));
    ASSERT_TRUE(AddToInstallList(list, "/x.pdb", &error));
    ASSERT_TRUE(AddToInstallList(list, "/x.pdb", &error));
    EXPECT_EQ(test::readFile(list), "/x.pdb\n");

    // A list that is not a readable file stays what it is.
    const QString odd = dir.filePath(QStringLiteral("odd"));
    // A folder with the list's name exists but cannot be read as a file; the folder inside it
    // shows that no new list took its place.
    ASSERT_TRUE(QDir().mkpath(odd + QStringLiteral("/inside")));
    EXPECT_FALSE(AddToInstallList(odd, "/x.pdb", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(odd + QStringLiteral("/inside")).isDir());
}

TEST(JPilotList, HomeFollowsJPilotsOwnRule)
{
    // The checks below use EXPECT, which carries on after a failure, so the variable is put back
    // either way. A null value means it was not set, and it then stays unset.
    const QByteArray saved = qgetenv("JPILOT_HOME");
    qputenv("JPILOT_HOME", "/srv/palm");
    EXPECT_EQ(JPilotHomeFromEnvironment(), QStringLiteral("/srv/palm/.jpilot"));
    qunsetenv("JPILOT_HOME");
    EXPECT_EQ(JPilotHomeFromEnvironment(), QDir::homePath() + QStringLiteral("/.jpilot"));
    if (!saved.isNull())
        qputenv("JPILOT_HOME", saved);
}

} // namespace
} // namespace brenmoor
