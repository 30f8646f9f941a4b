/*
 * Runs the brenmoor-cli commands through RunCli and checks the exit status, the two output streams
 * and the files left on disk. Input files are made by the commands themselves, or built in memory
 * and stored in the test's own temporary folder. The exit status tells the kinds of failure apart:
 * 1 for a file that cannot be read, written or replaced, 2 for wrong arguments and 3 for a Palm
 * database that holds no notes. On the failures where standard output is checked, it has to be
 * empty, so a script never takes half a result for a whole one.
 */
#include "support/cli_runner.h"

#include "storage/notes_format.h"
#include "storage/sample_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace brenmoor;
using namespace brenmoor::test;

namespace {

class Cli : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the full path so that a call can stand directly in an argument list. The bytes reach
    // the disk when the local QFile closes on return, before the caller uses the path. The check
    // is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // A file that cannot be opened reads as empty, so comparing the result with expected content
    // also fails when the file is missing.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Comparing whole sets catches a key that was added as well as one that is gone, whatever order
// the keys come in.
std::set<QString> Keys(const QJsonObject& object)
{
    const QStringList keys = object.keys();
    return {keys.begin(), keys.end()};
}

// The template with its type field replaced: a Palm database of another program.
QByteArray OtherDatabase()
{
    QByteArray bytes = EmptyDatabaseTemplate();
    // The type field is the four bytes at offset 60 of a Palm database header. The creator at 64
    // is left as it was, so the type alone has to be enough to refuse the file.
    bytes.replace(60, 4, "DATA");
    return bytes;
}

} // namespace

TEST_F(Cli, InfoOfANewDatabaseShowsTheTemplate)
{
    const QString file = path("new.pdb");
    ASSERT_EQ(RunCli({"new", file}).status, 0);
    // The new file is the template byte for byte, so the values checked below are those of the
    // template.
    EXPECT_EQ(read(file), EmptyDatabaseTemplate());

    const CliResult info = RunCli({"info", file, "--json"});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    const QJsonObject object = info.json().object();
    EXPECT_EQ(Keys(object),
              (std::set<QString>{"name", "attributes", "version", "creationDate", "modificationDate",
                                 "backupDate", "modificationNumber", "type", "creator", "uniqueIdSeed",
                                 "entryCount", "appInfoSize", "sortInfoSize", "categoryMask", "categories"}));
    EXPECT_EQ(object["name"].toString(), "CorvellDB");
    EXPECT_EQ(object["type"].toString(), "CVD2");
    EXPECT_EQ(object["creator"].toString(), "CVA1");
    EXPECT_EQ(object["attributes"].toInt(), 8);
    EXPECT_EQ(object["version"].toInt(), 0);
    EXPECT_EQ(object["modificationNumber"].toInt(), 4);
    // The template's dates are below the threshold: taken as 1970-based.
    EXPECT_EQ(object["creationDate"].toInteger(), 0x34E0DF3C);
    EXPECT_EQ(object["modificationDate"].toInteger(), 0x34E0DF54);
    EXPECT_EQ(object["backupDate"].toInteger(), 0);
    EXPECT_EQ(object["uniqueIdSeed"].toInteger(), 0);
    EXPECT_EQ(object["entryCount"].toInt(), 0);
    EXPECT_EQ(object["appInfoSize"].toInt(), 324);
    EXPECT_EQ(object["sortInfoSize"].toInt(), 0);
    // 0x0006 has bits 1 and 2 set, for slots 1 and 2, Business and Personal.
    EXPECT_EQ(object["categoryMask"].toString(), "0x0006");
    const QJsonArray categories = object["categories"].toArray();
    ASSERT_EQ(categories.size(), 3);
    const char* names[] = {"Unfiled", "Business", "Personal"};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject category = categories[i].toObject();
        EXPECT_EQ(Keys(category), (std::set<QString>{"slot", "id", "name"}));
        EXPECT_EQ(category["slot"].toInt(), i);
        EXPECT_EQ(category["id"].toInt(), i);
        EXPECT_EQ(category["name"].toString(), names[i]);
    }

    const CliResult text = RunCli({"info", file});
    ASSERT_EQ(text.status, 0);
    const QString out = QString::fromUtf8(text.out);
    for (const char* line :
         {"DB Name              CorvellDB\n", "Total Records        0\n", "Modification #       4\n",
          "DB Type              CVD2\n", "DB Creator           CVA1\n", "App Info Size        324\n",
          "Category Mask        0x0006\n", "  [0x00] Unfiled\n", "  [0x01] Business\n",
          "  [0x02] Personal\n"})
        EXPECT_TRUE(out.contains(QLatin1String(line))) << line << "\n" << out.toStdString();
    // Only the year is fixed in the pattern. The creation date, 0x34E0DF3C seconds from 1970,
    // falls in February 1998, so a time zone can change the clock and the day shown but not the
    // year.
    EXPECT_TRUE(
        out.contains(QRegularExpression("Creation Time +\\d\\d:\\d\\d:\\d\\d    \\d\\d-\\d\\d-1998\n")))
        << out.toStdString();
}

