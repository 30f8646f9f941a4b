// "&Recent Databases": the order, the limit of eight, the same file written two ways,
// following the session, and a missing file leaving the list.

#include "app/recent_databases.h"
#include "app/workspace.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

// Checks the recent list against a real session, with paths in a temporary folder. Entries arrive
// in two ways: directly through Remember, and from the session's loads and saves, which the list
// picks up without a call from the test. OpenRecent goes the other way, from an entry to the
// loaded document. The entries are kept in the fixture's profile, so a second list built over that
// profile shows the same ones.
class RecentDatabasesTest : public ::testing::Test {
protected:
    QString database(const char* name)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(writeFile(path, BuildNotesDatabase({{0, 0, 0, name}})));
        return path;
    }
    QTemporaryDir dir;
    WorkspaceFixture f;
    // Built from parts of f, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    RecentDatabases recent{f.profile, f.ui, f.workspace.session(), f.workspace.document()};
};

TEST_F(RecentDatabasesTest, TheLastEightOpenedTheMostRecentFirst)
{
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        opened.prepend(dir.filePath(QStringLiteral("db%1.pdb").arg(i)));
        recent.Remember(opened.front());
    }
    // The paths db0 to db9 went in, so db9 down to db2 remain, and db1 and db0 have dropped off
    // the end.
    EXPECT_EQ(recent.entries(), opened.mid(0, 8));
    // Opened again, written another way: it moves to the front, once.
    recent.Remember(dir.path() + QStringLiteral("/./sub/../db5.pdb"));
    EXPECT_EQ(recent.entries().size(), 8);
    EXPECT_EQ(recent.entries().front(), dir.filePath(QStringLiteral("db5.pdb")));
    EXPECT_EQ(recent.entries().count(dir.filePath(QStringLiteral("db5.pdb"))), 1);
    EXPECT_EQ(recent.entries().at(1), opened.front());
    // Kept in the settings: a new list reads the same.
    const RecentDatabases again(f.profile, f.ui, f.workspace.session(), f.workspace.document());
    EXPECT_EQ(again.entries(), recent.entries());
}

TEST_F(RecentDatabasesTest, FollowsEveryLoadAndEverySaveUnderANewName)
{
    const QString a = database("a.pdb");
    const QString b = database("b.pdb");
    ASSERT_EQ(f.workspace.session().OpenDatabaseFile(a, true), 1);
    f.workspace.session().LoadOpenDatabase(DatabaseSession::LoadReason::Startup);
    ASSERT_EQ(f.workspace.session().OpenDatabaseFile(b, true), 1);
    f.workspace.session().LoadOpenDatabase(DatabaseSession::LoadReason::Open);
    EXPECT_EQ(recent.entries(), (QStringList{b, a}));

    const QString c = dir.filePath(QStringLiteral("c.pdb"));
    f.ui.setNextSaveFile(c);
    ASSERT_TRUE(f.workspace.session().SaveAs());
    EXPECT_EQ(recent.entries(), (QStringList{c, b, a}));
}

TEST_F(RecentDatabasesTest, AMissingDatabaseLeavesTheListWithAMessage)
{
    const QString a = database("a.pdb");
    const QString gone = dir.filePath(QStringLiteral("gone.pdb"));
    // This file is never written, yet the list accepts it: a missing file matters on opening, not
    // on remembering.
    recent.Remember(gone);
    recent.Remember(a);
    EXPECT_EQ(recent.OpenRecent(gone), 0);
    EXPECT_EQ(recent.entries(), QStringList{a});
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("The database %1 no longer exists.\nIt has been removed from "
                             "the list of recent databases.")
                  .arg(QDir::toNativeSeparators(gone)));

    EXPECT_EQ(recent.OpenRecent(a), 1);
    EXPECT_EQ(f.workspace.document().path(), a);
    // Still the one message from the missing file; a successful open adds none.
    EXPECT_EQ(f.ui.shown.size(), 1u);
}

} // namespace
} // namespace brenmoor::test
