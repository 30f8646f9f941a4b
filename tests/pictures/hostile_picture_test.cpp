// Picture records that claim more than a picture can have (up to 65535 by 65535
// pixels in a few bytes): shown clipped to the largest allowed picture, the record
// kept byte for byte, never unpacked whole.

#include "app/workspace.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"
#include "storage/pdb_file.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

// A packed stream of pure runs: 64 bytes of each value in turn.
QByteArray Runs(int packets)
{
    QByteArray packed;
    for (int i = 0; i < packets; ++i)
        packed.append(char(63 * 4)).append('\0').append(char(i * 37));
    return packed;
}

class HostilePictureTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;
    QString path = dir.filePath("hostile.pdb");

    void load(const QByteArray& bytes)
    {
        ASSERT_TRUE(test::writeFile(path, bytes));
        ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
        ws.document().visibleTree().selectItem(ws.document().visibleTree().root());
    }
};

TEST_F(HostilePictureTest, LargeClaimsAreShownClippedAndSavedAsTheyWere)
{
    const struct {
        int width;
        int height;
        int shownWidth;
        int shownHeight;
    } cases[] = {
        {65535, 65535, 800, 500},
        {1600, 125, 800, 125},
        {160, 4000, 160, 500},
        {800, 500, 800, 500}, // the largest allowed picture is not clipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QByteArray packed = Runs(3000);
        const QByteArray original = test::BuildNotesDatabase(
            {test::NoteSpec(0, kFlagVisible | kFlagPicture, 0, "Huge", {}, c.width, c.height, packed)});
        load(original);

        const NotePane& pane = ws.pane;
        ASSERT_EQ(pane.state, NotePane::State::Picture);
        EXPECT_EQ(pane.pictureWidth, c.shownWidth);
        EXPECT_EQ(pane.pictureHeight, c.shownHeight);
        EXPECT_EQ(pane.pictureBits.size(), qsizetype(PictureRowBytes(c.shownWidth)) * c.shownHeight);
        EXPECT_EQ(pane.imageSizeText, QStringLiteral("%1 x %2").arg(c.width).arg(c.height));
        const bool clipped = c.width != c.shownWidth || c.height != c.shownHeight;
        EXPECT_EQ(pane.pictureNotice.isEmpty(), !clipped);
        if (clipped) {
            EXPECT_TRUE(pane.pictureNotice.contains(QStringLiteral("%1 x %2").arg(c.width).arg(c.height)));
            EXPECT_TRUE(
                pane.pictureNotice.contains(QStringLiteral("%1 x %2").arg(c.shownWidth).arg(c.shownHeight)));
        }

        // The shown part is the top left corner of the whole picture.
        if (qint64(c.width) * c.height <= 8000000) {
            const QByteArray whole = UnpackPicture(packed, c.width, c.height, true);
            const int fullRow = PictureRowBytes(c.width);
            const int shownRow = PictureRowBytes(c.shownWidth);
            for (int y = 0; y < c.shownHeight; ++y)
                ASSERT_EQ(pane.pictureBits.mid(qsizetype(y) * shownRow, shownRow),
                          whole.mid(qsizetype(y) * fullRow, shownRow))
                    << "row " << y;
        }

        // A claim beyond the format is not exported as a bitmap of that size.
        const NoteRecord note = ws.document().mainStore().get(ws.document().visibleTree().root()->data());
        EXPECT_EQ(BuildPictureBmp(note).isEmpty(), clipped);

        // The record is written back byte for byte.
        ASSERT_TRUE(ws.SaveDatabase(path));
        const auto before = OpenPdbFromBytes(original, "before");
        const auto after = OpenPdb(path);
        ASSERT_TRUE(before && after);
        RecordView was, is;
        ASSERT_EQ(PeekPdbRecord(*before, 0, was), 0);
        ASSERT_EQ(PeekPdbRecord(*after, 0, is), 0);
        EXPECT_EQ(QByteArray(is.data, is.size), QByteArray(was.data, was.size));
    }
}

} // namespace
} // namespace brenmoor