TEST_F(Cli, InfoWithoutApplicationInformation)
{
    // Header only: no records, no application or sort information.
    QByteArray bytes = EmptyDatabaseTemplate().left(80);
    // Bytes 52 to 55 of the header give the offset of the application information, and zero means
    // that there is none.
    bytes.replace(52, 4, QByteArray(4, '\0'));
    const QString file = write("bare.pdb", bytes + QByteArray(20, '\0')); // the notes check wants 100 bytes
    const CliResult info = RunCli({"info", file, "--json"});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_EQ(info.json()["appInfoSize"].toInt(), 0);
    // Without a block the mask is an empty string, which keeps it apart from "0x0000", a mask that
    // is there with no bits set.
    EXPECT_EQ(info.json()["categoryMask"].toString(), "");
    EXPECT_EQ(info.json()["categories"].toArray().size(), 0);
    const CliResult text = RunCli({"info", file});
    EXPECT_TRUE(text.out.contains("\nCategory Mask\nApp Info Strings\n")) << text.out.toStdString();

    // A block too short for the category table: its mask shows, no categories are read.
    const CliResult partial =
        RunCli({"info", write("short-info.pdb", EmptyDatabaseTemplate().left(100)), "--json"});
    ASSERT_EQ(partial.status, 0) << partial.err.toStdString();
    // The block starts at byte 80 and, with no records behind it, runs to the end of the file: 100
    // - 80 = 20 bytes. That is enough for the 2-byte mask but not for the names.
    EXPECT_EQ(partial.json()["appInfoSize"].toInt(), 20);
    EXPECT_EQ(partial.json()["categoryMask"].toString(), "0x0006");
    EXPECT_EQ(partial.json()["categories"].toArray().size(), 0);

    // The table cut after the second ID: the slots it holds whole show, as in the dialog.
    const QString cut = write("cut-info.pdb", EmptyDatabaseTemplate().left(80 + 258 + 2));
    const CliResult cutJson = RunCli({"info", cut, "--json"});
    ASSERT_EQ(cutJson.status, 0) << cutJson.err.toStdString();
    // The cut keeps the mask and all 16 names (258 bytes) and two IDs. Slot 2's name, Personal, is
    // still in the file, but its ID is not, so the slot is left out.
    EXPECT_EQ(cutJson.json()["categories"].toArray().size(), 2);
    EXPECT_TRUE(
        RunCli({"info", cut}).out.contains("App Info Strings\n  [0x00] Unfiled\n  [0x01] Business\n"));
}

