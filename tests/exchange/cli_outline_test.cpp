// brenmoor-cli export and import-opml on the demo database: Python's XML parser reads
// the OPML into the tree `tree --json` shows, an export imported again reproduces the
// outline, and refusals leave every file as it was.

#include "oracle_tools.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace brenmoor {
namespace {

using test::RunCli;

// Google Test builds a new fixture object for each test, so each one starts from its own temporary
// directory with a freshly written demo database, and nothing a test changes reaches the next.
class CliOutline : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a database
    // that was not written.
    void SetUp() override { ASSERT_EQ(RunCli({QStringLiteral("demo"), database}).status, 0); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Must stay declared before database: members are initialized in declaration order, and the
    // initializer of database already calls dir.filePath.
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("demo.pdb"));
};

// The notes of `tree --json` as titles, bodies (line feeds) and children; with
// pictures, their flag and size.
QJsonArray Notes(const QJsonArray& tree, bool withPictures)
{
    QJsonArray notes;
    for (const QJsonValue& value : tree) {
        const QJsonObject note = value.toObject();
        QString body = note.value("text").toString();
        // The text field of a note starts with the line break that parts it from the title. Only
        // that one is dropped, so a body that itself begins with an empty line keeps it:
        // "\r\n\r\nx" becomes "\r\nx" here and "\nx" below.
        if (body.startsWith(QLatin1String("\r\n")))
            body = body.mid(2);
        // The remaining line ends become single line feeds because that is how the Python side
        // hands back a body; the children go through the same steps by recursion.
        QJsonObject out{{"title", note.value("title")},
                        {"body", body.replace(QLatin1String("\r\n"), QLatin1String("\n"))},
                        {"children", Notes(note.value("children").toArray(), withPictures)}};
        // QJsonObject equality compares every key, so the two picture fields may be added only
        // when the other side has them too. The Python script prints title, body and children
        // alone.
        if (withPictures) {
            out.insert("picture", note.value("picture"));
            out.insert("width", note.value("width"));
        }
        notes.append(out);
    }
    return notes;
}

QJsonArray TreeOf(const QString& database, bool withPictures)
{
    // The status is checked with EXPECT because the ASSERT macros return without a value and would
    // not compile in a function that returns one.
    const test::CliResult tree = RunCli({QStringLiteral("tree"), database, QStringLiteral("--json")});
    EXPECT_EQ(tree.status, 0) << tree.err.toStdString();
    return Notes(tree.json().array(), withPictures);
}

TEST_F(CliOutline, PythonReadsTheOpmlAsTheTreeShowsIt)
{
    // PythonWith really runs the import statement, so an interpreter that lacks the module gives
    // an empty path too and the test is skipped instead of failing.
    const QString python = test::PythonWith("xml.etree.ElementTree");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // The three options together make the export cover the whole tree: leaving out --subnotes or
    // --private would drop notes that the tree command still lists, and the comparison below would
    // fail.
    const test::CliResult exported =
        RunCli({QStringLiteral("export"), database, path("notes.opml"), QStringLiteral("--all"),
                QStringLiteral("--subnotes"), QStringLiteral("--private")});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // findall takes direct children only, so the recursion rebuilds the nesting level by level. A
    // missing _note counts as an empty body. If the root tag or version is wrong, the Python
    // assert ends the script with an error status, RunTool returns nullopt and ASSERT_TRUE(read)
    // stops the test. json.dumps escapes non-ASCII characters, so the output does not depend on
    // the locale.
    const auto read = test::RunTool(
        python, {QStringLiteral("-c"),
                 QStringLiteral("import json, sys, xml.etree.ElementTree as ET\n"
                                "def notes(e):\n"
                                "    return [{'title': o.get('text'), 'body': o.get('_note', ''),\n"
                                "             'children': notes(o)} for o in e.findall('outline')]\n"
                                "root = ET.parse(sys.argv[1]).getroot()\n"
                                "assert root.tag == 'opml' and root.get('version') == '2.0'\n"
                                "print(json.dumps({'title': root.find('head/title').text,\n"
                                "                  'notes': notes(root.find('body'))}))"),
                 path("notes.opml")});
    ASSERT_TRUE(read);
    const QJsonObject opml = QJsonDocument::fromJson(*read).object();
    EXPECT_EQ(opml.value("title").toString(), QStringLiteral("CorvellDB"));
    EXPECT_EQ(opml.value("notes").toArray(), TreeOf(database, false));
    // Pictures go to numbered PNG files beside the OPML, named after it: notes.opml gives
    // notes-1.png.
    EXPECT_TRUE(QFileInfo::exists(path("notes-1.png")));
}

