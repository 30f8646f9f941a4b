#include "storage/shared_slice.h"

#include <gtest/gtest.h>

#include <optional>

namespace brenmoor {
namespace {

TEST(SharedSlice, SlicesShareTheirWholeAndOutliveIt)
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

TEST(SharedSlice, AChangeLeavesTheWholeAndTheOtherSlicesAlone)
{
    std::optional<QByteArray> whole(std::in_place, "Title\nline one\nline two");
    QByteArray title = ShareSlice(*whole, whole->constData(), 5);
    QByteArray text = ShareSlice(*whole, whole->constData() + 5, whole->size() - 5);

    title.append(" and more");
    title[0] = 't';
    EXPECT_EQ(title, "title and more");
    EXPECT_EQ(title.constData()[title.size()], '\0'); // a copy of its own, terminated
    EXPECT_EQ(*whole, "Title\nline one\nline two");
    EXPECT_EQ(text, "\nline one\nline two");

    // The last slice of a whole changes its bytes alone, with nobody left to see them.
    whole.reset();
    title = QByteArray();
    text.replace("one", "1");
    text.append('!');
    EXPECT_EQ(text, "\nline 1\nline two!");
}

TEST(SharedSlice, AMakerGivesBackWhatNoSliceTook)
{
    std::optional<QByteArray> whole(std::in_place, "one two three");
    {
        std::optional<QByteArray> one, two, three;
        {
            SliceMaker slices(*whole, 2);
            one.emplace(slices.slice(whole->constData(), 3));
            EXPECT_TRUE(slices.slice(whole->constData(), 0).isEmpty()); // takes no reference
            two.emplace(slices.slice(whole->constData() + 4, 3));
            three.emplace(slices.slice(whole->constData() + 8, 5)); // past the most: shared one by one
        }
        EXPECT_EQ(one->constData(), whole->constData());
        EXPECT_EQ(three->constData(), whole->constData() + 8);
        EXPECT_EQ(*one + *two + *three, "onetwothree");
        one.reset();
        two.reset();
        EXPECT_FALSE(whole->isDetached()); // three still shares it
    }
    // Every reference taken has been given back: the whole is its own again.
    EXPECT_TRUE(whole->isDetached());
    {
        SliceMaker unused(*whole, 1000);
    }
    EXPECT_TRUE(whole->isDetached());

    static const char raw[] = "abcdef";
    const QByteArray rawWhole = QByteArray::fromRawData(raw, 6);
    SliceMaker rawSlices(rawWhole, 4);
    const QByteArray copied = rawSlices.slice(raw + 2, 2);
    EXPECT_NE(copied.constData(), raw + 2);
    EXPECT_EQ(copied, "cd");
}

} // namespace
} // namespace brenmoor
