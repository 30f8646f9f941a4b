/*
 * Builds small bitmap files in memory, feeds them to the reader and the importer, and compares the
 * status, the rows and the converted picture. The reader's tests change one header field or cut
 * the file at a chosen byte, and go through a file, a buffer or a stream that cannot seek. The
 * conversion tests share a fixture that writes a bitmap, loads it, converts it and unpacks the
 * result, so that single pixels can be compared with the function that drew them. The order is
 * load, convert, then fetch the picture; a failure at either of the first two steps leaves no
 * picture to fetch.
 */
#include "pictures/bitmap_importer.h"
#include "pictures/bmp_reader.h"
#include "pictures/import_status.h"
#include "pictures/picture_codec.h"

#include "bmp_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <cstring>

namespace brenmoor {
namespace {

using test::BmpSpec;
using test::BuildBmp;

// Besides returning the status, this checks on every call that the return value, the status and
// hasRows() agree. A caller that passes its own reader can look at it afterwards, or load into it
// again to see what is left from the time before.
int StatusOf(const QByteArray& file, BmpReader* keep = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    EXPECT_TRUE(test::writeFile(path, file));
    BmpReader local;
    BmpReader& reader = keep ? *keep : local;
    const int result = reader.Load(path);
    EXPECT_EQ(result == 1, reader.status() == kImportLoaded);
    EXPECT_EQ(reader.hasRows(), result == 1);
    return reader.status();
}

// Starts from the default 16 by 2 bitmap, so a case names only the fields in which it differs from
// a file that loads.
BmpSpec With(std::function<void(BmpSpec&)> change)
{
    BmpSpec form;
    change(form);
    return form;
}

TEST(BmpReader, ReportsEveryStatus)
{
    struct Case {
        const char* name;
        QByteArray file;
        int status;
    };
    // The default file has 14 + 40 bytes of headers, 8 of palette and two rows of 4, 70 bytes in
    // all. Cutting at 30 therefore falls in the header, at 58 in the palette (bytes 54 to 61), and
    // at 62 + 4 after the first row.
    const std::vector<Case> cases = {
        {"40-byte header", BuildBmp({}), kImportLoaded},
        {"12-byte header", BuildBmp(With([](BmpSpec& s) { s.headerSize = 12; })), kImportLoaded},
        {"64-byte header", BuildBmp(With([](BmpSpec& s) { s.headerSize = 64; })), kImportLoaded},
        {"colours used 0 means 2", BuildBmp(With([](BmpSpec& s) { s.coloursUsed = 0; })), kImportLoaded},
        {"cut in the pixel rows", BuildBmp(With([](BmpSpec& s) { s.cutTo = 62 + 4; })), kImportEndOfFile},
        {"cut in the header", BuildBmp(With([](BmpSpec& s) { s.cutTo = 30; })), kImportEndOfFile},
        {"cut in the palette", BuildBmp(With([](BmpSpec& s) { s.cutTo = 58; })), kImportEndOfFile},
        {"empty file", QByteArray(), kImportNotABitmap},
        {"text file", QByteArray("just some text\n"), kImportNotABitmap},
        {"Windows icon", QByteArray::fromHex("000001000100101000000100200068040000"), kImportNotABitmap},
        {"OS/2 icon", BuildBmp(With([](BmpSpec& s) { s.type = "IC"; })), kImportNoBitmapImage},
        {"bitmap array", BuildBmp(With([](BmpSpec& s) { s.type = "BA"; })), kImportNoBitmapImage},
        {"colour icon", BuildBmp(With([](BmpSpec& s) { s.type = "CI"; })), kImportNoBitmapImage},
        {"colour pointer", BuildBmp(With([](BmpSpec& s) { s.type = "CP"; })), kImportNoBitmapImage},
        {"pointer", BuildBmp(With([](BmpSpec& s) { s.type = "PT"; })), kImportNoBitmapImage},
        {"header size 11", BuildBmp(With([](BmpSpec& s) { s.headerSize = 11; })), kImportNotABitmap},
        {"108-byte header", BuildBmp(With([](BmpSpec& s) { s.headerSize = 108; })), kImportLoaded},
        {"124-byte header", BuildBmp(With([](BmpSpec& s) { s.headerSize = 124; })), kImportLoaded},
        {"header size 100", BuildBmp(With([](BmpSpec& s) { s.headerSize = 100; })), kImportNotABitmap},
        {"header size 13", BuildBmp(With([](BmpSpec& s) { s.headerSize = 13; })), kImportUnknownHeader},
        {"header size 56", BuildBmp(With([](BmpSpec& s) { s.headerSize = 56; })), kImportUnknownHeader},
        {"24 bits per pixel", BuildBmp(With([](BmpSpec& s) {
             // The builder still writes one-bit rows here. That does not matter, since the
             // expected status comes from the header field and not from the length of the rows.
             s.bitsPerPixel = 24;
             s.paletteEntries = 0;
         })),
         kImportNotMonochrome},
        {"two planes", BuildBmp(With([](BmpSpec& s) { s.planes = 2; })), kImportNotMonochrome},
        {"compressed", BuildBmp(With([](BmpSpec& s) { s.compression = 1; })), kImportCompressed},
        {"three colours", BuildBmp(With([](BmpSpec& s) {
             // Field and written palette are raised together, so the file is consistent and the
             // number of colours is the only reason to refuse it.
             s.coloursUsed = 3;
             s.paletteEntries = 3;
         })),
         kImportTooManyColours},
        {"one colour", BuildBmp(With([](BmpSpec& s) { s.coloursUsed = 1; })), kImportTooManyColours},
        // A huge palette is refused before anything of it is read.
        {"12-byte header, offset far out", BuildBmp(With([](BmpSpec& s) {
             // The 12-byte header has no field for the number of colours, so the room between
             // header and pixel data has to tell it. Two entries of 3 bytes put the data at 14 +
             // 12 + 6 = 32.
             s.headerSize = 12;
             s.dataOffset = 0xFFFFFF00u;
         })),
         kImportTooManyColours},
        {"12-byte header, offset below the palette", BuildBmp(With([](BmpSpec& s) {
             s.headerSize = 12;
             // The palette would start at byte 26, so an offset of 20 leaves less than no room;
             // unsigned arithmetic would wrap that to a huge count.
             s.dataOffset = 20;
         })),
         kImportTooManyColours},
        {"colours used 2^32-1", BuildBmp(With([](BmpSpec& s) { s.coloursUsed = 0xFFFFFFFFu; })),
         kImportTooManyColours},
        {"zero width", BuildBmp(With([](BmpSpec& s) { s.width = 0; })), kImportNotABitmap},
        {"negative width", BuildBmp(With([](BmpSpec& s) { s.width = -16; })), kImportNotABitmap},
        {"zero height", BuildBmp(With([](BmpSpec& s) { s.height = 0; })), kImportNotABitmap},
        {"top-down", BuildBmp(With([](BmpSpec& s) { s.height = -2; })), kImportLoaded},
        // Claims far more rows than the file holds: refused without allocating them.
        {"huge declared size",
         [] {
             // Width and height are patched at bytes 18 and 22, behind the 14-byte file header and
             // the 4-byte header size. Going through BmpSpec would make the builder create all
             // those rows. The height is negative but can still be negated in 32 bits.
             QByteArray file = BuildBmp({});
             qToLittleEndian<qint32>(0x7FFFFFFF, file.data() + 18);
             qToLittleEndian<qint32>(-0x7FFFFFFF, file.data() + 22);
             return file;
         }(),
         kImportEndOfFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusOf(c.file), c.status) << c.name;
}

TEST(BmpReader, MissingFileAndSequentialDevices)
{
    // One reader serves the whole test, so the good load further down also shows that earlier
    // failures do not stick.
    BmpReader reader;
    EXPECT_EQ(reader.Load(QStringLiteral("/nonexistent/folder/x.bmp")), 0);
    EXPECT_EQ(reader.status(), kImportFileNotFound);
    EXPECT_EQ(reader.Load(QString()), 0);
    EXPECT_EQ(reader.status(), kImportFileNotFound);

    // A row of 16 pixels is padded to 4 bytes, ((16 + 31) / 32) * 4, and rows() keeps that
    // padding: two rows make 8 bytes, not 4.
    QByteArray bytes = BuildBmp({});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(reader.Load(buffer), 1);
    EXPECT_EQ(reader.width(), 16);
    EXPECT_EQ(reader.height(), 2);
    EXPECT_EQ(reader.rowBytes(), 4);
    EXPECT_EQ(reader.rows().size(), 8);
    EXPECT_EQ(reader.paletteCount(), 2);
    EXPECT_EQ(reader.palette()[1], 0xFFFFFFu);
}

// A pipe-like device: hands out its bytes, then fails (or ends) instead of giving more.
class SequentialSource : public QIODevice {
public:
    SequentialSource(QByteArray bytes, bool failAtEnd) : bytes_(std::move(bytes)), failAtEnd_(failAtEnd)
    {
        open(QIODevice::ReadOnly);
    }
    // A sequential device cannot seek or tell its full length beforehand, so a reader has to find
    // out by reading that bytes are missing.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 left = bytes_.size() - offset_;
        // Once the bytes are used up, -1 stands for a failed read and 0 for a plain end; the tests
        // expect a different status for each.
        if (left <= 0)
            return failAtEnd_ ? -1 : 0;
        const qint64 count = std::min(left, maxSize);
        std::memcpy(data, bytes_.constData() + offset_, size_t(count));
        offset_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool failAtEnd_;
    qint64 offset_ = 0;
};

TEST(BmpReader, ReadErrorsAndImpossibleSizesFromAStream)
{
    QByteArray file = BuildBmp({});
    // The missing two bytes are only padding of the last row, whose 16 pixels fill its first two
    // bytes. The load must fail even so, because rows are read at their full stored length.
    file.chop(2);
    {
        SequentialSource source(file, true);
        BmpReader reader;
        EXPECT_EQ(reader.Load(source), 0);
        EXPECT_EQ(reader.status(), kImportReadError);
    }
    {
        SequentialSource source(file, false);
        BmpReader reader;
        EXPECT_EQ(reader.Load(source), 0);
        EXPECT_EQ(reader.status(), kImportEndOfFile);
    }
    {
        // 2^31 - 1 pixels wide and 10 rows: far more than any picture; refused unread.
        QByteArray huge = BuildBmp({});
        // Each row would take 268435456 bytes, and ten of them 2684354560, which is more than a
        // signed 32-bit size can hold. The seekable file with a huge size reports an early end
        // instead, as its length can be compared with the claim; a stream offers no such check.
        qToLittleEndian<qint32>(0x7FFFFFFF, huge.data() + 18);
        qToLittleEndian<qint32>(10, huge.data() + 22);
        SequentialSource source(huge, false);
        BmpReader reader;
        EXPECT_EQ(reader.Load(source), 0);
        EXPECT_EQ(reader.status(), kImportNoMemoryForRows);
    }
    {
        // The stream ends right after the last row, so a load that needed even one byte more would
        // fail here.
        SequentialSource source(BuildBmp({}), false);
        BmpReader reader;
        EXPECT_EQ(reader.Load(source), 1);
    }
}

TEST(BmpReader, AFailedLoadDropsTheRowsOfTheLastOne)
{
    BmpReader reader;
    // Both calls get the same reader. The first must succeed, or the second would have no rows to
    // drop.
    EXPECT_EQ(StatusOf(BuildBmp({}), &reader), kImportLoaded);
    EXPECT_EQ(StatusOf(QByteArray("xx"), &reader), kImportNotABitmap);
    EXPECT_FALSE(reader.hasRows());
    EXPECT_TRUE(reader.rows().isEmpty());
}

TEST(ImportStatus, MessagesAreShownAsWarnings)
{
    // Codes 16 and 99 share one text, so an unlisted number still gives a message. 0 and 15 are
    // left out here because they show nothing, as the loop at the end checks.
    const std::vector<std::pair<int, const char*>> texts = {
        {1, "Unexpected end of file!"},
        {2, "File not found"},
        {3, "Invalid file"},
        {4, "File not a valid bitmap"},
        {5, "File does not contain a bitmap image"},
        {6, "Error opening file"},
        {7, "Error allocating memory for image data"},
        {8, "Bitmap is not a valid monochrome image"},
        {9, "Cannot open compressed bitmaps"},
        {10, "Unknown bitmap header detected"},
        {11, "Bitmap contains more than 2 colours"},
        {12, "No bitmap available to convert"},
        {13, "Invalid image size requested"},
        {14, "Error allocating image buffer"},
        {16, "Unknown error"},
        {99, "Unknown error"},
    };
    for (const auto& [code, text] : texts) {
        // A new recorder for each code makes the count of one message mean this code alone.
        test::ScriptedUi ui;
        ShowImportStatus(ui, code);
        ASSERT_EQ(ui.shown.size(), 1u) << code;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(text));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
        EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::Ok);
    }
    for (int silent : {0, 15}) {
        test::ScriptedUi ui;
        ShowImportStatus(ui, silent);
        EXPECT_TRUE(ui.shown.empty()) << silent;
    }
}

// --- Conversion ---

struct Converted {
    // A value of -1 shows that no step has filled in the result yet. When loading fails, only the
    // status is set, and info stays null.
    int status = -1;
    const PictureInfo* info = nullptr;
    QByteArray rows; // unpacked, record polarity
};

class Conversion : public ::testing::Test {
protected:
    // Writes the bitmap, loads it through the shared importer and converts it to the given size.
    // The rows are unpacked straight away into the result, so they can still be compared after the
    // importer has gone on to another picture.
    Converted convert(const BmpSpec& form, int width, int height,
                      const QString& name = QStringLiteral("a.bmp"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, BuildBmp(form)));
        Converted result;
        if (importer.Load(path) != 1) {
            result.status = importer.status();
            return result;
        }
        // The return value is not looked at; the status and the picture, which is null after a
        // failed conversion, tell the outcome.
        importer.Convert(width, height);
        result.status = importer.status();
        result.info = importer.GetPictureInfo();
        if (result.info)
            result.rows = UnpackPicture(result.info->data, result.info->width, result.info->height, false);
        return result;
    }
    static bool Black(const QByteArray& rows, int width, int x, int y)
    {
        // Rows are packed with the leftmost pixel in the highest bit, and a set bit is black. For
        // width 160, pixel (10, 1) is in byte 1 * 20 + 1 = 21 under mask 0x20. The width has to be
        // a multiple of 8.
        return quint8(rows[y * (width / 8) + x / 8]) & (0x80 >> (x % 8));
    }
    QTemporaryDir dir;
    BitmapImporter importer;
};

