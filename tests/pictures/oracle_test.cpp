// Bitmaps made by independent tools (ImageMagick, netpbm, Pillow) are imported, and
// the files this program writes are read back by the same tools, pixel for pixel.
// Each case skips when its tool is not installed.

#include "pictures/bitmap_importer.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <optional>

namespace brenmoor {
namespace {

// Black where true; asymmetric, so that a flip or a shift shows.
bool PatternBlack(int x, int y)
{
    // The top row and left column are solid, which shows a lost edge. The remainder term gives a
    // slanted texture: (3, 1) gives 24 % 11 = 2 and is black, (1, 1) gives 10 and is white. The
    // solid block in columns 51 to 59 from row 41 down breaks the repetition.
    return x == 0 || y == 0 || (x * 7 + y * 3) % 11 < 4 || (x > 50 && y > 40 && x < 60);
}

// The common form in which the source pattern and the tools' output are compared, with true for
// black.
struct Bilevel {
    int width = 0;
    int height = 0;
    std::vector<bool> black; // row by row from the top
    // There is no range check, so callers must keep x and y inside the image.
    bool at(int x, int y) const { return black[size_t(y * width + x)]; }
};

QByteArray ToPbm(const Bilevel& image)
{
    QByteArray out =
        QByteArray("P4\n") + QByteArray::number(image.width) + ' ' + QByteArray::number(image.height) + '\n';
    // Rows are padded to whole bytes: 123 pixels take 16 bytes, with five bits left at zero. A set
    // bit is black in PBM, as it is in Bilevel, so nothing is inverted.
    const int rowBytes = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y))
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// Reads P1 (plain) and P4 (raw) bitmaps; nullopt for anything else.
std::optional<Bilevel> FromPbm(const QByteArray& data)
{
    // Both lambdas below move this one position, so the order of the calls decides what is read.
    qsizetype pos = 0;
    auto skipSpace = [&] {
        while (pos < data.size()) {
            // A comment runs up to the line end. The newline itself is left for the next pass,
            // which skips it as white space.
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n')
                    ++pos;
            } else if (QChar::isSpace(uchar(data[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto number = [&]() -> int {
        skipSpace();
        // Without a digit the result is 0, which the size check below turns into nullopt.
        int value = 0;
        while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9')
            value = value * 10 + (data[pos++] - '0');
        return value;
    };
    // The length is tested first, so the two magic bytes can be indexed.
    if (data.size() < 2 || data[0] != 'P' || (data[1] != '1' && data[1] != '4'))
        return std::nullopt;
    const bool raw = data[1] == '4';
    pos = 2;
    Bilevel image;
    image.width = number();
    image.height = number();
    if (image.width <= 0 || image.height <= 0)
        return std::nullopt;
    image.black.resize(size_t(image.width) * size_t(image.height));
    if (raw) {
        // Just one byte may be skipped here. The first pixel byte can itself have the value of a
        // space or newline, and skipSpace would swallow it and shift the image.
        ++pos; // the single whitespace after the height
        const int rowBytes = (image.width + 7) / 8;
        // The whole pixel block must be present before the loops index into it. Extra bytes after
        // it are accepted.
        if (data.size() - pos < qsizetype(rowBytes) * image.height)
            return std::nullopt;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.black[size_t(y * image.width + x)] =
                    quint8(data[pos + y * rowBytes + x / 8]) & (0x80 >> (x % 8));
    } else {
        // In the plain form each pixel is one character and the white space between them is
        // optional, so digits are taken singly and not as numbers.
        for (size_t i = 0; i < image.black.size(); ++i) {
            skipSpace();
            if (pos >= data.size())
                return std::nullopt;
            image.black[i] = data[pos++] == '1';
        }
    }
    return image;
}

Bilevel MakePattern(int width, int height)
{
    Bilevel image;
    image.width = width;
    image.height = height;
    image.black.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.black[size_t(y * width + x)] = PatternBlack(x, y);
    return image;
}

// The result is empty when the tool is in neither place, and the tests take that as the sign to
// skip.
QString FindTool(const QString& name)
{
    // The system's own copy first: PATH may hold wrappers of other interpreters.
    const QString system = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(name) : system;
}

// Runs a tool; its standard output, or nullopt when it fails.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& args,
                                  const QByteArray& input = {})
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    if (!input.isEmpty())
        process.write(input);
    // Closing the input gives a tool that reads from it an end of file instead of leaving it
    // waiting.
    process.closeWriteChannel();
    // A timeout, a crash and a nonzero exit code all count as failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    // Standard error is a separate channel by default, so warnings do not get mixed into the image
    // bytes.
    return process.readAllStandardOutput();
}

QString PythonWithPillow()
{
    for (const QString& candidate : {FindTool(QStringLiteral("python3"))}) {
        // The interpreter alone is not enough, so the import is tried. It prints nothing, but
        // success still gives an optional that holds a value, and that is what is tested here.
        if (!candidate.isEmpty() && RunTool(candidate, {QStringLiteral("-c"), QStringLiteral("import PIL")}))
            return candidate;
    }
    return QString();
}

// One way of turning a PBM file into a BMP file; empty header size when not applicable.
struct Maker {
    const char* name;
    // Called when the test runs, not when the suite is registered, so listing the tests starts no
    // process.
    std::function<QString()> tool;
    // Gets both paths. A tool that writes to standard output ignores the second, and the test
    // saves the output there itself.
    std::function<QStringList(const QString& pbm, const QString& bmp)> args;
    // The size that the bitmap's own header must state, which shows that the tool wrote the
    // intended variant.
    int headerSize;
};

// GoogleTest finds this function by argument lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Maker& maker, std::ostream* os)
{
    *os << maker.name;
}

class ToolBitmaps : public ::testing::TestWithParam<Maker> {
protected:
    QTemporaryDir dir;
};

TEST_P(ToolBitmaps, ImportPixelForPixel)
{
    const Maker& maker = GetParam();
    const QString tool = maker.tool();
    if (tool.isEmpty())
        GTEST_SKIP() << maker.name << " is not installed";
    // The sizes cover a bitmap smaller than the picture with an uneven width, an exact fit, one
    // larger in both directions that is cut, and one with a single byte of pixels per row.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{123, 77}, {160, 125}, {250, 130}, {8, 3}}) {
        const Bilevel pattern = MakePattern(w, h);
        const QString pbm = dir.filePath(QStringLiteral("in.pbm"));
        const QString bmp = dir.filePath(QStringLiteral("made by tool.bmp"));
        // The path is used again for each size. An old file left here would pass the check for
        // existence below, and the output of a tool that writes to standard output would never be
        // saved.
        QFile::remove(bmp);
        ASSERT_TRUE(test::writeFile(pbm, ToPbm(pattern)));
        const auto output = RunTool(tool, maker.args(pbm, bmp));
        ASSERT_TRUE(output) << maker.name << " failed";
        if (!QFile::exists(bmp)) {
            ASSERT_TRUE(test::writeFile(bmp, *output));
        }
        const QByteArray file = test::readFile(bmp);
        // The 14-byte file header and the four-byte size field after it must be there before
        // offset 14 is read.
        ASSERT_GE(file.size(), 18);
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 14), quint32(maker.headerSize)) << maker.name;

        BitmapImporter importer;
        ASSERT_EQ(importer.Load(bmp), 1) << maker.name << ": status " << importer.status();
        ASSERT_EQ(importer.bitmapWidth(), w);
        ASSERT_EQ(importer.bitmapHeight(), h);
        // The picture size stays the same for all the bitmaps, so both the white margin and the
        // cut are exercised.
        const int pw = 160, ph = 125;
        ASSERT_EQ(importer.Convert(pw, ph), 1);
        const QByteArray rows = UnpackPicture(importer.GetPictureInfo()->data, pw, ph, false);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const bool black = quint8(rows[y * (pw / 8) + x / 8]) & (0x80 >> (x % 8));
                // Outside the bitmap the picture must be white. The two range tests come first
                // because at() does not check.
                const bool expected = x < w && y < h && pattern.at(x, y);
                ASSERT_EQ(black, expected) << maker.name << " " << w << "x" << h << " at " << x << "," << y;
            }
    }
}