TEST_F(CliOutline, AnExportImportedIntoAnEmptyDatabaseReproducesTheOutline)
{
    ASSERT_EQ(RunCli({QStringLiteral("export"), database, path("notes.opml"), QStringLiteral("--all"),
                      QStringLiteral("--subnotes"), QStringLiteral("--private")})
                  .status,
              0);
    const QString copy = path("copy.pdb");
    ASSERT_EQ(RunCli({QStringLiteral("new"), copy}).status, 0);
    const test::CliResult imported = RunCli({QStringLiteral("import-opml"), copy, path("notes.opml")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The count belongs to the demo database with sub-notes and private notes included; adding a
    // note to the demo means changing this number.
    EXPECT_EQ(imported.out, "imported 16 notes\n");
    // Comparing with pictures matters here: the OPML carries only a url for each, so the flag and
    // width match only if the import found and decoded the PNG files beside it.
    EXPECT_EQ(TreeOf(copy, true), TreeOf(database, true));
}

TEST_F(CliOutline, AGeneratedDatabaseSurvivesTheRoundTripByteForByte)
{
    const QString generated = path("generated.pdb");
    ASSERT_EQ(
        RunCli({QStringLiteral("generate"), generated, QStringLiteral("--notes"), QStringLiteral("600")})
            .status,
        0);
    ASSERT_EQ(RunCli({QStringLiteral("export"), generated, path("generated.opml"), QStringLiteral("--all"),
                      QStringLiteral("--subnotes"), QStringLiteral("--private")})
                  .status,
              0);
    const QString copy = path("copy.pdb");
    ASSERT_EQ(RunCli({QStringLiteral("new"), copy}).status, 0);
    const test::CliResult imported = RunCli({QStringLiteral("import-opml"), copy, path("generated.opml")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // A status of 0 would still allow a message on standard error, so its absence is checked
    // separately.
    EXPECT_TRUE(imported.err.isEmpty()) << imported.err.toStdString();
    // Titles and texts with their own line ends, pictures and nesting.
    const auto exact = [](const QString& database) {
        const test::CliResult tree = RunCli({QStringLiteral("tree"), database, QStringLiteral("--json")});
        QJsonArray top = tree.json().array();
        // A lambda held in an auto variable cannot call itself by name, hence std::function; it is
        // captured by reference, which is fine as it is called only while exact runs.
        std::function<QJsonArray(const QJsonArray&)> strip = [&](const QJsonArray& notes) {
            QJsonArray out;
            for (const QJsonValue& value : notes) {
                const QJsonObject note = value.toObject();
                out.append(QJsonObject{{"title", note.value("title")},
                                       {"text", note.value("text")},
                                       {"picture", note.value("picture")},
                                       {"width", note.value("width")},
                                       {"height", note.value("height")},
                                       {"pictureSize", note.value("pictureSize")},
                                       {"children", strip(note.value("children").toArray())}});
            }
            return out;
        };
        return strip(top);
    };
    EXPECT_EQ(exact(copy), exact(generated));
}

TEST_F(CliOutline, RangesAndPrivateNotesFollowTheTextExport)
{
    // Exports one range and boils the file down to its titles: ";" follows a note without
    // sub-notes and "(" one that has them. Closing tags do not contain "<outline" and print
    // nothing, so an opened parenthesis is never closed in the expected strings.
    const auto titles = [&](const QStringList& options) {
        const QString out = path("range.opml");
        // Each call writes the same range.opml, so from the second one on --force is needed to
        // replace it.
        const test::CliResult result =
            RunCli(QStringList{QStringLiteral("export"), database, out, QStringLiteral("--force")} + options);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        QByteArray text;
        // This relies on the writer putting each outline on a line of its own with text as its
        // first attribute: splitting <outline text="Projects"/> at the quotes leaves Projects at
        // index 1, and the "/>" at the end adds ";".
        for (const QByteArray& line : test::readFile(out).split('\n'))
            if (line.contains("<outline"))
                text += line.split('"').value(1) + (line.endsWith("/>") ? ";" : "(");
        return text.toStdString();
    };
    // The category is matched without regard to case.
    EXPECT_EQ(titles({QStringLiteral("--category"), QStringLiteral("business")}), "Projects;Meetings;");
    // Without --private the door code note is left out, while its siblings keep their order; the
    // next call brings it back as the first sub-note.
    EXPECT_EQ(titles({QStringLiteral("--note"), QStringLiteral("13"), QStringLiteral("--subnotes")}),
              "Personal(Café crème brûlée;Sketch of the house;");
    EXPECT_EQ(titles({QStringLiteral("--note"), QStringLiteral("13"), QStringLiteral("--subnotes"),
                      QStringLiteral("--private")}),
              "Personal(Door code (private);Café crème brûlée;Sketch of the house;");
}

TEST_F(CliOutline, RefusalsExitOneAndLeaveEveryFileAsItWas)
{
    // Taken before the first refusal and compared as raw bytes after each attempt on the database,
    // so even a rewrite with equal content but another layout would be noticed.
    const QByteArray before = test::readFile(database);
    const QString hostile = path("hostile.opml");
    // One tiny entity is enough: the message names the document type, so the refusal rests on the
    // declaration and not on how far the entity would expand.
    ASSERT_TRUE(test::writeFile(hostile, R"(<!DOCTYPE opml [<!ENTITY a "aaaa">]><opml><body>
        <outline text="&a;"/></body></opml>)"));
    const test::CliResult refused = RunCli({QStringLiteral("import-opml"), database, hostile});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("document type")) << refused.err.toStdString();
    EXPECT_EQ(test::readFile(database), before);

    const QString out = path("out.md");
    ASSERT_TRUE(test::writeFile(out, "keep"));
    // The same command fails while the file exists and succeeds with --force just below, so the
    // existing file is the only reason for this refusal.
    EXPECT_EQ(RunCli({QStringLiteral("export"), database, out, QStringLiteral("--all")}).status, 1);
    EXPECT_EQ(test::readFile(out), "keep");
    EXPECT_EQ(
        RunCli({QStringLiteral("export"), database, out, QStringLiteral("--all"), QStringLiteral("--force")})
            .status,
        0);
    // No --format was given, so the Markdown comes from the .md suffix.
    EXPECT_TRUE(test::readFile(out).startsWith("CorvellDB\n\n# Welcome to Brenmoor\n"));
    // Not over the open database, by its name or through a link to it.
    ASSERT_TRUE(QFile::link(database, path("link.pdb")));
    // Even --force does not lift this refusal. The format is named outright so that the .pdb
    // suffix cannot be what stops the command. The link shows that the check looks at the file
    // behind a path and not at its spelling.
    for (const QString& self : {database, path("link.pdb")}) {
        const test::CliResult over =
            RunCli({QStringLiteral("export"), database, self, QStringLiteral("--all"),
                    QStringLiteral("--format"), QStringLiteral("md"), QStringLiteral("--force")});
        EXPECT_EQ(over.status, 1) << self.toStdString();
        EXPECT_TRUE(over.err.contains("is the open database")) << over.err.toStdString();
        EXPECT_EQ(test::readFile(database), before);
    }

    // Status 2 marks a command that is itself wrong: no range here, two ranges next, then a .txt
    // suffix with no format. Note 99 below is a proper command that finds no such note, so it
    // gives 1.
    EXPECT_EQ(RunCli({QStringLiteral("export"), database, path("x.opml")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("export"), database, path("x.opml"), QStringLiteral("--all"),
                      QStringLiteral("--category"), QStringLiteral("Business")})
                  .status,
              2);
    EXPECT_EQ(RunCli({QStringLiteral("export"), database, path("x.txt"), QStringLiteral("--all")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("export"), database, path("x.opml"), QStringLiteral("--note"),
                      QStringLiteral("99")})
                  .status,
              1);
    EXPECT_FALSE(QFileInfo::exists(path("x.opml")));
}

// brenmoor-cli under a limit of kib KiB for every file it writes, as on a full disk.
test::CliResult RunCliUnderLimit(int kib, const QStringList& args)
{
    QProcess process;
    // A process that writes past the limit gets SIGXFSZ, which would kill it. Ignoring the signal
    // first makes the write fail with an error instead, and both the ignored signal and the limit
    // carry over through exec. The program path arrives as $0 and the arguments as $@, so none of
    // them needs quoting in the script, and exec makes the exit status that of the program itself.
    process.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(kib),
                              QStringLiteral(BRENMOOR_CLI)} +
                      args);
    test::CliResult result;
    // After a timeout or a crash the result goes back unfilled. Otherwise status and err are set;
    // standard output is not collected.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.err = process.readAllStandardError();
    return result;
}

TEST_F(CliOutline, AFullDiskLeavesTheFilesAsTheyWere)
{
    const QString opml = path("big.opml");
    // The bodies alone hold 200 times 500, or 100,000 bytes, more than the 65,536 that 64 KiB
    // allow, so saving the import must fail. Reading this file is unaffected, since the limit
    // applies to writing.
    ASSERT_TRUE(test::writeFile(
        opml, "<opml><body>" +
                  QByteArray("<outline text=\"n\" _note=\"" + QByteArray(500, 'b') + "\"/>").repeated(200) +
                  "</body></opml>"));
    // This local copy of the bytes hides the fixture's path of the same name, hence this->database
    // wherever the path is meant.
    const QByteArray database = test::readFile(this->database);
    const test::CliResult import =
        RunCliUnderLimit(64, {QStringLiteral("import-opml"), this->database, opml});
    EXPECT_EQ(import.status, 1);
    // The system's text for EFBIG: the program lived through the failed write and reported it.
    EXPECT_TRUE(import.err.contains("File too large")) << import.err.toStdString();
    EXPECT_EQ(test::readFile(this->database), database);

    const QString page = path("page.html");
    ASSERT_TRUE(test::writeFile(page, "old page"));
    // With --force the old page may be replaced, but only by a complete one: the export outgrows 1
    // KiB, and the old 8 bytes have to survive the failed attempt.
    const test::CliResult exported =
        RunCliUnderLimit(1, {QStringLiteral("export"), this->database, page, QStringLiteral("--all"),
                             QStringLiteral("--subnotes"), QStringLiteral("--force")});
    EXPECT_EQ(exported.status, 1);
    EXPECT_TRUE(exported.err.contains("File too large")) << exported.err.toStdString();
    EXPECT_EQ(test::readFile(page), "old page");
}

} // namespace
} // namespace brenmoor
