/*
 * Loads databases with different category blocks through WorkspaceFixture and checks the
 * CategoryTable that results. The table keeps two lists over shared entry objects: the item list,
 * and the Display list, which is the same with "ALL" put in front. The cases cover gaps between
 * slots, names that fill their field, a full table, blocks that are too short and a second load.
 * What firstFreeCategory() returns matters to later edits, as it is the slot a new category is
 * written into.
 */
#include "support/notes_builder.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

QByteArrayList Texts(const std::vector<ComboEntry>& entries)
{
    QByteArrayList texts;
    for (const ComboEntry& entry : entries)
        texts << entry.text;
    return texts;
}

TEST(LoadCategories, FillsBothCombosWithSharedEntries)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({}));
    const CategoryTable& w = f.workspace.categories;
    EXPECT_EQ(Texts(w.displayEntries()), (QByteArrayList{"ALL", "Unfiled", "Business", "Personal"}));
    EXPECT_EQ(Texts(w.itemCategoryEntries()), (QByteArrayList{"Unfiled", "Business", "Personal"}));
    // "ALL" carries slot 0 and ID 0, the same numbers as Unfiled, so its place at the front of the
    // list tells it apart, not its slot.
    EXPECT_EQ(w.displayEntries()[0].entry->slot, 0);
    EXPECT_EQ(w.displayEntries()[0].entry->categoryId, 0);
    for (size_t i = 0; i < w.itemCategoryEntries().size(); ++i) {
        // This compares the entry pointers themselves, so equal copies would fail.
        EXPECT_EQ(w.itemCategoryEntries()[i].entry, w.displayEntries()[i + 1].entry);
        EXPECT_EQ(w.itemCategoryEntries()[i].entry->slot, int(i));
        EXPECT_EQ(w.itemCategoryEntries()[i].entry->categoryId, int(i));
    }
    EXPECT_EQ(w.firstFreeCategory(), 3);
}

TEST(LoadCategories, SkipsFreeSlotsAndCutsNamesAtFifteen)
{
    QByteArray block =
        AppInfoWithCategories({{0, "Unfiled"}, {3, "Fifteen chars!!"}, {7, "SixteenCharsLong"}});
    // The IDs follow the 2-byte mask and 16 names of 16 bytes: 2 + 256 = 258. Changing slot 7's ID
    // to 0x42 shows that the ID is read from the block and not taken from the slot number.
    block[258 + 7] = char(0x42);
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({}, block));
    const CategoryTable& w = f.workspace.categories;
    EXPECT_EQ(Texts(w.itemCategoryEntries()),
              (QByteArrayList{"Unfiled", "Fifteen chars!!", "SixteenCharsLon"}));
    EXPECT_EQ(w.itemCategoryEntries()[1].entry->slot, 3);
    EXPECT_EQ(w.itemCategoryEntries()[2].entry->slot, 7);
    EXPECT_EQ(w.itemCategoryEntries()[2].entry->categoryId, 0x42);
    EXPECT_EQ(w.firstFreeCategory(), 1);
}

// Slot 0 is the handheld's "Unfiled": even when its name is empty it is never handed
// out for a new category, while the next empty slot is.
TEST(LoadCategories, AnEmptySlotZeroIsNeverTheFirstFreeSlot)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({}, AppInfoWithCategories({{1, "Business"}, {2, "Personal"}, {4, "Ideas"}})));
    EXPECT_EQ(Texts(f.workspace.categories.itemCategoryEntries()),
              (QByteArrayList{"Business", "Personal", "Ideas"}));
    EXPECT_EQ(f.workspace.categories.firstFreeCategory(), 3);

    WorkspaceFixture onlyZeroFree;
    std::vector<std::pair<int, QByteArray>> names;
    for (int slot = 1; slot < 16; ++slot)
        names.push_back({slot, "C" + QByteArray::number(slot)});
    ASSERT_TRUE(onlyZeroFree.load({}, AppInfoWithCategories(names)));
    // Slots run from 0 to 15, so 16 means that no slot is free.
    EXPECT_EQ(onlyZeroFree.workspace.categories.firstFreeCategory(), 16);
}

TEST(LoadCategories, AllSlotsTakenLeavesNoFreeSlot)
{
    std::vector<std::pair<int, QByteArray>> names;
    for (int slot = 0; slot < 16; ++slot)
        names.push_back({slot, "C" + QByteArray::number(slot)});
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({}, AppInfoWithCategories(names)));
    EXPECT_EQ(f.workspace.categories.itemCategoryEntries().size(), 16u);
    EXPECT_EQ(f.workspace.categories.displayEntries().size(), 17u);
    EXPECT_EQ(f.workspace.categories.firstFreeCategory(), 16);
}

// A block too short for the categories (or none at all) gives no categories, and no
// slot to write a new one into.
TEST(LoadCategories, ShortOrMissingBlockHasNoCategories)
{
    // The longest of these, 275 bytes, reaches past the mask, names and IDs (2 + 256 + 16 = 274)
    // and still counts as too short.
    for (const QByteArray& block : {QByteArray(), TemplateAppInfo().left(100), TemplateAppInfo().left(275)}) {
        WorkspaceFixture f;
        ASSERT_TRUE(f.load({{0, 0, 1, "Note", {}}}, block));
        const CategoryTable& w = f.workspace.categories;
        EXPECT_EQ(Texts(w.displayEntries()), QByteArrayList{"ALL"}) << block.size();
        EXPECT_TRUE(w.itemCategoryEntries().empty());
        EXPECT_EQ(w.firstFreeCategory(), 16);
        EXPECT_EQ(f.workspace.document().visibleTree().count(), 1);
    }
}

TEST(LoadCategories, ReloadReplacesTheEntriesAndSignals)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({}));
    // A weak pointer does not keep the entry alive, so it expires once the table and everything
    // else has let go of the old object.
    std::weak_ptr<CategoryEntry> old = f.workspace.categories.itemCategoryEntries()[1].entry;
    int changed = 0;
    // Connected after the first load, so the count covers the reload alone.
    QObject::connect(&f.workspace.categories, &CategoryTable::changed, [&] { ++changed; });
    ASSERT_TRUE(f.load({}, AppInfoWithCategories({{0, "Unfiled"}})));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(Texts(f.workspace.categories.displayEntries()), (QByteArrayList{"ALL", "Unfiled"}));
}

} // namespace
} // namespace brenmoor::test
