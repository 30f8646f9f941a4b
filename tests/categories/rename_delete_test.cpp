/*
 * Drives CategoryEditor's rename, merge and delete on a small set of notes and checks each place
 * that has to agree afterwards: the two entry lists, the raw category block, the category stored
 * in each note, the Display filter and the messages shown. An edit has to reach notes in the
 * visible, holding and private trees alike, so the main cases run once with private notes hidden
 * and once with a filter set. Answers to questions are scripted on f.ui before the call that asks
 * them, and f.ui.shown is cleared between steps so that its indexes count only the messages of the
 * step under test. A refused or cancelled edit must leave the block as it was.
 */
#include "category_fixture.h"

namespace brenmoor::test {
namespace {

namespace cb = category_block;

// A record's attribute byte holds the category in its low four bits and the private bit above
// them, so kPrivate | 1 is a private note in category 1.
constexpr quint8 kPrivate = quint8(kAttrPrivate);

// Business notes visible, hidden as private and filtered out; a Personal note.
std::vector<NoteSpec> Notes()
{
    return {
        NoteSpec(0, quint8(kFlagVisible | kFlagExpanded), 1, "Business top"),
        NoteSpec(1, kFlagVisible, 1, "Business sub"),
        NoteSpec(0, kFlagVisible, kPrivate | 1, "Business private"),
        NoteSpec(0, kFlagVisible, 2, "Personal top"),
    };
}

// Adds a way to move Business notes out of the visible tree before an edit, so that code which
// walks only that tree would leave notes behind in the old category.
class RenameAndDelete : public CategoryFixture {
protected:
    // Private notes hidden (the private Business note lives in privateTree only), or
    // the Display filter on Personal (every Business note lives in holdingTree).
    void hideBusiness(bool filtered)
    {
        if (filtered) {
            // The index counts Display entries, not slots: ALL is 0, Unfiled 1, Business 2 and
            // Personal 3, while Personal's slot is 2.
            ws.SetDisplayFilter(3); // "Personal"
            ASSERT_EQ(Outline(ws.document().visibleTree()), "Personal top");
            ASSERT_NE(f.find(ws.document().holdingTree(), "Business top"), nullptr);
            ASSERT_NE(f.find(ws.document().holdingTree(), "Business private"), nullptr);
        } else {
            ws.display().privateHidden = true;
            ws.RefreshTree();
            ASSERT_EQ(Outline(ws.document().visibleTree()), "Business top+(Business sub),Personal top");
            ASSERT_NE(f.find(ws.document().privateTree(), "Business private"), nullptr);
        }
    }
};

TEST_F(RenameAndDelete, RenameKeepsSlotIdAndNotesAndMovesTheEntryToTheEnd)
{
    load(Notes());
    // Kept from before the edit, because a rename is expected to leave the mask as it finds it.
    const quint16 bits = cb::RenamedBits(block());
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Work")));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Personal", "Work"}));
    expectListsInStep();
    EXPECT_EQ(slotOf("Work"), 1);
    EXPECT_EQ(table().itemCategoryEntries().back().entry->categoryId, 1);
    EXPECT_EQ(cb::Name(block(), 1), "Work");
    // Slot 1's name field starts after the 2-byte mask and slot 0's 16 bytes. The new name and its
    // terminator overwrite "Busin" and the old "ess" stays behind it, so a reader has to stop at
    // the first zero byte.
    EXPECT_EQ(block().mid(2 + 16, 16), QByteArray("Work\0ess\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(cb::RenamedBits(block()), bits);
    EXPECT_EQ(categoryOf("Business top"), 1);
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_TRUE(f.ui.shown.empty());
    // The edit list is sorted by name, so the renamed entry's move to the end of the combos does
    // not show here.
    EXPECT_EQ(editor().FillCategoryList(), (QStringList{"Personal", "Unfiled", "Work"}));
}

TEST_F(RenameAndDelete, SlotZeroAndUnknownNamesAreRefused)
{
    // Two rules are kept apart here: slot 0 is refused whatever its name, and the name "Unfiled"
    // is refused even in slot 1. The lower-case "unfiled" gets the not-found message instead, as
    // names are matched with their case.
    load(Notes(), AppInfoWithCategories({{0, "Nicht abgelegt"}, {1, "Unfiled"}, {2, "Other"}}));
    const QByteArray before = block();
    EXPECT_FALSE(editor().RenameCategory(QStringLiteral("Nicht abgelegt"), QStringLiteral("X")));
    EXPECT_FALSE(editor().RenameCategory(QStringLiteral("Unfiled"), QStringLiteral("X")));
    EXPECT_FALSE(editor().RenameCategory(QStringLiteral("unfiled"), QStringLiteral("X")));
    EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("Nicht abgelegt")));
    EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("Missing")));
    EXPECT_EQ(block(), before);
    EXPECT_FALSE(ws.document().isModified());
    // One message for each of the five calls above, in call order, which the indexes below rely
    // on.
    ASSERT_EQ(f.ui.shown.size(), 5u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Warning\n\nThis category cannot be renamed"));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Warning);
    EXPECT_EQ(f.ui.shown[1].text, f.ui.shown[0].text);
    EXPECT_EQ(f.ui.shown[2].text, QStringLiteral("Internal Error : Couldn't find the category to rename !"));
    EXPECT_EQ(f.ui.shown[2].title, QStringLiteral("Rename Category Error"));
    EXPECT_EQ(f.ui.shown[2].icon, Ui::Icon::Error);
    EXPECT_EQ(f.ui.shown[3].text, QStringLiteral("Warning\n\nThis category cannot be deleted"));
    EXPECT_EQ(f.ui.shown[4].text, QStringLiteral("Unknown Error : Couldn't delete requested string !"));
    EXPECT_EQ(f.ui.shown[4].title, QStringLiteral("Delete Category Error"));
    EXPECT_EQ(f.ui.shown[4].icon, Ui::Icon::Warning);

    // A name the handheld cannot store names no category, not the one of its "?" form.
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("??")));
    f.ui.shown.clear();
    EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("\u65e5\u672c")));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Unknown Error : Couldn't delete requested string !"));
}