// Palette index 0 (the written 0 bits) becomes black; index 1 white.
const auto kChecker = [](int x, int y) { return ((x / 3) + (y / 5)) % 2 == 0; };

TEST_F(Conversion, FullWidthBitmapKeepsEveryColumn)
{
    BmpSpec form;
    form.width = 160;
    form.height = 125;
    // The cells are 3 by 5 pixels and do not line up with bytes, so a shift by a bit, a byte or a
    // row shows up. A 1 from this function is white, hence the negation in the comparison.
    form.pixel = kChecker;
    const Converted c = convert(form, 160, 125);
    ASSERT_EQ(c.status, kImportConverted);
    ASSERT_NE(c.info, nullptr);
    EXPECT_TRUE(c.info->present);
    EXPECT_EQ(c.info->name, QByteArray("a.bmp"));
    EXPECT_EQ(c.info->size, c.info->data.size());
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(Black(c.rows, 160, x, y), !kChecker(x, y)) << x << "," << y;
}

TEST_F(Conversion, NarrowBitmapIsWhiteBeyondItsEdge)
{
    // File rows are padded with 0 bits, the same value as black: 100 pixels take 16 bytes, which
    // leaves 28 such bits. Copying whole bytes would give a black strip, also inside the last byte
    // for widths 1, 100 and 159.
    for (int width : {100, 8, 1, 159}) {
        BmpSpec form;
        form.width = width;
        form.height = 10;
        form.pixel = [](int, int) { return false; }; // all index 0: black
        const Converted c = convert(form, 160, 125);
        ASSERT_EQ(c.status, kImportConverted) << width;
        for (int y = 0; y < 125; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(Black(c.rows, 160, x, y), x < width && y < 10) << width << ": " << x << "," << y;
    }
}

TEST_F(Conversion, LargeBitmapIsCutToItsTopLeftCorner)
{
    BmpSpec form;
    form.width = 200;
    form.height = 200;
    form.pixel = kChecker;
    // The file stores its bottom row first, so the wanted top 125 rows are the last ones in it,
    // stored rows 75 to 199. Taking the first 125 would give the lower part of the picture.
    const Converted c = convert(form, 160, 125);
    ASSERT_EQ(c.status, kImportConverted);
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(Black(c.rows, 160, x, y), !kChecker(x, y)) << x << "," << y;
}

TEST_F(Conversion, TopDownBitmapsComeOutTheRightWayUp)
{
    for (int headerSize : {40, 64}) {
        BmpSpec bottomUp;
        bottomUp.headerSize = quint32(headerSize);
        bottomUp.width = 40;
        bottomUp.height = 30;
        bottomUp.pixel = kChecker;
        BmpSpec topDown = bottomUp;
        // The builder writes the same picture in the opposite row order, so equal output means
        // that the sign of the height was obeyed. The importer must report the height as 30,
        // without the sign.
        topDown.height = -30;
        const Converted a = convert(bottomUp, 160, 125, QStringLiteral("up.bmp"));
        const QByteArray rows = a.rows;
        const Converted b = convert(topDown, 160, 125, QStringLiteral("down.bmp"));
        ASSERT_EQ(b.status, kImportConverted);
        EXPECT_EQ(importer.bitmapHeight(), 30);
        EXPECT_EQ(b.rows, rows) << headerSize;
    }
}

TEST_F(Conversion, SwappedPaletteGivesTheInvertedPicture)
{
    BmpSpec form;
    form.width = 160;
    form.height = 125;
    form.pixel = kChecker;
    const QByteArray normal = convert(form, 160, 125).rows;
    // The same image stored with white as entry 0: the bits are the other way round,
    // and since the palette is never consulted, the picture comes out inverted.
    form.blackFirst = false;
    EXPECT_EQ(convert(form, 160, 125).rows, normal) << "the palette's colours are not read";
    // Now the bits are inverted as well, which is how a program with white as entry 0 would store
    // the same picture.
    form.pixel = [](int x, int y) { return !kChecker(x, y); };
    const QByteArray swapped = convert(form, 160, 125).rows;
    ASSERT_EQ(normal.size(), swapped.size());
    // Whole bytes can be complemented because the bitmap fills all 160 by 125 pixels; a white
    // margin would be the same in both pictures.
    for (qsizetype i = 0; i < normal.size(); ++i)
        ASSERT_EQ(quint8(normal[i]), quint8(~swapped[i])) << i;
}

TEST_F(Conversion, RefusesSizesOutsideTheTablesAndConvertingNothing)
{
    // An importer that has loaded nothing must say so even when the requested size is allowed.
    BitmapImporter fresh;
    EXPECT_EQ(fresh.Convert(160, 125), 0);
    EXPECT_EQ(fresh.status(), kImportNothingToConvert);
    EXPECT_EQ(fresh.GetPictureInfo(), nullptr);

    BmpSpec form;
    EXPECT_EQ(convert(form, 160, 125).status, kImportConverted);
    // The bitmap stays loaded through all four refusals. 100 by 80 would fit within 160 by 125 and
    // is refused all the same, so a size has to be in the tables and not merely be small enough.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{161, 125}, {160, 126}, {0, 0}, {100, 80}}) {
        EXPECT_EQ(importer.Convert(w, h), 0);
        EXPECT_EQ(importer.status(), kImportInvalidSize);
        EXPECT_EQ(importer.GetPictureInfo(), nullptr) << "a failed conversion leaves no picture";
    }
    // After a failed load there is nothing to convert.
    EXPECT_EQ(importer.Load(dir.filePath(QStringLiteral("missing.bmp"))), 0);
    // The allowed size leaves the failed load as the only reason to refuse, so the bitmap loaded
    // before it must be gone.
    EXPECT_EQ(importer.Convert(160, 125), 0);
    EXPECT_EQ(importer.status(), kImportNothingToConvert);
}

