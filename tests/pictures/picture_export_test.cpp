/*
 * Checks the bytes of the one-bit BMP built from a picture note, and the rule that proposes a name
 * for the next export. Notes are made in memory from rows of one bit per pixel, packed with
 * PackPicture, and the result is read by offset or loaded back through BitmapImporter. Rows in a
 * note run top down with a set bit for black, while the file runs bottom up with a set bit for
 * white, so comparisons with raw file bytes have to undo both. The name tests create real files in
 * a temporary folder, because the answer depends on what already exists there.
 */
#include "pictures/bitmap_importer.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

namespace brenmoor {
namespace {

// The rows are unpacked, top row first, and must match the size given, as nothing here checks it:
// 160 by 125 needs 20 * 125 = 2500 bytes.
NoteRecord PictureNote(int width, int height, const QByteArray& rows)
{
    NoteRecord note;
    note.inUse = 1;
    note.isPicture = 1;
    note.title = "Map";
    note.pictureWidth = width;
    note.pictureHeight = height;
    note.pictureData = PackPicture(rows);
    return note;
}

// The seed fixes the byte sequence, so a failing comparison repeats with the same picture. Spare
// bits at the end of a row are random as well.
QByteArray RandomRows(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray rows(qsizetype(PictureRowBytes(width)) * height, '\0');
    for (auto& b : rows)
        b = char(random.bounded(256));
    return rows;
}

// Going through a byte pointer matters because header fields such as the one at offset 2 are not
// aligned to four bytes. There is no bounds check, so the header test asserts the file size first.
quint32 Le32(const QByteArray& file, int offset)
{
    return qFromLittleEndian<quint32>(file.constData() + offset);
}

quint16 Le16(const QByteArray& file, int offset)
{
    return qFromLittleEndian<quint16>(file.constData() + offset);
}

TEST(PictureExport, HeaderOfA160By125Picture)
{
    // 160 pixels take 20 bytes, already a multiple of four, so no row is padded: 62 header bytes +
    // 20 * 125 = 2562.
    const QByteArray file = BuildPictureBmp(PictureNote(160, 125, QByteArray(2500, '\0')));
    ASSERT_EQ(file.size(), 2562);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(file, 2), 2562u);
    EXPECT_EQ(Le16(file, 6), 0);
    EXPECT_EQ(Le16(file, 8), 0);
    // The pixels start after the 14-byte file header, the 40-byte info header and two palette
    // entries of four bytes each.
    EXPECT_EQ(Le32(file, 10), 62u);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 18), 160u);
    EXPECT_EQ(Le32(file, 22), 125u);
    EXPECT_EQ(Le16(file, 26), 1);
    EXPECT_EQ(Le16(file, 28), 1);
    EXPECT_EQ(Le32(file, 30), 0u);
    EXPECT_EQ(Le32(file, 34), 2500u);
    EXPECT_EQ(Le32(file, 38), 0u);
    EXPECT_EQ(Le32(file, 42), 0u);
    EXPECT_EQ(Le32(file, 46), 2u);
    EXPECT_EQ(Le32(file, 50), 2u);
    // Entry 0 is black and entry 1 is white, which is why the exported bits are the inverse of the
    // note's.
    EXPECT_EQ(file.mid(54, 8), QByteArray::fromHex("00000000ffffff00"));
    // All white: every pixel byte is 0xFF in display polarity.
    EXPECT_EQ(file.mid(62), QByteArray(2500, char(0xFF)));
}

TEST(PictureExport, RowsAreBottomUpInDisplayPolarityWithPadding)
{
    // 100 pixels: 13 row bytes and 3 pad bytes. Top left pixel black.
    const int width = 100, height = 3;
    QByteArray rows = RandomRows(width, height, 7);
    rows[0] = char(quint8(rows[0]) | 0x80);
    const QByteArray file = BuildPictureBmp(PictureNote(width, height, rows));
    ASSERT_EQ(file.size(), 62 + 16 * 3);
    EXPECT_EQ(Le32(file, 34), 48u);
    for (int j = 0; j < height; ++j) {
        const QByteArray fileRow = file.mid(62 + 16 * j, 16);
        // File row j holds picture row height - 1 - j: for j = 0 that is row 2, starting at byte
        // 26 of the source.
        QByteArray expected = rows.mid((height - 1 - j) * 13, 13);
        for (auto& b : expected)
            b = char(~b);
        // The 13th byte has four bits beyond pixel 100. They are random in the source and are
        // expected inverted like the pixels, whereas the pad bytes stay zero.
        EXPECT_EQ(fileRow.left(13), expected) << j;
        EXPECT_EQ(fileRow.mid(13), QByteArray(3, '\0')) << j;
    }
    // The last row of the file is the top of the picture: black is bit 0.
    EXPECT_EQ(quint8(file[62 + 16 * 2]) & 0x80, 0);
}

