/*
 * Checks how categories are added to the 16-slot category block of a notes database, and when
 * edits of it are refused. load() puts notes and a block in place and starts afresh each time, so
 * some tests call it in a loop. Edits go through editor(), and their result is read back from the
 * raw block, from the table's entries and from the list of items, which have to agree. A refusal
 * shows as a false result, usually with a message in f.ui.shown and with the block unchanged.
 */
#include "category_fixture.h"

namespace brenmoor::test {
namespace {

namespace cb = category_block;

using AddCategory = CategoryFixture;

TEST_F(AddCategory, TakesTheFirstFreeSlotWithTheNextIdAndItsRenamedBit)
{
    load({});
    const QByteArray before = block();
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Work")));

    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Business", "Personal", "Work"}));
    expectListsInStep();
    const auto& entry = table().itemCategoryEntries().back().entry;
    // Slot and ID are separate numbers: the slot is the place in the block, while the ID continues
    // from the last ID handed out.
    EXPECT_EQ(entry->slot, 3);
    EXPECT_EQ(entry->categoryId, 0x10);
    EXPECT_EQ(cb::Name(block(), 3), "Work");
    EXPECT_EQ(cb::Id(block(), 3), 0x10);
    EXPECT_EQ(cb::LastId(block()), 0x10);
    // Slots 1 and 2 had their bits set already (0x0006). Slot 3 adds 1 << 3 = 0x0008, and the
    // older bits must survive.
    EXPECT_EQ(cb::RenamedBits(block()), 0x0006 | 0x0008);
    EXPECT_EQ(table().firstFreeCategory(), 4);
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_TRUE(f.ui.shown.empty());
    // Only the fields of the new category changed; the handheld's bytes are untouched.
    EXPECT_EQ(block().size(), before.size());
    EXPECT_EQ(block().mid(cb::kBlockBytes), before.mid(cb::kBlockBytes));
}

// Slot 12 is bit 4 of the first byte, slot 3 bit 3 of the second.
TEST_F(AddCategory, RenamedBitsOfSlotsThreeAndTwelve)
{
    // Every slot but 3 and 12 is named, so the two additions have to land there, the lower one
    // first.
    std::vector<std::pair<int, QByteArray>> names;
    for (int slot = 0; slot < 16; ++slot) {
        if (slot != 3 && slot != 12)
            names.push_back({slot, "C" + QByteArray::number(slot)});
    }
    QByteArray appInfo = AppInfoWithCategories(names);
    // The first two bytes hold the renamed bits. They are cleared so that the bits seen later come
    // from the additions alone.
    appInfo[0] = 0;
    appInfo[1] = 0;
    load({}, appInfo);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Three")));
    EXPECT_EQ(quint8(block()[0]), 0x00);
    EXPECT_EQ(quint8(block()[1]), 0x08);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Twelve")));
    // Bit 12 is 0x1000, and the high byte is stored first, so it appears as 0x10 in byte 0 while
    // byte 1 keeps the bit of slot 3.
    EXPECT_EQ(quint8(block()[0]), 0x10);
    EXPECT_EQ(quint8(block()[1]), 0x08);
    EXPECT_EQ(slotOf("Three"), 3);
    EXPECT_EQ(slotOf("Twelve"), 12);
}

// The name is written with one terminator; what follows it in the slot stays.
TEST_F(AddCategory, WritesTheNameAndOneTerminatorOnly)
{
    QByteArray appInfo = TemplateAppInfo();
    // The names start after the two bytes of renamed bits and take 16 bytes each, so slot 3 begins
    // at 2 + 3 * 16 = 50. A leading zero byte makes the slot free whatever follows it. The length
    // is passed explicitly because the text would otherwise end at that zero.
    appInfo.replace(2 + 3 * 16, 16, QByteArray("\0leftover bytes!", 16));
    load({}, appInfo);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Abc")));
    // "Abc" and its terminator cover four bytes, the old zero and "lef"; the remaining twelve stay
    // as they were.
    EXPECT_EQ(block().mid(2 + 3 * 16, 16), QByteArray("Abc\0tover bytes!", 16));
}

// Names are cut to 15 stored bytes; characters the handheld cannot store become "?".
TEST_F(AddCategory, NamesAreStoredAsAtMostFifteenWindows1252Bytes)
{
    struct Case {
        QString typed;
        QByteArray stored;
        bool cut;
        bool replaced;
    };
    // The limit counts stored bytes: fifteen accented letters fit because each takes one byte in
    // Windows-1252. The emoji is two UTF-16 units in the QString, yet it becomes a single "?".
    const Case cases[] = {
        {QStringLiteral("Fifteen chars!!"), "Fifteen chars!!", false, false},
        {QStringLiteral("Sixteen chars!!!"), "Sixteen chars!!", true, false},
        {QString(15, QChar(0xE9)), QByteArray(15, char(0xE9)), false, false},
        {QStringLiteral("Caf\u00e9 \u20ac"), "Caf\xe9 \x80", false, false},
        {QStringLiteral("\u65e5\u672c"), "??", false, true},
        {QStringLiteral("Fun \U0001F600"), "Fun ?", false, true},
    };
    for (const Case& c : cases) {
        load({});
        ASSERT_TRUE(editor().AddCategory(c.typed)) << c.typed.toStdString();
        EXPECT_EQ(cb::Name(block(), 3), c.stored) << c.typed.toStdString();
        EXPECT_EQ(items().last(), c.stored);
        const QStringList texts = shownTexts();
        // Each problem brings one message. When both occur, the one about replaced characters
        // would come first, as the checks on first() and last() below expect.
        ASSERT_EQ(texts.size(), int(c.cut) + int(c.replaced)) << c.typed.toStdString();
        if (c.replaced) {
            EXPECT_EQ(texts.first(), QStringLiteral("The handheld cannot store some of these characters.\n"
                                                    "They have been replaced by \"?\"."));
            EXPECT_EQ(f.ui.shown.front().icon, Ui::Icon::Information);
        }
        if (c.cut) {
            // Only one case is cut, so its name can stand in the expected text. The message quotes
            // the name as typed and as stored.
            EXPECT_EQ(
                texts.last(),
                QStringLiteral("Categories are restricted to a length of 15 characters or less.\n"
                               "The New Category 'Sixteen chars!!!'\nwas truncated to 'Sixteen chars!!'"));
            EXPECT_EQ(f.ui.shown.back().title, QStringLiteral("Information"));
        }
    }
}

TEST_F(AddCategory, DuplicatesAreRefusedByTheCutNameAndLetterCaseCounts)
{
    load({});
    // This is stored as its first 15 characters, "A name of fifte".
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("A name of fifteen")));
    const QByteArray before = block();
    const QByteArrayList listed = items();
    // The successful addition marked the document and showed a message about the cut; both are
    // cleared so that the checks below see the refusals alone.
    ws.SetModified(false);
    f.ui.shown.clear();

