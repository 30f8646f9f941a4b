// brenmoor-cli categories and category, run as a user runs them.

#include "categories/category_block.h"
#include "support/cli_runner.h"
#include "support/notes_builder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

namespace cb = category_block;

// Runs the tool on a real file in a temporary directory. The helpers read the file again on each
// call, so the tests see what was saved and not what a command merely reported.
class CategoryCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("notes.pdb"));
        // Note IDs follow the file order: 1 Work, 2 its sub-note, 3 Home.
        ASSERT_TRUE(writeFile(path, BuildNotesDatabase({
                                        NoteSpec(0, quint8(kFlagVisible | kFlagExpanded), 1, "Work"),
                                        NoteSpec(1, kFlagVisible, 1, "Work sub"),
                                        NoteSpec(0, kFlagVisible, 2, "Home"),
                                    })));
    }
    // Puts the path right after the command, so a test passes only the action and its arguments.
    CliResult category(const QStringList& args) { return RunCli(QStringList{"category", path} + args); }
    QByteArray appInfo() const { return OpenPdbFromBytes(readFile(path), path)->appInfo; }
    // The category bits of the records, in file order.
    std::vector<int> recordCategories() const
    {
        std::vector<int> categories;
        // The low four bits of a record's attributes are its category, 0 to 15. The mask drops the
        // other flags, which would otherwise spoil the comparison.
        for (const PdbEntry& entry : OpenPdbFromBytes(readFile(path), path)->entries)
            categories.push_back(int(entry.attributes & 0x0F));
        return categories;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(CategoryCli, ListsTheSixteenSlots)
{
    const CliResult json = RunCli({"categories", path, "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject root = json.json().object();
    EXPECT_EQ(root.value("lastId").toInt(), 15);
    const QJsonArray slots = root.value("slots").toArray();
    ASSERT_EQ(slots.size(), 16);
    // Whole objects are compared, so an added or renamed JSON key fails here as well.
    EXPECT_EQ(slots[1].toObject(),
              (QJsonObject{{"slot", 1}, {"id", 1}, {"name", "Business"}, {"renamed", true}, {"used", true}}));
    EXPECT_EQ(slots[0].toObject().value("renamed").toBool(), false);
    // A free slot still reports an ID. Whether it is in use follows from "used", not from the ID.
    EXPECT_EQ(slots[7].toObject(),
              (QJsonObject{{"slot", 7}, {"id", 7}, {"name", ""}, {"renamed", false}, {"used", false}}));

    const CliResult table = RunCli({"categories", path});
    ASSERT_EQ(table.status, 0);
    // The spacing is part of the check: slot, ID, the renamed flag as yes or no, then the name or
    // "(free)".
    EXPECT_TRUE(table.out.contains("   1    1  yes      Business\n")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("   7    7  no       (free)\n"));
    EXPECT_TRUE(table.out.endsWith("last id: 15\n"));
}

TEST_F(CategoryCli, EditsAreSavedAndReachTheNotes)
{
    CliResult result = category({"add", "Caf\u00e9"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The accented letter is stored as the single byte 0xE9, so the text from the command line has
    // been converted from Unicode.
    EXPECT_EQ(cb::Name(appInfo(), 3), "Caf\xe9");
    // The ID follows the last one in the file, 15, and is not the slot number.
    EXPECT_EQ(cb::Id(appInfo(), 3), 16);

    // The 3 is the note ID of "Home"; that the new category also sits in slot 3 is a coincidence.
    result = category({"set", "3", "Caf\u00e9"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(recordCategories(), (std::vector<int>{1, 1, 3}));

    result = category({"rename", "Business", "Caf\u00e9"}); // a merge: the dialog's question answered Yes
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Merge Category")) << result.err.toStdString();
    // Renaming to a name that exists merges the two: slot 1 becomes free and its notes move to
    // slot 3, where "Home" already is.
    EXPECT_TRUE(cb::IsFree(appInfo(), 1));
    EXPECT_EQ(recordCategories(), (std::vector<int>{3, 3, 3}));

    result = category({"delete", "Caf\u00e9"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(cb::IsFree(appInfo(), 3));
    // The notes of a deleted category are not deleted; they fall back to category 0, Unfiled.
    EXPECT_EQ(recordCategories(), (std::vector<int>{0, 0, 0}));

    result = category({"rename", "Personal", "A long new category name"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // A cut name is reported on the error stream, but the command still succeeds with status 0.
    EXPECT_TRUE(result.err.contains("was truncated to 'A long new cate'"));
    EXPECT_EQ(cb::Name(appInfo(), 2), "A long new cate");
}

TEST_F(CategoryCli, RefusalsExitWithOneAndLeaveTheFileAlone)
{
    // All cases run on this one file, so each comparison also proves that no earlier case has
    // written to it.
    const QByteArray before = readFile(path);
    struct Case {
        QStringList args;
        const char* message;
    };
    // The cases cover duplicates, the fixed category Unfiled, names that do not exist, a sub-note
    // and bad note IDs. An ID that is not a number gets the same message as an unknown one. The
    // last case shows that letter case counts in category names.
    const Case cases[] = {
        {{"add", "Business"}, "already exists"},
        {{"rename", "Unfiled", "Other"}, "This category cannot be renamed"},
        {{"rename", "Missing", "Other"}, "Couldn't find the category to rename"},
        {{"delete", "Unfiled"}, "This category cannot be deleted"},
        {{"delete", "Missing"}, "Couldn't delete requested string"},
        {{"set", "2", "Personal"}, "is a sub-note"},
        {{"set", "9", "Personal"}, "no note with ID '9'"},
        {{"set", "x", "Personal"}, "no note with ID 'x'"},
        {{"set", "1", "personal"}, "no category named 'personal'"},
    };
    for (const Case& c : cases) {
        const CliResult result = category(c.args);
        EXPECT_EQ(result.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_EQ(readFile(path), before) << c.args.join(' ').toStdString();
    }
    // Status 2 is for a command line that makes no sense by itself: an unknown action, a missing
    // argument or an empty name. Status 1 above is for requests that the database's contents rule
    // out.
    EXPECT_EQ(category({"grow", "x"}).status, 2);
    EXPECT_EQ(category({"add"}).status, 2);
    EXPECT_EQ(category({"rename", "Business"}).status, 2);
    EXPECT_EQ(category({"add", ""}).status, 2);
    // Setting the category a branch already has writes nothing.
    EXPECT_EQ(category({"set", "1", "Business"}).status, 0);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(CategoryCli, ADatabaseWithoutACategoryTableIsRefused)
{
    // Forty bytes are too few for a category block, so the file opens but has no usable table.
    ASSERT_TRUE(
        writeFile(path, BuildNotesDatabase({NoteSpec(0, kFlagVisible, 0, "Note")}, QByteArray(40, 'x'))));
    const QByteArray before = readFile(path);
    const CliResult list = RunCli({"categories", path});
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(list.err.contains("no category table")) << list.err.toStdString();
    // Listing and editing both refuse with status 1. The edit passes on the text the dialog would
    // show.
    const CliResult add = category({"add", "New"});
    EXPECT_EQ(add.status, 1);
    EXPECT_TRUE(add.err.contains("This database has no category table.")) << add.err.toStdString();
    EXPECT_EQ(readFile(path), before);
}

} // namespace
} // namespace brenmoor::test