TEST_F(RenameAndDelete, MergeAsksAndReachesHiddenAndFilteredNotes)
{
    // Both rounds load the notes again, since the merge at the end of a round removes Business.
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "hidden");
        load(Notes());
        hideBusiness(filtered);
        const QByteArray before = block();

        // Answering No has to stop the merge before anything is written, so both the block and the
        // note's category are compared.
        f.ui.setNextAnswer(Ui::Answer::No);
        EXPECT_FALSE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Personal")));
        EXPECT_EQ(block(), before);
        EXPECT_EQ(categoryOf("Business top"), 1);

        f.ui.shown.clear();
        f.ui.setNextAnswer(Ui::Answer::Yes);
        ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Personal")));
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(
            f.ui.shown[0].text,
            QStringLiteral("Warning\n\nYou have renamed the category to one that already exists.\nThis will "
                           "merge those two categories.\nDo you wish to continue ?"));
        EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Merge Category"));
        EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::YesNo);

        EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Personal"}));
        expectListsInStep();
        // The private note and the sub-note are in the list because a merge has to renumber notes
        // at each level and in each tree.
        for (const char* title : {"Business top", "Business sub", "Business private", "Personal top"})
            EXPECT_EQ(categoryOf(title), 2) << title;
        EXPECT_TRUE(cb::IsFree(block(), 1));
        // A merge clears all 16 bytes of the name, where a rename leaves the old tail in place.
        // The slot's ID byte and its bit in the mask stay as they were.
        EXPECT_EQ(block().mid(2 + 16, 16), QByteArray(16, '\0'));
        EXPECT_EQ(cb::Id(block(), 1), 1);
        EXPECT_EQ(cb::RenamedBits(block()), cb::RenamedBits(before));
        // The emptied slot 1 is now the lowest free one, so the next category added would take it.
        EXPECT_EQ(table().firstFreeCategory(), 1);
        // The Display filter still shows what it showed (Personal is entry 2 now).
        EXPECT_EQ(ws.display().filterIndex, filtered ? 2 : 0);
        // Index and slot agree here by coincidence: with Business gone, Personal moves from
        // Display entry 3 to 2, and its slot was 2 all along. Without a filter, ALL is entry 0
        // with slot 0.
        EXPECT_EQ(table().displaySlot(ws.display().filterIndex), filtered ? 2 : 0);
    }
}