    EXPECT_FALSE(editor().AddCategory(QStringLiteral("A name of fifteen more")));
    // The longer name is cut to the same 15 characters, so the notice about the cut comes first
    // and the duplicate error second.
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].text, QStringLiteral("Error : The category name \"A name of fifte\" already "
                                                 "exists.\nPlease use a different name !"));
    EXPECT_EQ(f.ui.shown[1].title, QStringLiteral("New Category Error"));
    EXPECT_EQ(f.ui.shown[1].icon, Ui::Icon::Error);
    EXPECT_FALSE(editor().AddCategory(QStringLiteral("Business")));
    EXPECT_EQ(block(), before);
    EXPECT_EQ(items(), listed);
    EXPECT_FALSE(ws.document().isModified());

    EXPECT_TRUE(editor().AddCategory(QStringLiteral("business")));
    EXPECT_EQ(items().last(), "business");
}

TEST_F(AddCategory, NoFreeSlotIsRefusedByTheListAndByTheTable)
{
    std::vector<std::pair<int, QByteArray>> names;
    for (int slot = 0; slot < 16; ++slot)
        names.push_back({slot, "C" + QByteArray::number(slot)});
    load({}, AppInfoWithCategories(names));
    const QByteArray before = block();
    int asked = 0;
    // The command looks for room before it asks for a name, so the user is not made to type one in
    // vain. The counter proves that the callback is not run.
    EXPECT_FALSE(editor().NewCommand([&] {
        ++asked;
        return std::optional<QString>(QStringLiteral("More"));
    }));
    EXPECT_EQ(asked, 0);
    // Calling AddCategory directly skips the command's check, so it has its own guard with its own
    // message.
    EXPECT_FALSE(editor().AddCategory(QStringLiteral("More")));
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("Limit reached. Cannot add more categories\nPlease "
                                                        "delete a category before creating a new one\n"),
                                         QStringLiteral("All categories are used.\nPlease delete a category "
                                                        "before adding another.\n")}));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("New Category Error"));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Warning);
    EXPECT_EQ(f.ui.shown[1].title, QStringLiteral("Error"));
    EXPECT_EQ(f.ui.shown[1].icon, Ui::Icon::Information);
    EXPECT_EQ(block(), before);
}