TEST(PictureExport, WrittenFilesReadBackToTheSamePicture)
{
    QTemporaryDir dir;
    // Each of these widths fills whole bytes, so there are no spare bits and the rows can be
    // compared byte for byte after the round trip.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{160, 125}, {320, 250}, {800, 500}, {480, 375}}) {
        const QByteArray rows = RandomRows(w, h, quint32(w * h));
        const QString path = dir.filePath(QStringLiteral("out %1.bmp").arg(w));
        ASSERT_EQ(WritePictureBmp(PictureNote(w, h, rows), path), 1);
        BitmapImporter importer;
        ASSERT_EQ(importer.Load(path), 1);
        EXPECT_EQ(importer.bitmapWidth(), w);
        EXPECT_EQ(importer.bitmapHeight(), h);
        ASSERT_EQ(importer.Convert(w, h), 1);
        const PictureInfo* info = importer.GetPictureInfo();
        EXPECT_EQ(UnpackPicture(info->data, w, h, false), rows) << w << "x" << h;
        EXPECT_EQ(info->data, PackPicture(rows));
    }
}

TEST(PictureExport, RefusesWhatIsNoPictureAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.bmp"));
    ASSERT_TRUE(test::writeFile(path, "precious"));

    NoteRecord text;
    text.inUse = 1;
    text.title = "text";
    EXPECT_EQ(WritePictureBmp(text, path), 0);
    NoteRecord noSize = PictureNote(160, 125, QByteArray(2500, '\0'));
    noSize.pictureWidth = 0;
    EXPECT_EQ(WritePictureBmp(noSize, path), 0);
    EXPECT_EQ(test::readFile(path), QByteArray("precious"));

    EXPECT_EQ(WritePictureBmp(PictureNote(160, 125, QByteArray(2500, '\0')),
                              dir.filePath(QStringLiteral("no/such/folder/x.bmp"))),
              0);
    EXPECT_EQ(WritePictureBmp(PictureNote(160, 125, QByteArray(2500, '\0')), QString()), 0);

    // A picture whose packed bytes end early is still written whole (white beyond).
    NoteRecord shortData = PictureNote(160, 125, QByteArray(2500, char(0xFF)));
    // The file size follows from the note's width and height, not from how much packed data is
    // left.
    shortData.pictureData.truncate(3);
    ASSERT_EQ(WritePictureBmp(shortData, path), 1);
    EXPECT_EQ(test::readFile(path).size(), 2562);
}

TEST(ExportName, CountsOnPastExistingFiles)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("notes.pdb"));
    const QString base = QStringLiteral("Export001.bmp");
    auto touch = [&](const QString& name) { ASSERT_TRUE(test::writeFile(dir.filePath(name), "x")); };
    auto offered = [&] { return QFileInfo(NextFreeExportName(database, base)).fileName(); };

    EXPECT_EQ(NextFreeExportName(database, base), dir.filePath(base));
    touch(base);
    EXPECT_EQ(offered(), QStringLiteral("Export002.bmp"));
    for (int i = 2; i <= 9; ++i)
        touch(QStringLiteral("Export%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(offered(), QStringLiteral("Export010.bmp"));
    // The hundreds place is never written: after 099 comes 000, then 001 again ...
    for (int i = 10; i <= 99; ++i)
        touch(QStringLiteral("Export%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(offered(), QStringLiteral("Export000.bmp"));
    // ... so with all hundred names taken the search gives up on the last name tried.
    touch(QStringLiteral("Export000.bmp"));
    // The offered name exists here, so a caller cannot take the result as proof that the name is
    // free.
    EXPECT_EQ(offered(), QStringLiteral("Export099.bmp"));

    // The text export shares the rule.
    touch(QStringLiteral("Export001.txt"));
    touch(QStringLiteral("Export002.txt"));
    // Names are looked up with their extension, so the bmp files with the same numbers do not
    // count and 003 is the first free one.
    EXPECT_EQ(QFileInfo(NextFreeExportName(database, QStringLiteral("Export001.txt"))).fileName(),
              QStringLiteral("Export003.txt"));
}

TEST(ExportName, FolderOfTheDatabasePath)
{
    EXPECT_EQ(NextFreeExportName(QString(), QStringLiteral("Export001.bmp")),
              QStringLiteral("Export001.bmp"));
    EXPECT_EQ(NextFreeExportName(QStringLiteral("notes.pdb"), QStringLiteral("Export001.bmp")),
              QStringLiteral("Export001.bmp"));
    // The folder is cut from the path as text: the backslash form keeps its separators, and the
    // folder need not exist.
    EXPECT_EQ(NextFreeExportName(QStringLiteral("C:\\Palm\\notes.pdb"), QStringLiteral("Export001.bmp")),
              QStringLiteral("C:\\Palm\\Export001.bmp"));
    EXPECT_EQ(
        NextFreeExportName(QStringLiteral("/nowhere/at all/notes.pdb"), QStringLiteral("Export001.bmp")),
        QStringLiteral("/nowhere/at all/Export001.bmp"));
}

} // namespace
} // namespace brenmoor
