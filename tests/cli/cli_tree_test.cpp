/*
 * Runs the tree command on a small database and checks its JSON, its indented outline, the private
 * filter and the exit codes. The fixture writes a fresh notes.pdb before each test: Work with the
 * sub-notes Plan and Sketch, then Secret beside Work. Expected ids, orders and texts follow from
 * that list, so a change to it must be carried into the tests. Some tests write further databases
 * into the same temporary folder: an empty one, one of another kind and one with a gap in its
 * depths.
 */
#include "support/cli_runner.h"
#include "support/notes_builder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

class CliTree : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a database
    // that was not written.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The values are depth, flags, attributes, title and, where given, text. A note of depth 1
        // belongs to the closest earlier note of depth 0, so Plan and Sketch both land in Work.
        NoteSpec picture{1, kFlagPicture, kAttrPrivate, "Sketch"};
        picture.pictureWidth = 160;
        picture.pictureHeight = 125;
        picture.pictureData = QByteArray::fromHex("8100ff");
        path = dir.filePath(QStringLiteral("notes.pdb"));
        // The attributes hold the category number and the private bit together: kAttrPrivate | 2
        // makes Secret private and puts it in category 2.
        ASSERT_TRUE(writeFile(path, BuildNotesDatabase({
                                        {0, kFlagExpanded, 1, "Work", "\r\nline \"one\"\r\n\tcaf\xe9"},
                                        {1, kFlagReadOnly, 0, "Plan"},
                                        picture,
                                        {0, 0, kAttrPrivate | 2, "Secret"},
                                    })));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(CliTree, JsonHasEveryNoteWithExactlyItsFields)
{
    const CliResult run = RunCli({QStringLiteral("tree"), path, QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray top = document.array();
    ASSERT_EQ(top.size(), 2);

    const QStringList keys{"noteId",   "parentId",    "siblingOrder", "title",   "text",
                           "category", "private",     "readOnly",     "picture", "width",
                           "height",   "pictureSize", "expanded",     "children"};
    const QJsonObject work = top[0].toObject();
    // QJsonObject::keys() returns names in sorted order, so the expected list is sorted before
    // comparing. An added or dropped field fails the test. Sketch is held to the same list below,
    // so picture notes and text notes must have the same fields.
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(work.keys(), sortedKeys);
    EXPECT_EQ(work["noteId"].toInt(), 1);
    EXPECT_EQ(work["parentId"].toInt(), 0);
    // Orders go up in steps of 16 here: Work, the first of its siblings, has 16, and Sketch, the
    // second child, has 32.
    EXPECT_EQ(work["siblingOrder"].toInt(), 16);
    EXPECT_EQ(work["title"].toString(), QStringLiteral("Work"));
    // The single byte e9 in the database must come out as é, with the line breaks, quotes and tab
    // intact.
    EXPECT_EQ(work["text"].toString(), QStringLiteral("\r\nline \"one\"\r\n\tcaf\u00e9"));
    EXPECT_EQ(work["category"].toInt(), 1);
    EXPECT_TRUE(work["expanded"].toBool());
    EXPECT_FALSE(work["private"].toBool());

    const QJsonArray children = work["children"].toArray();
    ASSERT_EQ(children.size(), 2);
    const QJsonObject plan = children[0].toObject();
    EXPECT_EQ(plan["parentId"].toInt(), 1);
    EXPECT_TRUE(plan["readOnly"].toBool());
    // Plan was written with attributes 0 but reports 1, the category of its parent Work.
    EXPECT_EQ(plan["category"].toInt(), 1);
    EXPECT_EQ(plan["children"].toArray().size(), 0);
    const QJsonObject sketch = children[1].toObject();
    EXPECT_EQ(sketch.keys(), sortedKeys);
    EXPECT_EQ(sketch["siblingOrder"].toInt(), 32);
    EXPECT_TRUE(sketch["picture"].toBool());
    EXPECT_TRUE(sketch["private"].toBool());
    EXPECT_EQ(sketch["width"].toInt(), 160);
    EXPECT_EQ(sketch["height"].toInt(), 125);
    // This counts the packed bytes 81 00 ff, not the unpacked 160 by 125 pixels.
    EXPECT_EQ(sketch["pictureSize"].toInt(), 3);
    EXPECT_EQ(sketch["text"].toString(), QString());

    // Private notes are shown.
    const QJsonObject secret = top[1].toObject();
    EXPECT_EQ(secret["title"].toString(), QStringLiteral("Secret"));
    EXPECT_TRUE(secret["private"].toBool());
    EXPECT_EQ(secret["category"].toInt(), 2);
}

TEST_F(CliTree, OutlineIndentsSubNotes)
{
    const CliResult run = RunCli({QStringLiteral("tree"), path});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    // Only top-level notes show a category. A note without children has four spaces where Work has
    // its "[-] " mark, and each level adds four more, so Plan starts at column 8.
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("[-] Work  (Business)\n"
                                                         "        Plan  {read-only}\n"
                                                         "        Sketch  {private, picture 160x125}\n"
                                                         "    Secret  (Personal)  {private}\n"));
}

TEST_F(CliTree, HidePrivateLeavesOutWhatThePasswordGuards)
{
    const CliResult run = RunCli({QStringLiteral("tree"), path, QStringLiteral("--hide-private")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    // The filter works at every depth of this tree: Secret goes from the top level and Sketch from
    // inside Work, while Plan stays.
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("[-] Work  (Business)\n"
                                                         "        Plan  {read-only}\n"));
    const CliResult json =
        RunCli({QStringLiteral("tree"), path, QStringLiteral("--json"), QStringLiteral("--hide-private")});
    ASSERT_EQ(json.status, 0) << json.err.constData();
    // Searching the raw output finds a leaked title in whichever field it appears.
    EXPECT_FALSE(json.out.contains("Secret"));
    EXPECT_FALSE(json.out.contains("Sketch"));
}

TEST_F(CliTree, EmptyDatabaseIsAnEmptyArray)
{
    const QString empty = dir.filePath(QStringLiteral("empty.pdb"));
    ASSERT_TRUE(writeFile(empty, EmptyDatabaseTemplate()));
    const CliResult run = RunCli({QStringLiteral("tree"), empty, QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    // Both checks are needed, because array() also returns an empty array when the output is not
    // an array at all.
    EXPECT_TRUE(QJsonDocument::fromJson(run.out).isArray());
    EXPECT_TRUE(QJsonDocument::fromJson(run.out).array().isEmpty());
}

TEST_F(CliTree, ReportsBadInput)
{
    // The exit codes tell the causes apart: 2 for wrong arguments, 1 for a file that cannot be
    // opened, 3 for a file that is not a notes database.
    EXPECT_EQ(RunCli({QStringLiteral("tree")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("tree"), path, QStringLiteral("--bogus")}).status, 2);
    const CliResult missing = RunCli({QStringLiteral("tree"), dir.filePath(QStringLiteral("none.pdb"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_FALSE(missing.err.isEmpty());

    QByteArray other = BuildNotesDatabase({{0, 0, 0, "x"}});
    // Eight bytes are replaced by eight, so the size and all later offsets stay the same and only
    // the kind of database differs.
    other.replace(60, 8, "DATAmemo");
    const QString otherPath = dir.filePath(QStringLiteral("other.pdb"));
    ASSERT_TRUE(writeFile(otherPath, other));
    EXPECT_EQ(RunCli({QStringLiteral("tree"), otherPath}).status, 3);
}

TEST_F(CliTree, RepairedDepthsAreReportedOnStandardError)
{
    const QString odd = dir.filePath(QStringLiteral("odd.pdb"));
    // Depth 5 straight after depth 0 skips four levels. Deep becomes a child of Top and is printed
    // one level in. The run still succeeds, with the notice kept off standard output so that the
    // outline stays usable.
    ASSERT_TRUE(writeFile(odd, BuildNotesDatabase({{0, 0, 0, "Top"}, {5, 0, 0, "Deep"}})));
    const CliResult run = RunCli({QStringLiteral("tree"), odd});
    ASSERT_EQ(run.status, 0);
    // Top lacks kFlagExpanded, hence "[+]", yet its child is still listed.
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("[+] Top  (Unfiled)\n        Deep\n"));
    EXPECT_TRUE(run.err.contains("nearest possible parent"));
}

} // namespace
} // namespace brenmoor::test
