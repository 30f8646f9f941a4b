// The records' way to the file: the bytes written are exactly those added, whatever
// the image holds; bytes the image holds in order go in one write straight from it.

#include "storage/record_output.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace brenmoor::test {
namespace {

// Keeps every byte and where each write began.
class RecordingDevice final : public QIODevice {
public:
    RecordingDevice() { open(QIODevice::WriteOnly); }
    QByteArray bytes;
    std::vector<const char*> writes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        writes.push_back(data);
        bytes.append(data, len);
        return len;
    }
};

// A piece added: a slice of the image, or a copy of some bytes.
struct Piece {
    qsizetype from = -1; // offset in the image, or -1 for a copy of text
    qsizetype size = 0;
    QByteArray text;
};

Piece Slice(qsizetype from, qsizetype size)
{
    return {from, size, {}};
}

Piece Copy(const QByteArray& text)
{
    return {-1, text.size(), text};
}

TEST(RecordOutput, WritesExactlyWhatIsAddedAndTakesRunsStraightFromTheImage)
{
    const QByteArray image("HEADflagsTITLE\nbody\0next\nrecord\0tail", 36);
    const struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int writes;            // write calls the device sees
        bool fromImage = true; // the first write starts in the image
    } cases[] = {
        {"slices in order are one run", {Slice(4, 5), Slice(9, 6), Slice(15, 5), Slice(20, 12)}, 1},
        {"copies of the image's next bytes join the run",
         {Slice(9, 6), Copy("body"), Copy(QByteArray(1, '\0'))},
         1},
        {"copies just before a slice become the run's start",
         {Copy("flags"), Copy("TITLE"), Slice(14, 6)},
         1},
        {"other bytes end the run and are written on their own",
         {Slice(4, 5), Copy("edited"), Slice(15, 5)},
         3},
        {"copies that the image does not hold before the slice are written first",
         {Copy("xyz"), Slice(14, 6)},
         2,
         false},
        {"a slice elsewhere in the image starts a new run", {Slice(20, 5), Slice(4, 5)}, 2},
        {"nothing but copies is one write", {Copy("a"), Copy("b"), Copy("c")}, 1, false},
        {"empty pieces change nothing", {Copy(""), Slice(4, 0), Slice(4, 5)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device;
        RecordOutput out(device, image);
        out.begin(RecordOutput::Part::Record);
        QByteArray expected;
        for (const Piece& piece : c.pieces) {
            const char* data = piece.from >= 0 ? image.constData() + piece.from : piece.text.constData();
            ASSERT_TRUE(out.add(data, piece.size));
            expected.append(data, piece.size);
        }
        ASSERT_TRUE(out.finish());
        EXPECT_EQ(device.bytes, expected);
        EXPECT_EQ(int(device.writes.size()), c.writes);
        if (!device.writes.empty()) {
            const bool inImage = device.writes.front() >= image.constData() &&
                                 device.writes.front() < image.constData() + image.size();
            EXPECT_EQ(inImage, c.fromImage);
        }
    }
}

TEST(RecordOutput, ARunNeverReachesPastTheImage)
{
    // The copy matches nothing past the image's end, even when the bytes there would.
    const QByteArray whole("recordXYZ");
    const QByteArray image = QByteArray::fromRawData(whole.constData(), 6);
    RecordingDevice device;
    RecordOutput out(device, image);
    out.begin(RecordOutput::Part::Record);
    ASSERT_TRUE(out.add(image.constData(), 6));
    ASSERT_TRUE(out.add(whole.constData() + 6, 3));
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(device.bytes, "recordXYZ");
    EXPECT_EQ(device.writes.size(), 2u);
}

TEST(RecordOutput, AFailedWriteNamesThePartOfTheFirstByteNotTaken)
{
    // A record head, a picture's sizes and its bytes, one write from the image. A
    // device that stops where a part begins is asked again and gives its reason; one
    // that stops inside a part is not, as a write of that part alone would have ended.
    const QByteArray image("..head\0sizepicture", 18);
    using Part = RecordOutput::Part;
    const struct {
        qint64 failAfter;
        Part part;
        bool reason;
    } cases[] = {{0, Part::Record, true},       {4, Part::Record, false}, {5, Part::PictureSize, true},
                 {8, Part::PictureSize, false}, {9, Part::Picture, true}, {15, Part::Picture, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAfter);
        FailingDevice device(c.failAfter);
        RecordOutput out(device, image);
        out.begin(Part::Record);
        bool added = out.add(image.constData() + 2, 5);
        out.begin(Part::PictureSize);
        added = added && out.add(image.constData() + 7, 4);
        out.begin(Part::Picture);
        added = added && out.add(image.constData() + 11, 7);
        ASSERT_TRUE(added);
        EXPECT_FALSE(out.finish());
        EXPECT_EQ(out.failedPart(), c.part);
        EXPECT_EQ(device.errorString() == "Injected write failure", c.reason);
        EXPECT_EQ(device.written, image.mid(2, c.failAfter));
        EXPECT_FALSE(out.add("x", 1)); // nothing more after a failure
    }
}

} // namespace
} // namespace brenmoor::test