// The question comes only when the name as typed exists; the cut name merges silently.
TEST_F(RenameAndDelete, MergeByTheCutNameHasNoQuestion)
{
    load(Notes(), AppInfoWithCategories({{0, "Unfiled"}, {1, "Business"}, {2, "ABCDEFGHIJKLMNO"}}));
    // The typed name has 16 characters and matches no category. Cut to 15 it equals slot 2's name,
    // so Business merges into slot 2 and only the message about the cut appears.
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("ABCDEFGHIJKLMNOP")));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("Categories are restricted to a length of 15 characters or less.\nThe Renamed "
                             "Category 'ABCDEFGHIJKLMNOP'\nwas truncated to 'ABCDEFGHIJKLMNO'"));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "ABCDEFGHIJKLMNO"}));
    EXPECT_EQ(categoryOf("Business top"), 2);
}

TEST_F(RenameAndDelete, RenamingToItsOwnNameAsksAndMovesItToTheEnd)
{
    load(Notes());
    // The target name exists, so the merge question comes up although source and target are the
    // same category. No answer is scripted, and the test relies on the UI's default letting the
    // edit go on.
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Business")));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Merge Category"));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Personal", "Business"}));
    expectListsInStep();
    // Merging a category into itself must not free its slot or renumber its notes: the entry keeps
    // slot 1 and only its place in the lists changes.
    EXPECT_EQ(slotOf("Business"), 1);
    EXPECT_EQ(categoryOf("Business top"), 1);
}

TEST_F(RenameAndDelete, RenamingTheShownCategoryKeepsShowingIt)
{
    load(Notes());
    ws.SetDisplayFilter(2); // Business
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Work")));
    // The filter follows the category and not the position: the renamed entry moves behind
    // Personal, from index 2 to 3, and the index has to move with it.
    EXPECT_EQ(ws.display().filterIndex, 3);
    EXPECT_EQ(display()[ws.display().filterIndex], "Work");
    // Private notes are not hidden in this test, so the private Business note is part of the
    // filtered tree.
    EXPECT_EQ(Outline(ws.document().visibleTree()), "Business top+(Business sub),Business private");
}