TEST_F(Cli, RecordsOfTheDemoDatabase)
{
    const QString file = path("demo.pdb");
    ASSERT_EQ(RunCli({"demo", file}).status, 0);
    EXPECT_EQ(read(file), DemoDatabase());

    const CliResult result = RunCli({"records", file, "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray records = result.json().array();
    ASSERT_GE(records.size(), 10);
    // These record which kinds of note the loop met, because the checks inside its branches prove
    // nothing if no such note turns up.
    bool sawPicture = false, sawPrivate = false, sawReadOnly = false, sawBody = false;
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject r = records[i].toObject();
        EXPECT_EQ(Keys(r),
                  (std::set<QString>{"index", "size", "attributes", "category", "private", "flags", "depth",
                                     "picture", "title", "text", "width", "height", "pictureSize"}));
        EXPECT_EQ(r["index"].toInt(), i);
        // The low four bits of the attribute byte are the category and 0x10 is the private bit. In
        // the separate flags byte, 0x20 marks a picture and 0x10 a read-only note.
        EXPECT_EQ(r["category"].toInt(), r["attributes"].toInt() & 0x0F);
        EXPECT_EQ(r["private"].toBool(), (r["attributes"].toInt() & 0x10) != 0);
        EXPECT_EQ(r["picture"].toBool(), (r["flags"].toInt() & 0x20) != 0);
        if (r["picture"].toBool()) {
            sawPicture = true;
            EXPECT_EQ(r["width"].toInt(), 160);
            EXPECT_EQ(r["height"].toInt(), 125);
            EXPECT_EQ(r["text"].toString(), "");
            EXPECT_GT(r["pictureSize"].toInt(), 0);
            // flags, depth, title, terminator, width, height, picture bytes
            EXPECT_EQ(r["size"].toInt(), 2 + r["title"].toString().size() + 1 + 4 + r["pictureSize"].toInt());
        } else {
            EXPECT_EQ(r["width"].toInt(), 0);
            EXPECT_EQ(r["pictureSize"].toInt(), 0);
            const QString text = r["text"].toString();
            // A title may stand alone. When there is a body, its text includes the line break that
            // parts it from the title.
            if (!text.isEmpty()) {
                sawBody = true;
                EXPECT_TRUE(text.startsWith("\r\n"));
                // Equal counts mean that no line feed stands without its carriage return, so the
                // stored line ends come out unconverted.
                EXPECT_EQ(text.count('\n'), text.count("\r\n"));
            }
        }
        sawPrivate |= r["private"].toBool();
        sawReadOnly |= (r["flags"].toInt() & 0x10) != 0;
    }
    EXPECT_TRUE(sawPicture && sawPrivate && sawReadOnly && sawBody);
    const QJsonObject first = records[0].toObject();
    EXPECT_EQ(first["title"].toString(), "Welcome to Brenmoor");
    EXPECT_EQ(first["depth"].toInt(), 0);
    EXPECT_EQ(first["flags"].toInt(), 0xC0); // expanded and visible

    const CliResult text = RunCli({"records", file});
    ASSERT_EQ(text.status, 0);
    // One line for each record, so the line breaks inside a body must not reach the text listing.
    EXPECT_EQ(text.out.count('\n'), records.size());
    EXPECT_TRUE(text.out.contains("Welcome to Brenmoor"));
}

// The category and private bit as the notes were written, not as read back from the
// attribute byte: a wrong mask or shift in the command shows here.
TEST_F(Cli, RecordsShowEachNotesCategoryAndPrivateBit)
{
    struct Case {
        int category;
        int isPrivate;
    };
    // 15 fills all four category bits and is tried with and without the private bit: a mask one
    // bit too narrow would lose part of it, and one too wide would let the private bit in, giving
    // 31 for the last case.
    const Case cases[] = {{0, 0}, {5, 1}, {15, 0}, {9, 1}, {1, 0}, {15, 1}};
    std::vector<SampleNote> notes;
    for (const Case& c : cases) {
        SampleNote note;
        note.note.inUse = 1;
        note.note.title = "Note " + QByteArray::number(c.category);
        note.note.category = c.category;
        note.note.isPrivate = c.isPrivate;
        notes.push_back(note);
    }
    const QString file = write("bits.pdb", BuildDatabase(notes));
    const CliResult result = RunCli({"records", file, "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray records = result.json().array();
    ASSERT_EQ(records.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject r = records[i].toObject();
        EXPECT_EQ(r["category"].toInt(), cases[i].category) << i;
        EXPECT_EQ(r["private"].toBool(), cases[i].isPrivate == 1) << i;
    }
}

TEST_F(Cli, Windows1252TextComesOutAsUnicode)
{
    SampleNote note;
    note.note.inUse = 1;
    // Chosen where Windows-1252 and Latin-1 differ: 0x80 is the euro sign, 0x93 and 0x94 are curly
    // quotes. 0x81 has no character in Windows-1252 and comes out as U+0081, so it is not dropped
    // or replaced.
    note.note.title = "Caf\xe9 \x80 \x93q\x94 \x81 \xff";
    note.note.setText("\r\nna\xefve\r\n\x9c");
    const QString file = write("latin.pdb", BuildDatabase({note}));
    const CliResult result = RunCli({"records", file, "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonObject r = result.json().array()[0].toObject();
    EXPECT_EQ(r["title"].toString(), QStringLiteral(u"Café € “q” \u0081 ÿ"));
    EXPECT_EQ(r["text"].toString(), QStringLiteral(u"\r\nnaïve\r\nœ"));
    EXPECT_TRUE(QString::fromUtf8(RunCli({"records", file}).out).contains(QStringLiteral(u"Café €")));
}

TEST_F(Cli, RecordsJsonIsWrittenAsQtWritesIt)
{
    // Every byte that needs an escape, and text that becomes more than one UTF-8 byte.
    QByteArray awkward;
    // Zero is left out because it ends the title, and the line break characters because they part
    // the title from the body. The body below brings in its own line breaks.
    for (int c = 1; c < 0x20; ++c) {
        if (c != '\n' && c != '\r')
            awkward.append(char(c));
    }
    awkward.append("\"quoted\" back\\slash / \x7f \x80\x81\x9d\xa0\xff");
    std::vector<SampleNote> notes(3);
    notes[0].note.title = "Title " + awkward;
    notes[0].note.setText("\r\n" + awkward + "\r\nlast");
    notes[0].expanded = true;
    notes[1].note.title = "Child";
    notes[1].note.isPrivate = 1;
    notes[1].note.category = 2;
    notes[1].depth = 1;
    notes[2].note.title = "Picture";
    notes[2].note.isPicture = 1;
    notes[2].note.pictureWidth = 160;
    notes[2].note.pictureHeight = 125;
    notes[2].note.pictureData = QByteArray(40, '\x5a');
    for (SampleNote& note : notes)
        note.note.inUse = 1;
    const QString file = write("awkward.pdb", BuildDatabase(notes));

    const CliResult result = RunCli({"records", file, "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // Checked before the comparison below: output that did not parse would give an empty document
    // here.
    ASSERT_EQ(result.json().array().size(), 3);
    // The output is parsed and written again by Qt. Equal bytes mean that key order, indentation
    // and each escape match what QJsonDocument itself would print.
    EXPECT_EQ(result.out, result.json().toJson(QJsonDocument::Indented));

    const QString empty = path("empty.pdb");
    ASSERT_EQ(RunCli({"new", empty}).status, 0);
    // A database without records still prints an array, so a caller can parse the output without a
    // special case.
    EXPECT_EQ(RunCli({"records", empty, "--json"}).out,
              QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}

TEST_F(Cli, UsageErrorsExitWithTwo)
{
    const QString file = path("demo.pdb");
    // The file is a good one, so the info cases below that name it can fail only because of their
    // arguments.
    ASSERT_EQ(RunCli({"demo", file}).status, 0);
    // Covers a missing or unknown command, a missing file name, extra arguments, and numbers that
    // are absent, not numeric or out of range. 70000 is more than the 16-bit record count of a
    // Palm database can hold.
    const QStringList cases[] = {
        {},
        {"bogus"},
        {"info"},
        {"info", file, "extra"},
        {"info", file, "--no-such-option"},
        {"records"},
        {"new"},
        {"generate", path("g.pdb")},
        {"generate", path("g.pdb"), "--notes", "many"},
        {"generate", path("g.pdb"), "--notes", "70000"},
        {"generate", path("g.pdb"), "--notes", "5", "--seed", "-1"},
    };
    for (const QStringList& args : cases) {
        const CliResult result = RunCli(args);
        EXPECT_EQ(result.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("Usage: brenmoor-cli")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The arguments are checked before the output file is created, so a refused generate leaves
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(path("g.pdb")));

    const CliResult help = RunCli({"--help"});
    // Help that was asked for is a success and goes to standard output, while the usage text after
    // an error goes to standard error.
    EXPECT_EQ(help.status, 0);
    // The line break and indent before the name and the space after it pin it to the start of its
    // own line in the command list, so "new" inside other text does not count.
    for (const char* name : {"new", "info", "records", "demo", "generate"})
        EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + name + ' ')) << name;
    const CliResult commandHelp = RunCli({"info", "--help"});
    EXPECT_EQ(commandHelp.status, 0);
    EXPECT_TRUE(commandHelp.out.startsWith("Usage: brenmoor-cli info FILE [--json]\n"));
}

TEST_F(Cli, FilesThatAreNotPalmDatabasesExitWithOne)
{
    struct Case {
        QString file;
        QByteArray diagnostic;
    };
    QByteArray tooShort = EmptyDatabaseTemplate().left(80);
    // The record count is the two bytes at offset 76, high byte first, so this makes it 5. Five
    // 8-byte list entries after the 78-byte header would need 118 bytes, and the file has 80.
    tooShort[77] = 5; // five records claimed, none there
    const Case cases[] = {
        {path("missing.pdb"), ": can't open: "},
        {dir.path(), ": can't open: "},
        {write("tiny.pdb", "hello"), ": can't read header\n"},
        {write("short.pdb", tooShort), ": file too short\n"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"info", "records"}) {
            const CliResult result = RunCli({command, c.file});
            EXPECT_EQ(result.status, 1) << command << " " << c.file.toStdString();
            // The message starts with the path as it was given, so that with several files the
            // user can tell which one failed.
            EXPECT_TRUE(result.err.startsWith(c.file.toUtf8() + c.diagnostic)) << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
    }
}

TEST_F(Cli, PalmDatabasesThatAreNotNotesExitWithThree)
{
    QByteArray resource = EmptyDatabaseTemplate();
    // The attributes are the two bytes at offset 32. The template already has the backup bit,
    // 0x08, so only the resource bit, 0x01, is new. Type and creator stay those of a notes file,
    // which shows that this bit alone leads to the refusal.
    resource[33] = 0x09; // backup and resource attributes
    const QString files[] = {write("other.pdb", OtherDatabase()), write("resource.pdb", resource)};
    for (const QString& file : files) {
        for (const char* command : {"info", "records"}) {
            const CliResult result = RunCli({command, file, "--json"});
            EXPECT_EQ(result.status, 3) << command << " " << file.toStdString();
            EXPECT_TRUE(result.err.contains("not a notes database")) << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
    }
}

TEST_F(Cli, NewFilesNeverReplaceAnExistingFileUnasked)
{
    const QString file = write("keep.pdb", "precious");
    for (const char* command : {"new", "demo"}) {
        const CliResult refused = RunCli({command, file});
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_TRUE(refused.err.contains("file exists")) << refused.err.toStdString();
        // The old content has to survive, so the check for an existing file must come before the
        // file is opened for writing, which would empty it.
        EXPECT_EQ(read(file), "precious");
    }
    EXPECT_EQ(RunCli({"generate", file, "--notes", "3"}).status, 1);
    EXPECT_EQ(read(file), "precious");

    // With --force the old file is replaced as a whole. The result equals the fresh database, with
    // nothing of the earlier content left.
    EXPECT_EQ(RunCli({"new", file, "--force"}).status, 0);
    EXPECT_EQ(read(file), EmptyDatabaseTemplate());
    EXPECT_EQ(RunCli({"demo", file, "--force"}).status, 0);
    EXPECT_EQ(read(file), DemoDatabase());

    // A folder that does not exist cannot take the file.
    const CliResult unwritable = RunCli({"new", path("no/such/folder/x.pdb")});
    // The command does not create the folders that are missing on the way to the file.
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.contains("can't write")) << unwritable.err.toStdString();
}

TEST_F(Cli, GenerateIsDeterministic)
{
    const QString a = path("a.pdb"), b = path("b.pdb"), c = path("c.pdb");
    ASSERT_EQ(RunCli({"generate", a, "--notes", "300", "--seed", "9"}).status, 0);
    ASSERT_EQ(RunCli({"generate", b, "--notes", "300", "--seed", "9"}).status, 0);
    ASSERT_EQ(RunCli({"generate", c, "--notes", "300"}).status, 0);
    EXPECT_EQ(read(a), read(b));
    // Comparing with GenerateDatabase() ties the command's arguments to the library call. Two
    // equal files alone would also result if the seed were ignored.
    EXPECT_EQ(read(a), GenerateDatabase(300, 9));
    // Without --seed the seed is 1, so a run with no seed can be repeated too.
    EXPECT_EQ(read(c), GenerateDatabase(300, 1));
    EXPECT_EQ(RunCli({"info", a, "--json"}).json()["entryCount"].toInt(), 300);
}
