/*
 * Runs the text export, text import and search commands of the program on a small database and
 * checks exit status, output and exact file bytes. SetUp writes four notes, which the commands
 * address by number in the order they are listed. Status 1 stands for a command that could not be
 * carried out and 2 for one with missing or conflicting options. Where a refusal is tested, the
 * file at stake is read again to show that its bytes stayed the same.
 */
#include "exchange/text_commands.h"

#include "support/cli_runner.h"
#include "support/notes_builder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

class CliText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("notes.pdb"));
        // The first value is the number of the parent note, 0 at the top level, so Urgent lies
        // below Shopping. The low bits of the third hold the category: the 1 puts Secret and Work
        // into Business.
        ASSERT_TRUE(writeFile(db, BuildNotesDatabase({
                                      {0, 0, 0, "Shopping", "\r\nmilk\r\neggs"},
                                      {1, 0, 0, "Urgent"},
                                      {0, 0, kAttrPrivate | 1, "Secret", "\r\nnote\tpin"},
                                      {0, 0, 1, "Work", "\r\nNotes"},
                                  })));
        out = dir.filePath(QStringLiteral("out.txt"));
    }
    CliResult run(QStringList args) { return RunCli(args); }
    // Drops the header, whose path and time of export differ from run to run, and returns what
    // follows the separator line.
    static QByteArray bodyOf(const QByteArray& file)
    {
        const QByteArray separator = "====================\r\n\r\n";
        return file.mid(file.indexOf(separator) + separator.size());
    }

    QTemporaryDir dir;
    QString db;
    QString out;
};

TEST_F(CliText, ExportWritesTheBytesOfTheCommand)
{
    CliResult result = run({"export-text", db, out, "--note", "1", "--subnotes"});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    const QByteArray file = readFile(out);
    // The check stops where the time of export begins, as that value changes with each run.
    EXPECT_TRUE(file.startsWith("Brenmoor Export Data File\r\nExported from : " +
                                QDir::toNativeSeparators(QFileInfo(db).absoluteFilePath()).toLocal8Bit() +
                                "\r\nExported on   : "));
    // The number of dashes is the level of the note, and an empty line parts one note from the
    // next.
    EXPECT_EQ(bodyOf(file), "\r\n- Shopping\r\nmilk\r\neggs\r\n\r\n-- Urgent\r\n");

    struct Case {
        QStringList options;
        QByteArray body;
    };
    // Without --subnotes Urgent is missing from --all, and without --private so is Secret, though
    // both categories are covered.
    for (const Case& c : {Case{{"--category", "Business"}, "\r\n- Work\r\nNotes\r\n"},
                          Case{{"--category", "Business", "--private"},
                               "\r\n- Secret\r\nnote\tpin\r\n\r\n- Work\r\nNotes\r\n"},
                          Case{{"--all"}, "\r\n- Shopping\r\nmilk\r\neggs\r\n\r\n- Work\r\nNotes\r\n"}}) {
        result = run(QStringList{"export-text", db, out, "--force"} + c.options);
        ASSERT_EQ(result.status, 0) << result.err.constData();
        EXPECT_EQ(bodyOf(readFile(out)), c.body) << c.options.join(' ').toStdString();
    }
}

TEST_F(CliText, ExportRefusalsExitWithoutWriting)
{
    ASSERT_TRUE(writeFile(out, "keep"));
    // Here the existing file is the obstacle. The calls below pass --force or lack it along with a
    // valid range, so they are refused for their range.
    EXPECT_EQ(run({"export-text", db, out, "--all"}).status, 1);
    EXPECT_EQ(readFile(out), "keep");
    EXPECT_EQ(run({"export-text", db, out, "--force", "--category", "Nope"}).status, 1);
    EXPECT_EQ(run({"export-text", db, out, "--force", "--note", "99"}).status, 1);
    EXPECT_EQ(run({"export-text", db, out, "--force"}).status, 2);
    EXPECT_EQ(run({"export-text", db, out, "--all", "--category", "Business"}).status, 2);
    EXPECT_EQ(readFile(out), "keep");
}

TEST_F(CliText, ImportSavesTheDatabaseAndARefusalLeavesItUntouched)
{
    const QString text = dir.filePath("in.txt");
    ASSERT_TRUE(writeFile(text, "one\ntwo\n"));
    // Note 2 is Urgent, so the new note becomes the second child of Shopping. It takes number 3,
    // which Secret had until then: numbers follow the position in the tree.
    CliResult result = run({"import-text", db, text, "--after", "2"});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "added 1 notes from note 3 on\n");
    result = run({"tree", db, "--json"});
    const QJsonArray top = result.json().array();
    ASSERT_EQ(top.size(), 3);
    const QJsonArray children = top[0].toObject()["children"].toArray();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[1].toObject()["title"].toString(),
              "Imported Note : " + QDir::toNativeSeparators(text));
    // The line feeds of the file become CR LF, and a line break is put in front to part the text
    // from the title.
    EXPECT_EQ(children[1].toObject()["text"].toString(), "\r\none\r\ntwo\r\n");

    // Read after the import that succeeded, so the final comparison covers the refused ones alone.
    const QByteArray before = readFile(db);
    ASSERT_TRUE(writeFile(dir.filePath("empty.txt"), ""));
    result = run({"import-text", db, dir.filePath("empty.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("Error reading length of file !"));
    EXPECT_EQ(run({"import-text", db, dir.filePath("missing.txt")}).status, 1);
    EXPECT_EQ(run({"import-text", db, text, "--after", "42"}).status, 1);
    EXPECT_EQ(readFile(db), before);
}

TEST_F(CliText, SearchListsTheHitsInResultOrder)
{
    CliResult result = run({"search", db, "note", "--json"});
    ASSERT_EQ(result.status, 0) << result.err.constData();
    const QJsonArray hits = result.json().array();
    // Case is ignored by default, so "note" finds the text of Secret, private as it is, and
    // "Notes" in Work.
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].toObject()["noteId"].toInt(), 3);
    EXPECT_EQ(hits[0].toObject()["title"].toString(), "Secret");
    // CR and LF each become one space and a tab becomes four: the three spaces after the dash are
    // the separator's own and the two of the leading line break.
    EXPECT_EQ(hits[0].toObject()["line"].toString(), "Secret -   note    pin");
    EXPECT_EQ(hits[1].toObject()["noteId"].toInt(), 4);

    EXPECT_EQ(run({"search", db, "note", "--match-case"}).out, "3\tSecret -   note    pin\n");
    EXPECT_EQ(run({"search", db, "milk", "--below", "2"}).out, "");
    // The branch of note 2 includes its parent Shopping, which is why note 1 is found; --below 2
    // above searched under Urgent, where there is nothing.
    EXPECT_EQ(run({"search", db, "MILK", "--branch", "2"}).out, "1\tShopping -   milk  eggs\n");
    EXPECT_EQ(run({"search", db, "x", "--below", "1", "--branch", "1"}).status, 2);
    EXPECT_EQ(run({"search", db, "x", "--below", "9"}).status, 1);
}

} // namespace
} // namespace brenmoor::test