TEST_F(Conversion, EveryAllowedSizeAndTheDefaultName)
{
    BmpSpec form;
    form.width = 333;
    form.height = 222;
    form.pixel = kChecker;
    for (int w : PictureWidths)
        for (int h : PictureHeights) {
            const Converted c = convert(form, w, h);
            ASSERT_EQ(c.status, kImportConverted) << w << "x" << h;
            // The rows were unpacked with the size stored in the picture, so this also checks that
            // the stored size is the requested one: 160 by 125 gives 20 * 125 = 2500 bytes.
            EXPECT_EQ(c.rows.size(), w / 8 * h);
        }
    QByteArray bytes = BuildBmp(form);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BitmapImporter unnamed;
    // A buffer has no file name to take, so an empty name is replaced by the default one.
    ASSERT_EQ(unnamed.Load(buffer, QString()), 1);
    ASSERT_EQ(unnamed.Convert(160, 125), 1);
    EXPECT_EQ(unnamed.GetPictureInfo()->name, QByteArray("Imported Image"));
    // Backslashes and slashes both end a folder part on every platform, and a name without either
    // comes back whole.
    EXPECT_EQ(FileNamePart(QStringLiteral("C:\\pics\\map.bmp")), QStringLiteral("map.bmp"));
    EXPECT_EQ(FileNamePart(QStringLiteral("/home/u/my pics/map.bmp")), QStringLiteral("map.bmp"));
    EXPECT_EQ(FileNamePart(QStringLiteral("map.bmp")), QStringLiteral("map.bmp"));
}

} // namespace
} // namespace brenmoor