TEST_F(AddCategory, NewCommandTakesOnlyANameThatIsNotEmpty)
{
    load({});
    // No value at all and an empty name both end the command without adding anything.
    EXPECT_FALSE(editor().NewCommand([] { return std::optional<QString>(); }));
    EXPECT_FALSE(editor().NewCommand([] { return std::optional<QString>(QString()); }));
    EXPECT_EQ(items().size(), 3);
    EXPECT_TRUE(editor().NewCommand([] { return std::optional<QString>(QStringLiteral("Home")); }));
    EXPECT_EQ(items().last(), "Home");
}

// After the last ID wraps past 255, IDs that named slots hold are passed over; a free
// slot's old ID may be handed out again.
TEST_F(AddCategory, IdsWrapAndSkipThoseInUse)
{
    QByteArray appInfo = TemplateAppInfo(); // slots 0 to 2 named with IDs 0 to 2
    // The first addition takes 0xFE + 1 = 0xFF. The next one wraps to 0, passes over 0, 1 and 2,
    // which named slots hold, and settles on 3.
    appInfo[cb::kLastIdOffset] = char(0xFE);
    load({}, appInfo);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("A")));
    EXPECT_EQ(cb::Id(block(), 3), 0xFF);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("B")));
    EXPECT_EQ(cb::Id(block(), 4), 0x03);
    EXPECT_EQ(cb::LastId(block()), 0x03);
    EXPECT_EQ(table().itemCategoryEntries().back().entry->categoryId, 0x03);
}

TEST_F(AddCategory, FreedSlotsAreReusedAtOnceThenTheLowest)
{
    load({}, AppInfoWithCategories({{0, "Unfiled"}, {1, "One"}, {2, "Two"}, {4, "Four"}, {5, "Five"}}));
    EXPECT_EQ(table().firstFreeCategory(), 3);
    ASSERT_TRUE(editor().DeleteCategory(QStringLiteral("Five")));
    // The slot just freed becomes the next one to use, although slot 3 is lower and also free.
    EXPECT_EQ(table().firstFreeCategory(), 5);
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("First")));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Second")));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Third")));
    // After the freed slot 5 is taken, the search goes back to the lowest free slot, 3. Then 4 and
    // 5 are in use, which leaves 6.
    EXPECT_EQ(slotOf("First"), 5);
    EXPECT_EQ(slotOf("Second"), 3);
    EXPECT_EQ(slotOf("Third"), 6);
}

// A database without a whole category block: nothing can be changed, nothing is
// written outside the block.
TEST_F(AddCategory, WithoutACategoryBlockEveryEditIsRefused)
{
    // The second block is cut to 275 bytes. All sixteen names would still fit (2 + 16 * 16 = 258),
    // but a block that is not whole is treated like none.
    for (const QByteArray& appInfo : {QByteArray(), TemplateAppInfo().left(275)}) {
        load({NoteSpec(0, kFlagVisible, 0, "Note")}, appInfo);
        EXPECT_FALSE(editor().AddCategory(QStringLiteral("New")));
        EXPECT_FALSE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("New")));
        EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("Business")));
        EXPECT_FALSE(editor().NewCommand([] { return std::optional<QString>(QStringLiteral("New")); }));
        EXPECT_EQ(block(), appInfo);
        EXPECT_FALSE(ws.document().isModified());
        // One message for each of the four edits above; load() has cleared those of the previous
        // round.
        ASSERT_EQ(f.ui.shown.size(), 4u);
        for (const auto& shown : f.ui.shown) {
            EXPECT_EQ(
                shown.text,
                QStringLiteral("This database has no category table.\nIts categories cannot be changed."));
            EXPECT_EQ(shown.title, QStringLiteral("Edit Category Error"));
        }
        EXPECT_FALSE(editor().ApplyItemCategory(0));
    }
}

} // namespace
} // namespace brenmoor::test
