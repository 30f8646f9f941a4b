// brenmoor-cli export-picture and import-picture, run as the real program.

#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"

#include "bmp_builder.h"
#include "support/cli_runner.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace brenmoor {
namespace {

// The status starts at -1, a value that none of these tests accept as a result.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// The run as text, which is what these tests search.
CliRun Cli(const QStringList& args)
{
    const test::CliResult result = test::RunCli(args);
    return {result.status, QString::fromUtf8(result.out), QString::fromUtf8(result.err)};
}

// Each test gets its own temporary directory and a freshly written database, so one test's imports
// cannot reach another.
class CliPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 160 pixels a row takes 160 / 8 = 20 bytes, and 125 rows make 2500. Every seventh byte
        // is then set to its own index, cut to eight bits (byte 259 becomes 3), so the picture is
        // not one plain colour.
        QByteArray rows(20 * 125, '\0');
        for (int i = 0; i < rows.size(); i += 7)
            rows[i] = char(i);
        picture = PackPicture(rows);
        auto form = [](int depth, int flags, const char* title) {
            test::NoteSpec note;
            note.depth = depth;
            note.flags = quint8(flags);
            note.title = title;
            return note;
        };
        test::NoteSpec map = form(1, kFlagPicture, "Map");
        map.pictureWidth = 160;
        map.pictureHeight = 125;
        map.pictureData = picture;
        database = dir.filePath(QStringLiteral("notes.pdb"));
        // The tree is Top with the children Map and Last, then B at the top level. Map is the
        // second entry, and the tests address it as noteId 2.
        original = test::BuildNotesDatabase(
            {form(0, kFlagExpanded, "Top"), map, form(1, 0, "Last"), form(0, 0, "B")});
        // A fatal failure here keeps the test body from running against a database that was not
        // written.
        ASSERT_TRUE(test::writeFile(database, original));
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Reads the saved file back through the program itself, so it sees what is on disk. Output
    // that is not JSON gives an empty array, which the callers' size checks then catch.
    QJsonArray tree()
    {
        const CliRun run = Cli({QStringLiteral("tree"), database, QStringLiteral("--json")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).array();
    }

    QTemporaryDir dir;
    QString database;
    // The database bytes as first written, kept for comparing after a refused import.
    QByteArray original;
    QByteArray picture;
};

TEST_F(CliPictures, ExportWritesThePictureNotesBitmap)
{
    // The space in the name shows that the path travels as a single argument.
    const QString out = file(QStringLiteral("map out.bmp"));
    const CliRun run = Cli({QStringLiteral("export-picture"), database, QStringLiteral("2"), out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    NoteRecord note;
    // The expected file is built in this process from the same packed data, so the comparison
    // covers each byte of the export, headers included.
    note.isPicture = 1;
    note.pictureWidth = 160;
    note.pictureHeight = 125;
    note.pictureData = picture;
    EXPECT_EQ(test::readFile(out), BuildPictureBmp(note));

    // An existing file is kept unless --force; other notes and noteIds are refused.
    EXPECT_EQ(Cli({QStringLiteral("export-picture"), database, QStringLiteral("2"), out}).status, 1);
    EXPECT_EQ(
        Cli({QStringLiteral("export-picture"), database, QStringLiteral("2"), out, QStringLiteral("--force")})
            .status,
        0);
    const CliRun text = Cli({QStringLiteral("export-picture"), database, QStringLiteral("1"), file("t.bmp")});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.err.contains(QStringLiteral("not a picture note"))) << text.err.toStdString();
    // 9 is a proper number with no note behind it, which gives status 1. The "x" below cannot be
    // read as a noteId at all and gives status 2.
    const CliRun missing =
        Cli({QStringLiteral("export-picture"), database, QStringLiteral("9"), file("m.bmp")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no note with noteId 9"))) << missing.err.toStdString();
    EXPECT_EQ(Cli({QStringLiteral("export-picture"), database, QStringLiteral("x"), file("m.bmp")}).status,
              2);
    // A refused export must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(file("t.bmp")));
    EXPECT_FALSE(QFile::exists(file("m.bmp")));
}

TEST_F(CliPictures, ImportAddsTheNoteAfterTheGivenOneAndSaves)
{
    test::BmpSpec form;
    form.width = 300;
    form.height = 200;
    // True comes out as white, so in the top row the pixels 0, 3, 6 and so on are black.
    form.pixel = [](int x, int y) { return (x + y) % 3 != 0; };
    const QString bmp = file(QStringLiteral("scan 1.bmp"));
    ASSERT_TRUE(test::writeFile(bmp, test::BuildBmp(form)));

    // The picture is larger than the 300 x 200 bitmap, so a margin is left at the right and at the
    // bottom.
    CliRun run = Cli({QStringLiteral("import-picture"), database, bmp, QStringLiteral("320x250"),
                      QStringLiteral("--after"), QStringLiteral("2")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("added picture note 3 (320 x 250)")))
        << run.out.toStdString();
    QJsonArray notes = tree();
    ASSERT_EQ(notes.size(), 2);
    // The new note becomes a sibling of Map, so the order is Map, the import, Last.
    const QJsonArray children = notes[0].toObject()[QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 3);
    const QJsonObject added = children[1].toObject();
    EXPECT_EQ(added[QStringLiteral("title")].toString(), QStringLiteral("scan 1.bmp"));
    EXPECT_EQ(added[QStringLiteral("noteId")].toInt(), 3);
    EXPECT_TRUE(added[QStringLiteral("picture")].toBool());
    EXPECT_EQ(added[QStringLiteral("width")].toInt(), 320);
    EXPECT_EQ(added[QStringLiteral("height")].toInt(), 250);

    // Exported again, the picture holds the bitmap at its top left.
    const QString out = file(QStringLiteral("again.bmp"));
    ASSERT_EQ(Cli({QStringLiteral("export-picture"), database, QStringLiteral("3"), out}).status, 0);
    const QByteArray written = test::readFile(out);
    // The headers take 14 + 40 bytes and the two palette entries 8, which makes 62. A row of 320
    // pixels is 40 bytes, already a multiple of four, so no padding is added.
    ASSERT_EQ(written.size(), 62 + 40 * 250);
    const int topRow = 62 + 40 * 249; // the file's last row is the picture's top
    for (int x = 0; x < 320; ++x) {
        // The leftmost pixel is the highest bit: x = 10 is in byte 1 under the mask 0x20.
        const bool white = quint8(written[topRow + x / 8]) & (0x80 >> (x % 8));
        // Columns 300 to 319 lie outside the bitmap and must be white.
        ASSERT_EQ(white, x >= 300 || x % 3 != 0) << x;
    }

    // Without --after: first at the top level.
    run = Cli({QStringLiteral("import-picture"), database, bmp, QStringLiteral("160x125")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    notes = tree();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("scan 1.bmp"));
    EXPECT_EQ(notes[0].toObject()[QStringLiteral("width")].toInt(), 160);
}

TEST_F(CliPictures, BadInputIsReportedAndLeavesTheFileUntouched)
{
    const QString text = file(QStringLiteral("text.bmp"));
    ASSERT_TRUE(test::writeFile(text, "not a bitmap"));
    test::BmpSpec colour;
    // With 24 bits per pixel and no palette this is a proper bitmap but not a monochrome one, so
    // it gets a different message from the text file.
    colour.bitsPerPixel = 24;
    colour.paletteEntries = 0;
    const QString colourPath = file(QStringLiteral("colour.bmp"));
    ASSERT_TRUE(test::writeFile(colourPath, test::BuildBmp(colour)));
    const QString good = file(QStringLiteral("good.bmp"));
    ASSERT_TRUE(test::writeFile(good, test::BuildBmp({})));

    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    // Status 1 is for well-formed arguments that cannot be carried out, status 2 for arguments
    // that are refused as such. Thus 100x80 gives 1 but "big" gives 2, and --after 42 gives 1 but
    // --after 0 gives 2.
    const std::vector<Case> cases = {
        {{text, "160x125"}, 1, "File not a valid bitmap"},
        {{colourPath, "160x125"}, 1, "Bitmap is not a valid monochrome image"},
        {{good, "100x80"}, 1, "Invalid image size requested"},
        {{file("missing.bmp"), "160x125"}, 1, "File not found"},
        {{good, "160x125", "--after", "42"}, 1, "no note with noteId 42"},
        {{good, "big"}, 2, "WIDTHxHEIGHT"},
        {{good, "160x125", "--after", "0"}, 2, "--after"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(QStringList{QStringLiteral("import-picture"), database} + c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // The file is compared after each case, so a change is reported with the arguments that
        // caused it.
        EXPECT_EQ(test::readFile(database), original) << c.args.join(' ').toStdString();
    }
}

} // namespace
} // namespace brenmoor