TEST_F(RenameAndDelete, DeleteAsksOnceAndMovesEveryNoteToUnfiled)
{
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "hidden");
        load(Notes());
        hideBusiness(filtered);
        const QByteArray before = block();

        // The scripted answer serves one question only. The second delete below sets none and goes
        // through on the default.
        f.ui.setNextAnswer(Ui::Answer::Cancel);
        EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("Business")));
        EXPECT_EQ(block(), before);
        EXPECT_EQ(categoryOf("Business private"), 1);
        // Cancelling must not mark the document as changed either, or the user would be asked to
        // save an edit that never happened.
        EXPECT_FALSE(ws.document().isModified());

        f.ui.shown.clear();
        ASSERT_TRUE(editor().DeleteCategory(QStringLiteral("Business")));
        // One question covers all three notes, wherever they are.
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(
            f.ui.shown[0].text,
            QStringLiteral("WARNING!!\n\nDeleting a category name will cause all entries\nin that category "
                           "to be moved to the Unfiled category.\n\nDo you wish to continue??\n\n"));
        EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Remove Category"));
        EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::OkCancel);
        // Category 0 is where the notes of a deleted category go, including those that are out of
        // view.
        for (const char* title : {"Business top", "Business sub", "Business private"})
            EXPECT_EQ(categoryOf(title), 0) << title;
        EXPECT_EQ(categoryOf("Personal top"), 2);
        EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Personal"}));
        expectListsInStep();
        // As with a merge, the whole name field is cleared and the ID byte is left alone.
        EXPECT_EQ(block().mid(2 + 16, 16), QByteArray(16, '\0'));
        EXPECT_EQ(cb::Id(block(), 1), 1);
        EXPECT_EQ(table().firstFreeCategory(), 1);
        EXPECT_TRUE(ws.document().isModified());
        // Deleting Business moves Personal from Display index 3 to 2, and the filter index has to
        // be lowered with it. With no filter it stays at 0, which is ALL.
        EXPECT_EQ(ws.display().filterIndex, filtered ? 2 : 0);
        EXPECT_EQ(display()[ws.display().filterIndex], filtered ? "Personal" : "ALL");
    }
}

TEST_F(RenameAndDelete, DeletingTheShownCategoryShowsTheFirstOne)
{
    load(Notes());
    ws.SetDisplayFilter(2); // Business
    ASSERT_TRUE(editor().DeleteCategory(QStringLiteral("Business")));
    // The shown category is gone, so the filter falls to entry 1, Unfiled, and not to ALL at 0.
    // The deleted category's notes have just moved to Unfiled, so the tree shows the same notes as
    // before, and Personal top stays out.
    EXPECT_EQ(ws.display().filterIndex, 1);
    EXPECT_EQ(Outline(ws.document().visibleTree()), "Business top+(Business sub),Business private");
}

TEST_F(RenameAndDelete, DeletingAnEmptyCategoryAsksNothing)
{
    load(Notes());
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Empty")));
    f.ui.shown.clear();
    // The question warns about notes that will be moved, and a category without notes has none to
    // warn about.
    ASSERT_TRUE(editor().DeleteCategory(QStringLiteral("Empty")));
    EXPECT_TRUE(f.ui.shown.empty());
}

// Lists that are out of step are reported and the edit refused; the program goes on.
TEST_F(RenameAndDelete, InconsistentListsAreRefusedWithoutChange)
{
    load(Notes());
    // The lists are built by hand and put in with setEntries(), as loading a database gives lists
    // that agree.
    const auto business = std::make_shared<CategoryEntry>(1, 1);
    const auto unfiled = std::make_shared<CategoryEntry>(0, 0);
    struct Case {
        std::vector<ComboEntry> display, items;
        QString renameMessage, deleteMessage;
    };
    const QString noPointer = QStringLiteral("Error occurred\n\nItem category data pointer not valid");
    const QString noDisplay =
        QStringLiteral("Error occurred\n\nDisplay Item category to be deleted could not be found");
    const QString noItem = QStringLiteral("Error occurred\n\nItem category to be deleted could not be found");
    // In the first case Business is named in both lists but has no entry object. In the second it
    // is a sound item entry that the Display list lacks. A rename reports these two differently,
    // while a delete gives the same message for both.
    const Case cases[] = {
        {{{"ALL", unfiled}, {"Unfiled", unfiled}, {"Business", nullptr}},
         {{"Unfiled", unfiled}, {"Business", nullptr}},
         noPointer,
         noItem},
        {{{"ALL", unfiled}, {"Unfiled", unfiled}},
         {{"Unfiled", unfiled}, {"Business", business}},
         noDisplay,
         noItem},
    };
    const QByteArray before = block();
    for (const Case& c : cases) {
        ws.categories.setEntries(c.display, c.items);
        f.ui.shown.clear();
        // Both edits run on the same lists without a reset between them, so the refused rename
        // must leave them intact for the delete to meet the same state.
        EXPECT_FALSE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Work")));
        EXPECT_FALSE(editor().DeleteCategory(QStringLiteral("Business")));
        ASSERT_EQ(f.ui.shown.size(), 2u);
        EXPECT_EQ(f.ui.shown[0].text, c.renameMessage);
        EXPECT_EQ(f.ui.shown[1].text, c.deleteMessage);
        for (const auto& shown : f.ui.shown) {
            EXPECT_EQ(shown.title, QStringLiteral("Information"));
            EXPECT_EQ(shown.icon, Ui::Icon::Error);
        }
        EXPECT_EQ(Texts(table().itemCategoryEntries()), Texts(c.items));
        EXPECT_EQ(Texts(table().displayEntries()), Texts(c.display));
        EXPECT_EQ(block(), before);
        EXPECT_EQ(categoryOf("Business top"), 1);
        EXPECT_FALSE(ws.document().isModified());
    }
}

