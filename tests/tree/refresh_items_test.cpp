// A refresh hands whole items between the trees; what shows must still be what the
// store says, as when every item was made afresh.

#include "support/notes_builder.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

TEST(RefreshItems, TextsAndImagesComeFromTheStoreAfterEveryRefresh)
{
    WorkspaceFixture f;
    // Categories: A and C Unfiled (display entry 1), B Business (entry 2).
    ASSERT_TRUE(f.load({{0, kFlagExpanded, 0, "A"}, {1, 0, 0, "A1"}, {0, 0, 1, "B"}, {0, 0, 0, "C"}}));
    Workspace& w = f.workspace;
    TreeItem* a1 = f.find(w.document().visibleTree(), "A1");
    TreeItem* b = f.find(w.document().visibleTree(), "B");
    ASSERT_TRUE(a1 && b);

    NoteRecord sub = w.document().mainStore().get(a1->data());
    sub.title = "A1 renamed";
    sub.isPicture = 1;
    w.document().ReplaceRecord(w.document().visibleTree(), a1, sub);
    NoteRecord business = w.document().mainStore().get(b->data());
    business.title = "B renamed";
    w.document().ReplaceRecord(w.document().visibleTree(), b, business);

    w.display().filterIndex = 1;
    w.RefreshTree();
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1 renamed),C");
    const TreeItem* shown = f.find(w.document().visibleTree(), "A1 renamed");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image(), 2);
    EXPECT_EQ(shown->selectedImage(), 3);
    // A branch the filter keeps out is gathered as it is ...
    EXPECT_EQ(Outline(w.document().holdingTree()), "B renamed");

    // ... and comes back from the store again when it is dealt out.
    business.title = "B again";
    w.document().ReplaceRecord(w.document().holdingTree(), f.find(w.document().holdingTree(), "B renamed"),
                               business);
    w.display().filterIndex = 0;
    w.RefreshTree();
    EXPECT_EQ(Outline(w.document().visibleTree()), "A+(A1 renamed),B again,C");
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
}

// Every item dealt out (shown, or hidden as private) shows its record, as an item made
// afresh from it would.
void ExpectItemsShowTheirRecords(const WorkspaceFixture& f, const char* when)
{
    const NotesDocument& document = f.workspace.document();
    for (const NoteTree* tree : {&document.visibleTree(), &document.privateTree()}) {
        tree->forEach([&](TreeItem* item) {
            const NoteRecord& record = f.record(item);
            EXPECT_EQ(item->text(), record.title) << when;
            EXPECT_EQ(item->image(), record.isPicture == 1 ? 2 : 0)
                << when << ' ' << record.title.constData();
            EXPECT_EQ(item->selectedImage(), item->image() + 1) << when;
            return true;
        });
    }
}

TEST(RefreshItems, ItemsThatShowSomethingElseAreSetFromTheStoreWithAndWithoutHiddenNotes)
{
    const std::vector<NoteSpec> notes = {
        {0, kFlagExpanded, 0, "A"},
        {1, kFlagPicture, 0, "A1", {}, 8, 1, QByteArray(2, '\0')},
        {1, 0, kAttrPrivate, "A2 private"},
        {2, 0, 0, "A2a lifted"},
        {0, 0, 1, "B"},
        {1, kFlagPicture, kAttrPrivate, "B1 private", {}, 8, 1, QByteArray(2, '\0')},
        {0, 0, kAttrPrivate, "C private"}};
    for (const bool hidden : {false, true}) {
        for (const int filter : {0, 1, 2}) {
            WorkspaceFixture f;
            ASSERT_TRUE(f.load(notes));
            Workspace& w = f.workspace;
            w.display().privateHidden = hidden;
            w.display().filterIndex = filter == 0 ? 1 : 0; // from another display into this one
            w.RefreshTree();
            // Items that no longer show their records, wherever they are now.
            for (NoteTree* tree :
                 {&w.document().visibleTree(), &w.document().holdingTree(), &w.document().privateTree()}) {
                tree->forEach([tree](TreeItem* item) {
                    tree->setText(item, "stale");
                    tree->setImages(item, 4, 5);
                    return true;
                });
            }
            w.display().filterIndex = filter;
            w.RefreshTree();
            const QByteArray when =
                (hidden ? "hidden, filter " : "shown, filter ") + QByteArray::number(filter);
            ExpectItemsShowTheirRecords(f, when.constData());
        }
    }
}

} // namespace
} // namespace brenmoor::test
