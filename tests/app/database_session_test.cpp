// The open-and-close flow: the save question, its hooks, and the core side of the
// Private and Read Only boxes and of an in-place rename.

#include "app/workspace.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

// Each test starts with a real file on disk, opened and loaded, holding A with the sub-note A1,
// and B. Members are destroyed in reverse order, so the workspace is gone before the temporary
// directory is removed.
class DatabaseSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("notes.pdb");
        ASSERT_TRUE(writeFile(path, BuildNotesDatabase({{0, 0, 0, "A"}, {1, 0, 0, "A1"}, {0, 0, 0, "B"}})));
        // Opening and loading are separate steps: the file has to be open before its notes can be
        // loaded. A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(session().OpenDatabaseFile(path, true), 1);
        session().LoadOpenDatabase(DatabaseSession::LoadReason::Startup);
    }
    DatabaseSession& session() { return f.workspace.session(); }
    NotesDocument& document() { return f.workspace.document(); }

    QTemporaryDir dir;
    QString path;
    WorkspaceFixture f;
};

TEST_F(DatabaseSessionTest, TheQuestionComesOnlyForAModifiedDatabase)
{
    // Unmodified, the call returns true at once, meaning the caller may go on, and its text is
    // never shown.
    EXPECT_TRUE(session().AskToSave("last line"));
    EXPECT_TRUE(f.ui.shown.empty());

    struct Case {
        Ui::Answer answer;
        bool mayGo;
        bool saved;
    };
    for (const Case& c : {Case{Ui::Answer::No, true, false}, Case{Ui::Answer::Cancel, false, false},
                          Case{Ui::Answer::Yes, true, true}}) {
        // Set anew each round so that no case depends on what the previous answer left; a save
        // clears the flag.
        document().SetModified(true);
        int saves = 0;
        // The lambda refers to this round's counter, so the connection is cut at the end of the
        // round, before the counter goes out of scope.
        const auto connection =
            QObject::connect(&session(), &DatabaseSession::afterSave, [&saves] { ++saves; });
        f.ui.shown.clear();
        f.ui.setNextAnswer(c.answer);
        EXPECT_EQ(session().AskToSave("Do you wish to save it now before quitting?"), c.mayGo);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_TRUE(f.ui.shown[0].text.startsWith(" This database has been modified!"));
        EXPECT_TRUE(f.ui.shown[0].text.endsWith("Do you wish to save it now before quitting?"));
        EXPECT_EQ(saves, c.saved ? 1 : 0);
        // No lets the caller go on but leaves the database marked as modified, just as Cancel
        // does; only the save after Yes clears the mark.
        EXPECT_EQ(document().isModified(), !c.saved);
        QObject::disconnect(connection);
    }
}

TEST_F(DatabaseSessionTest, HooksRunAroundLoadCloseAndSave)
{
    std::vector<DatabaseSession::LoadReason> loads;
    std::vector<std::pair<bool, bool>> closes;
    std::vector<DatabaseSession::SaveReason> saves;
    // Connected after SetUp, so the Startup load is not in the list and the Open load below is its
    // only entry.
    QObject::connect(&session(), &DatabaseSession::afterLoad,
                     [&](DatabaseSession::LoadReason reason) { loads.push_back(reason); });
    QObject::connect(&session(), &DatabaseSession::beforeClose,
                     [&](bool exiting, bool saved) { closes.emplace_back(exiting, saved); });
    QObject::connect(&session(), &DatabaseSession::afterSave,
                     [&](DatabaseSession::SaveReason reason) { saves.push_back(reason); });

    document().SetModified(true);
    f.ui.setNextAnswer(Ui::Answer::Yes);
    ASSERT_TRUE(session().AskToSave("x"));
    ASSERT_EQ(saves, std::vector{DatabaseSession::SaveReason::Question});
    session().CloseDatabase(false);
    ASSERT_EQ(closes, (std::vector<std::pair<bool, bool>>{{false, true}})) << "saved at the question";
    EXPECT_TRUE(document().database()) << "only exiting lets the database go";

    // Works without opening the file again, because the close above kept the database.
    session().LoadOpenDatabase(DatabaseSession::LoadReason::Open);
    EXPECT_EQ(loads, std::vector{DatabaseSession::LoadReason::Open});

    EXPECT_TRUE(session().Save());
    EXPECT_EQ(saves.back(), DatabaseSession::SaveReason::Command);
    session().CloseDatabase(true);
    // The second value is false although Save has just run: it tells of a save made at the
    // question, and the one from the earlier close does not carry over.
    EXPECT_EQ(closes.back(), std::make_pair(true, false));
    EXPECT_FALSE(document().database());
}

TEST_F(DatabaseSessionTest, AFileThatDoesNotOpenLeavesTheOpenDatabase)
{
    EXPECT_EQ(session().OpenDatabaseFile(dir.filePath("missing.pdb"), true), 0);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, "Couldn't open requested database file !");
    EXPECT_EQ(document().path(), path);
    // The entry was written while SetUp opened the file, and the failed open must not replace it
    // with the missing path. The empty default would show up as a mismatch if there were no entry.
    EXPECT_EQ(f.profile.readString("General Settings", "Previous Database File", {}), path);
}

TEST_F(DatabaseSessionTest, PrivateBoxIsRefusedBelowAPrivateParent)
{
    Workspace& ws = f.workspace;
    NoteTree& tree = document().visibleTree();
    TreeItem* a = findByTitle(tree, "A");
    tree.selectItem(a);
    f.ui.setNextAnswer(Ui::Answer::Ok); // sub-notes become private too
    EXPECT_TRUE(ws.ChoosePrivate(true));
    EXPECT_EQ(f.record(findByTitle(tree, "A1")).isPrivate, 1);

    // Drops the question answered above, so that the count below covers the refusal alone.
    f.ui.shown.clear();
    tree.selectItem(findByTitle(tree, "A1"));
    EXPECT_FALSE(ws.ChoosePrivate(false));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, "Private Error");
    EXPECT_EQ(f.record(findByTitle(tree, "A1")).isPrivate, 1);
    // The refusal also leaves the pane's box checked, in line with the record.
    EXPECT_EQ(ws.pane.privateCheck, 1);

    // Only the Private box is bound to the parent; Read Only can still be changed on the same
    // note.
    EXPECT_TRUE(ws.ChooseReadOnly(true));
    EXPECT_EQ(f.record(findByTitle(tree, "A1")).isReadOnly, 1);
}

TEST_F(DatabaseSessionTest, RenameWritesRecordAndLabelAndThePaneOfTheSelectedNote)
{
    Workspace& ws = f.workspace;
    NoteTree& tree = document().visibleTree();
    TreeItem* b = findByTitle(tree, "B");
    // A is selected while B is renamed, so a rename that wrote the pane without comparing the
    // notes would put Bee there.
    tree.selectItem(findByTitle(tree, "A"));
    ASSERT_TRUE(ws.RenameNote(b, "Bee"));
    EXPECT_EQ(b->text(), "Bee");
    EXPECT_EQ(f.record(b).title, "Bee");
    EXPECT_EQ(ws.pane.noteText, "A") << "the pane stays with the selected note";
    EXPECT_TRUE(document().isModified());
}

} // namespace
} // namespace brenmoor::test