TEST_F(RenameAndDelete, CommandsNeedASelectionAndANewName)
{
    load(Notes());
    int asked = 0;
    // An empty optional stands for a name prompt that was cancelled. The counter shows whether the
    // prompt was opened at all.
    const auto askNothing = [&](const QString&) {
        ++asked;
        return std::optional<QString>();
    };
    EXPECT_FALSE(editor().RenameCommand(QString(), askNothing));
    EXPECT_FALSE(editor().DeleteCommand(QString(), [&](const QString&) { return ++asked, true; }));
    // With nothing selected, both commands give their message and return before they call the
    // prompt.
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    for (const auto& shown : f.ui.shown) {
        EXPECT_EQ(shown.text, QStringLiteral("Need to select a Category Name first !"));
        EXPECT_EQ(shown.title, QStringLiteral("Edit Category Error"));
        EXPECT_EQ(shown.icon, Ui::Icon::Warning);
    }
    // Three ways to back out: no name given, an empty name given, and the delete not confirmed.
    // Each returns false and leaves the categories as they are.
    EXPECT_FALSE(editor().RenameCommand(QStringLiteral("Business"), askNothing));
    EXPECT_FALSE(editor().RenameCommand(QStringLiteral("Business"),
                                        [](const QString&) { return std::optional<QString>(QString()); }));
    EXPECT_FALSE(editor().DeleteCommand(QStringLiteral("Business"), [](const QString&) { return false; }));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Business", "Personal"}));

    QString offered;
    // The callback receives the selected name, which lets a dialog start from the old name.
    EXPECT_TRUE(editor().RenameCommand(QStringLiteral("Business"), [&](const QString& selected) {
        offered = selected;
        return std::optional<QString>(QStringLiteral("Work"));
    }));
    EXPECT_EQ(offered, QStringLiteral("Business"));
    EXPECT_TRUE(editor().DeleteCommand(QStringLiteral("Work"), [](const QString&) { return true; }));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "Personal"}));
}

TEST_F(RenameAndDelete, TheEditListIsSortedWhileTheCombosKeepSlotOrder)
{
    load({}, AppInfoWithCategories({{0, "Unfiled"}, {1, "zeta"}, {2, "Alpha"}, {3, "beta"}, {4, "Beta"}}));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Gamma")));
    EXPECT_EQ(items(), (QByteArrayList{"Unfiled", "zeta", "Alpha", "beta", "Beta", "Gamma"}));
    // Letter case is ignored first, or "beta" and "zeta" would come after "Unfiled". Names that
    // differ only in case then put the capital first: "Beta" comes before "beta" although its
    // slot, 4, is the later one.
    EXPECT_EQ(editor().FillCategoryList(),
              (QStringList{"Alpha", "Beta", "beta", "Gamma", "Unfiled", "zeta"}));
}

} // namespace
} // namespace brenmoor::test
