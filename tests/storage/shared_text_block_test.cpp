#include "storage/shared_text_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace brenmoor {
namespace {

TEST(SharedTextBlock, PiecesReadLikeOwnCopiesAndOutliveTheBlock)
{
    const char stored[] = "Title\nline one\nline two";
    std::optional<SharedTextBlock> block(std::in_place, 6 + 20);
    QByteArray title = block->copy(stored, 5);
    QByteArray text = block->copy(stored + 5, qsizetype(std::strlen(stored + 5)));
    const QByteArray empty = block->copy(stored, 0);
    block.reset();

    EXPECT_EQ(title, "Title");
    EXPECT_EQ(text, "\nline one\nline two");
    // Terminated as every QByteArray is, for code that hands the bytes to C.
    EXPECT_EQ(title.constData()[title.size()], '\0');
    EXPECT_EQ(std::strlen(text.constData()), size_t(text.size()));
    // Empty, not null, as a copy of no bytes is.
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());

    // A change copies the piece out and leaves its neighbour alone.
    title.append(" and more");
    title[0] = 't';
    EXPECT_EQ(title, "title and more");
    EXPECT_EQ(text, "\nline one\nline two");
    text.replace("one", "1");
    EXPECT_EQ(text, "\nline 1\nline two");
}

TEST(SharedTextBlock, PiecesBeyondTheRoomGetBlocksOfTheirOwn)
{
    SharedTextBlock block(4);
    const QByteArray fits = block.copy("abc", 3);
    const QByteArray beyond = block.copy("defgh", 5);
    const QByteArray more = block.copy("x", 1);
    EXPECT_EQ(fits, "abc");
    EXPECT_EQ(beyond, "defgh");
    EXPECT_EQ(more, "x");

    SharedTextBlock none(0);
    EXPECT_EQ(none.copy("abc", 3), "abc");
}

TEST(SharedTextBlock, SlicesShareTheirWholeAndOutliveIt)
{
    std::optional<QByteArray> whole(std::in_place, "head\nbody\0tail", 14);
    const QByteArray slice = ShareSlice(*whole, whole->constData() + 4, 5);
    EXPECT_EQ(slice.constData(), whole->constData() + 4); // no copy
    whole.reset();
    EXPECT_EQ(slice, "\nbody");

    // Raw data is not owned by the array, so the slice takes a copy of its own.
    static const char raw[] = "abcdef";
    const QByteArray rawWhole = QByteArray::fromRawData(raw, 6);
    const QByteArray copied = ShareSlice(rawWhole, raw + 1, 3);
    EXPECT_NE(copied.constData(), raw + 1);
    EXPECT_EQ(copied, "bcd");
    EXPECT_FALSE(ShareSlice(rawWhole, raw, 0).isNull());
}

} // namespace
} // namespace brenmoor