QString ImageMagick()
{
    return FindTool(QStringLiteral("convert"));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolBitmaps,
    ::testing::Values(Maker{"ImageMagick BMP2", ImageMagick,
                            [](const QString& in, const QString& out) {
                                // The prefix before the output path selects the format variant,
                                // and the bilevel type asks for one bit per pixel.
                                return QStringList{in, QStringLiteral("-type"), QStringLiteral("bilevel"),
                                                   QStringLiteral("BMP2:") + out};
                            },
                            12},
                      Maker{"ImageMagick BMP3", ImageMagick,
                            [](const QString& in, const QString& out) {
                                return QStringList{in, QStringLiteral("-type"), QStringLiteral("bilevel"),
                                                   QStringLiteral("BMP3:") + out};
                            },
                            40},
                      // What ImageMagick (and most Linux paint programs) write by
                      // default: the 108-byte header of later Windows versions.
                      Maker{"ImageMagick BMP", ImageMagick,
                            [](const QString& in, const QString& out) {
                                return QStringList{in, QStringLiteral("-type"), QStringLiteral("bilevel"),
                                                   QStringLiteral("BMP:") + out};
                            },
                            108},
                      Maker{"netpbm Windows", [] { return FindTool(QStringLiteral("ppmtobmp")); },
                            [](const QString& in, const QString&) {
                                return QStringList{QStringLiteral("-windows"), in};
                            },
                            40},
                      Maker{"netpbm OS/2", [] { return FindTool(QStringLiteral("ppmtobmp")); },
                            [](const QString& in, const QString&) {
                                return QStringList{QStringLiteral("-os2"), in};
                            },
                            12},
                      Maker{"Pillow", PythonWithPillow,
                            [](const QString& in, const QString& out) {
                                // After -c the paths arrive as sys.argv[1] and sys.argv[2].
                                return QStringList{
                                    QStringLiteral("-c"),
                                    QStringLiteral(
                                        "import sys\nfrom PIL import Image\n"
                                        "Image.open(sys.argv[1]).convert('1').save(sys.argv[2], 'BMP')"),
                                    in, out};
                            },
                            40}),
    [](const ::testing::TestParamInfo<Maker>& info) {
        // Test names may hold only letters, digits and underscores, so "netpbm OS/2" becomes
        // "netpbm_OS_2". Names must stay distinct after this replacement.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(uchar(c)))
                c = '_';
        return name;
    });

