/*
 * Checks how an indexed array of note records grows, treats indexes outside it, shares picture
 * bytes and answers read-only queries. Each test builds its own store, so they can run in any
 * order. Records go in through calls that either make room first or refuse a slot that does not
 * exist, and they are read back as copies or in place.
 */
#include "storage/note_store.h"

#include <gtest/gtest.h>

using namespace brenmoor;

namespace {

NoteRecord pictureNote()
{
    NoteRecord r;
    r.inUse = 1;
    r.title = "Map";
    r.isPicture = 1;
    r.pictureData = QByteArray("\x01\x02\x03", 3);
    r.pictureWidth = 160;
    r.pictureHeight = 125;
    return r;
}

} // namespace

TEST(NoteStore, GrowsByAStepOfOneHundredAndLeavesDefaultsInSkippedSlots)
{
    // The sizes below fit one rule: the new size is the larger of the old size + 100 and index +
    // 1. From 100 slots, index 101 gives 200; from 200, index 450 does not fit in 300 and gives
    // 451.
    NoteStore store;
    store.setWithGrowth(0, pictureNote());
    EXPECT_EQ(store.size(), 100);
    store.setWithGrowth(101, pictureNote()); // two past the end of 100 slots
    EXPECT_EQ(store.size(), 200);
    const NoteRecord skipped = store.get(100);
    EXPECT_EQ(skipped.inUse, 0);
    EXPECT_TRUE(skipped.title.isEmpty());
    EXPECT_FALSE(skipped.hasPictureBlock());
    store.setWithGrowth(450, pictureNote()); // a larger jump grows to the needed size
    EXPECT_EQ(store.size(), 451);
}

TEST(NoteStore, SetOutsideTheStoreIsRefusedAndGetGivesADefault)
{
    NoteStore store;
    // A fresh store has no slots, so even index 0 is refused. The caller learns this only from the
    // false result.
    EXPECT_FALSE(store.set(0, pictureNote()));
    EXPECT_EQ(store.get(5).inUse, 0);
    EXPECT_EQ(store.get(-1).inUse, 0);
}

TEST(NoteStore, CopiesShareThePictureBlockAndDuplicatesOwnOne)
{
    NoteStore store;
    store.setWithGrowth(0, pictureNote());
    {
        NoteRecord copy = store.get(0);
        // Equal addresses prove that no bytes were copied. constData() is needed here because the
        // non-const data() would detach a shared QByteArray and change the address.
        EXPECT_EQ(copy.pictureData.constData(), store.at(0).pictureData.constData());
    } // the copy goes away; the slot's bytes stay
    EXPECT_EQ(store.at(0).pictureData, QByteArray("\x01\x02\x03", 3));

    const NoteRecord dup = store.at(0).duplicated();
    // Different addresses with equal bytes show a deep copy, so changing the duplicate's picture
    // cannot reach the slot.
    EXPECT_NE(dup.pictureData.constData(), store.at(0).pictureData.constData());
    EXPECT_EQ(dup.pictureData, store.at(0).pictureData);

    NoteRecord text;
    text.pictureData = QByteArray("x"); // not a picture: the duplicate gets no block
    EXPECT_FALSE(text.duplicated().hasPictureBlock());
}

TEST(NoteStore, EmptyDestroysEveryRecord)
{
    NoteStore store;
    store.setWithGrowth(3, pictureNote());
    store.empty();
    EXPECT_EQ(store.size(), 0);
}

TEST(NoteStore, TheReadOnlyAnswerFollowsEveryWayARecordChanges)
{
    NoteRecord readOnly;
    readOnly.isReadOnly = 1;
    NoteRecord other;
    other.isReadOnly = 2; // only 1 counts, as in every reader of the flag

    NoteStore store;
    store.adopt({readOnly, other, NoteRecord()});
    EXPECT_TRUE(store.isReadOnly(0));
    EXPECT_FALSE(store.isReadOnly(1));
    EXPECT_FALSE(store.isReadOnly(2));
    // Index 3 is the first one past the three adopted records. Such indexes answer false instead
    // of failing.
    for (const int outside : {-1, 3, 1000})
        EXPECT_FALSE(store.isReadOnly(outside)) << outside;

    EXPECT_TRUE(store.set(0, NoteRecord()));
    EXPECT_TRUE(store.set(2, readOnly));
    EXPECT_FALSE(store.isReadOnly(0));
    EXPECT_TRUE(store.isReadOnly(2));

    store.setWithGrowth(150, readOnly); // grown: the slots between are not read-only
    EXPECT_TRUE(store.isReadOnly(2));
    EXPECT_FALSE(store.isReadOnly(149));
    EXPECT_TRUE(store.isReadOnly(150));
    // Overwriting an existing slot must also clear its old answer, since 2 in the flag does not
    // count as read-only.
    store.setWithGrowth(2, NoteRecord(other));
    EXPECT_FALSE(store.isReadOnly(2));

    store.empty();
    EXPECT_FALSE(store.isReadOnly(150));
}