// --- Our files read by the tools ---

struct Reader {
    // Also used unchanged as the test name, so it must not contain spaces or punctuation.
    const char* name;
    std::function<QString()> tool;
    std::function<QStringList(const QString& bmp)> args; // writes a PBM to standard output
};

void PrintTo(const Reader& reader, std::ostream* os)
{
    *os << reader.name;
}

class ToolReaders : public ::testing::TestWithParam<Reader> {};

// Goes the other way from the import test: a pattern is packed into a note, written as a bitmap,
// turned into a PBM by the tool and compared with the pattern.
TEST_P(ToolReaders, ReadOurBitmapsPixelForPixel)
{
    const Reader& reader = GetParam();
    const QString tool = reader.tool();
    if (tool.isEmpty())
        GTEST_SKIP() << reader.name << " is not installed";
    QTemporaryDir dir;
    // 100 wide: rows need padding; 800 x 500: the largest picture.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{160, 125}, {100, 37}, {800, 500}}) {
        // The 100-pixel row fills 13 bytes and is padded to 16 in the bitmap file.
        const Bilevel pattern = MakePattern(w, h);
        NoteRecord note;
        note.inUse = 1;
        note.isPicture = 1;
        note.pictureWidth = w;
        note.pictureHeight = h;
        // Set bits are black in the note's rows, and the bits past the width stay zero.
        QByteArray rows(qsizetype(PictureRowBytes(w)) * h, '\0');
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pattern.at(x, y))
                    rows[y * PictureRowBytes(w) + x / 8] =
                        char(quint8(rows[y * PictureRowBytes(w) + x / 8]) | (0x80 >> (x % 8)));
        note.pictureData = PackPicture(rows);
        const QString bmp = dir.filePath(QStringLiteral("ours %1.bmp").arg(w));
        ASSERT_EQ(WritePictureBmp(note, bmp), 1);

        const auto output = RunTool(tool, reader.args(bmp));
        ASSERT_TRUE(output) << reader.name << " could not read our file";
        // Either PBM form will do, so the tool is free to choose plain or raw output.
        const auto image = FromPbm(*output);
        ASSERT_TRUE(image) << reader.name << " gave no PBM";
        // The sizes are asserted before the pixels because at() relies on them for its index.
        ASSERT_EQ(image->width, w);
        ASSERT_EQ(image->height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(image->at(x, y), pattern.at(x, y)) << reader.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolReaders,
    ::testing::Values(Reader{"ImageMagick", ImageMagick,
                             [](const QString& bmp) {
                                 return QStringList{bmp, QStringLiteral("pbm:-")};
                             }},
                      Reader{"netpbm", [] { return FindTool(QStringLiteral("bmptopnm")); },
                             [](const QString& bmp) { return QStringList{bmp}; }},
                      Reader{"Pillow", PythonWithPillow,
                             [](const QString& bmp) {
                                 // Pillow's one-bit images use 1 for white and PBM uses 1 for
                                 // black, hence 255 - b. This flips the padding bits too, but
                                 // FromPbm does not read past the width. The doubled backslashes
                                 // leave the escape for Python to interpret inside its bytes
                                 // literal.
                                 return QStringList{
                                     QStringLiteral("-c"),
                                     QStringLiteral(
                                         "import sys\nfrom PIL import Image\n"
                                         "im = Image.open(sys.argv[1]).convert('1')\n"
                                         "sys.stdout.buffer.write(b'P4\\n%d %d\\n' % im.size)\n"
                                         "sys.stdout.buffer.write(bytes(255 - b for b in im.tobytes()))"),
                                     bmp};
                             }}),
    [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brenmoor
