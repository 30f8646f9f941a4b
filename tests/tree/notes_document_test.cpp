// The notes document's mutators: the limits of an insert, what a removal takes with
// it, and that a change reaches both the record and the item showing it.

#include "storage/stored_notes.h"
#include "tree/notes_document.h"

#include <gtest/gtest.h>

#include <memory>

namespace brenmoor {
namespace {

// Counts the emissions of a signal.
template <typename Signal> std::shared_ptr<int> Count(NotesDocument& document, Signal signal)
{
    // The lambda takes its own copy of the shared pointer, so the counter outlives this call and
    // is shared by the connection and the test. It declares no parameters, which Qt allows for a
    // signal with any argument list, so one helper serves them all.
    auto count = std::make_shared<int>(0);
    QObject::connect(&document, signal, [count] { ++*count; });
    return count;
}

// Only the title is set. The note id, parent id and in-use mark that the tests check are filled in
// by InsertNote.
NoteRecord Note(const char* title)
{
    NoteRecord record;
    record.title = title;
    return record;
}

class NotesDocumentTest : public ::testing::Test {
protected:
    NotesDocumentTest()
    {
        auto file = std::make_unique<PdbFile>();
        // The document takes over an empty database here. recordCount() dereferences it, so it
        // must be in place before a test body runs.
        document.database().reset(std::move(file));
    }
    int recordCount() const { return document.database()->entryCount; }

    NotesDocument document;
    // Bound to a tree inside document, so it has to be declared after it: members are initialised
    // in declaration order.
    NoteTree& visible = document.visibleTree();
};

TEST_F(NotesDocumentTest, InsertNumbersTheNoteAndCountsIt)
{
    const auto inserted = Count(document, &NotesDocument::noteInserted);
    TreeItem* a = document.InsertNote(visible, nullptr, Note("A"));
    TreeItem* a1 = document.InsertNote(visible, a, Note("A1"));
    ASSERT_TRUE(a && a1);
    EXPECT_EQ(*inserted, 2);
    // An item's data() is the slot of its record in the main store, which is how the tests get
    // from an item to its note.
    const NoteRecord& child = document.mainStore().at(a1->data());
    EXPECT_EQ(child.inUse, 1);
    EXPECT_EQ(child.parentId, document.mainStore().at(a->data()).noteId);
    EXPECT_NE(child.noteId, document.mainStore().at(a->data()).noteId);
    EXPECT_EQ(a1->text(), "A1");
    // Two inserts took slots 0 and 1, so the next free one is 2.
    EXPECT_EQ(document.nextIndex(), 2);
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(document.noteCount(), 2);
}

TEST_F(NotesDocumentTest, InsertRefusesTheTwentyFirstLevel)
{
    TreeItem* parent = nullptr;
    for (int level = 0; level < NotesDocument::kMaxLevels; ++level) {
        // Each note becomes the parent of the next, so the loop ends with parent on the deepest
        // level allowed.
        parent = document.InsertNote(visible, parent, Note("L"));
        ASSERT_TRUE(parent) << level;
    }
    InsertRefusal refusal = InsertRefusal::None;
    EXPECT_EQ(document.InsertNote(visible, parent, Note("too deep"), &refusal), nullptr);
    EXPECT_EQ(refusal, InsertRefusal::TooDeep);
    // The refused note is not counted.
    EXPECT_EQ(document.noteCount(), NotesDocument::kMaxLevels);
    // The clipboard's tree has the same depth limit.
    TreeItem* clip = nullptr;
    for (int level = 0; level < NotesDocument::kMaxLevels; ++level)
        clip = document.InsertNote(document.clipboardTree(), clip, Note("C"));
    EXPECT_EQ(document.InsertNote(document.clipboardTree(), clip, Note("too deep"), &refusal), nullptr);
    EXPECT_EQ(refusal, InsertRefusal::TooDeep);
}

TEST_F(NotesDocumentTest, InsertRefusesNoteTenThousandAndOneButNotInTheClipboard)
{
    // All notes go in at top level, so the depth limit can't interfere. They fill the holding
    // tree, yet the insert refused below is into the visible one: the limit spans both trees.
    for (int n = 0; n < NotesDocument::kMaxNotes; ++n)
        ASSERT_TRUE(document.InsertNote(document.holdingTree(), nullptr, Note("n")));
    InsertRefusal refusal = InsertRefusal::None;
    EXPECT_EQ(document.InsertNote(visible, nullptr, Note("one more"), &refusal), nullptr);
    EXPECT_EQ(refusal, InsertRefusal::TooMany);
    EXPECT_EQ(recordCount(), NotesDocument::kMaxNotes);
    EXPECT_TRUE(document.InsertNote(document.clipboardTree(), nullptr, Note("clipped")));

    // root() is the first top-level item. It has no children here, so exactly one place becomes
    // free.
    document.RemoveBranch(document.holdingTree(), document.holdingTree().root());
    EXPECT_TRUE(document.InsertNote(visible, nullptr, Note("room again"), &refusal));
    // refusal still held TooMany from the earlier call, so a successful insert must set it back to
    // None.
    EXPECT_EQ(refusal, InsertRefusal::None);
}

TEST_F(NotesDocumentTest, RemoveBranchFreesEveryNoteOfIt)
{
    TreeItem* a = document.InsertNote(visible, nullptr, Note("A"));
    NoteRecord picture = Note("P");
    picture.isPicture = 1;
    picture.pictureData = QByteArray(8, 'x');
    TreeItem* p = document.InsertNote(visible, a, picture);
    document.InsertNote(visible, p, Note("P1"));
    TreeItem* b = document.InsertNote(visible, nullptr, Note("B"));
    // Read before the removal, since the item goes away with its branch. A, P, P1 and B hold slots
    // 0 to 3.
    const int slotP = p->data();
    const auto removed = Count(document, &NotesDocument::branchRemoved);

    document.RemoveBranch(visible, a);
    // One signal for the whole branch, although three notes went.
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(visible.root(), b);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(document.noteCount(), 1);
    // The record can still be looked up by its slot after the removal; it is marked unused and has
    // given up its picture data.
    EXPECT_EQ(document.mainStore().at(slotP).inUse, 0);
    EXPECT_FALSE(document.mainStore().at(slotP).hasPictureBlock());
    // Slots are not handed out again.
    EXPECT_EQ(document.InsertNote(visible, nullptr, Note("C"))->data(), 4);
}

TEST_F(NotesDocumentTest, ChangesReachRecordAndItemAndAreReported)
{
    TreeItem* a = document.InsertNote(visible, nullptr, Note("A"));
    TreeItem* b = document.InsertNote(visible, nullptr, Note("B"));
    const auto changed = Count(document, &NotesDocument::recordChanged);

    document.SetTitle(visible, a, "Renamed");
    // The 1 sets the private flag; the -1 leaves read-only at 0.
    document.SetFlags(visible, a, 1, -1);
    document.SetCategory(visible, a, 3);
    document.SetText(visible, a, "\r\nbody");
    // One report for each of the four setters.
    EXPECT_EQ(*changed, 4);
    const NoteRecord& record = document.mainStore().at(a->data());
    EXPECT_EQ(record.title, "Renamed");
    EXPECT_EQ(a->text(), "Renamed");
    EXPECT_EQ(record.isPrivate, 1);
    EXPECT_EQ(record.isReadOnly, 0);
    EXPECT_EQ(record.category, 3);
    EXPECT_EQ(record.text(), "\r\nbody");

    // A move keeps the slots and re-hangs the record below its new parent.
    const int slotA = a->data();
    // Work goes on with the returned item, not with a, after a move.
    TreeItem* moved = document.MoveBranch(visible, a, b);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->data(), slotA);
    EXPECT_EQ(moved->parent(), b);
    EXPECT_EQ(document.mainStore().at(slotA).parentId, document.mainStore().at(b->data()).noteId);
    EXPECT_EQ(document.MoveBranch(visible, b, moved), nullptr) << "never into its own branch";

    // An item of another document changes nothing.
    NotesDocument other;
    // The first note of its own document, so its slot number also exists in this one; the number
    // alone can't tell the two apart.
    TreeItem* foreign = other.InsertNote(other.visibleTree(), nullptr, Note("X"));
    document.SetTitle(visible, foreign, "no");
    EXPECT_EQ(foreign->text(), "X");
}

TEST_F(NotesDocumentTest, AdoptedNotesHangByDepthAndTakeTheirTopLevelCategory)
{
    ReadNotesResult notes;
    notes.records = {Note("A"), Note("A1"), Note("A11"), Note("B")};
    // places runs parallel to records. With the depths set below, the notes read 0, 1, 2, 0: A11
    // hangs below A1, and B starts a new top-level branch.
    notes.places.resize(4);
    notes.records[0].category = 2;
    notes.places[0].expanded = true;
    notes.records[1].category = 5;
    notes.places[1].depth = 1;
    notes.places[2].depth = 2;
    const auto reset = Count(document, &NotesDocument::notesReset);
    document.AdoptStoredNotes(std::move(notes));

    EXPECT_EQ(*reset, 1);
    NoteTree& holding = document.holdingTree();
    ASSERT_EQ(holding.topLevelCount(), 2);
    TreeItem* a = holding.topLevelItem(0);
    EXPECT_TRUE(a->isExpanded());
    ASSERT_EQ(a->childCount(), 1);
    const NoteRecord& a1 = document.mainStore().at(a->child(0)->data());
    // A1 was stored with category 5 but takes the 2 of A, its top-level note.
    EXPECT_EQ(a1.category, 2);
    EXPECT_EQ(a1.parentId, document.mainStore().at(a->data()).noteId);
    EXPECT_EQ(document.mainStore().at(holding.topLevelItem(1)->data()).siblingOrder, 32);
    // Four notes fill slots 0 to 3, while the next note id is already one further on, at 5.
    EXPECT_EQ(document.nextIndex(), 4);
    EXPECT_EQ(document.nextNoteId(), 5);
}

} // namespace
} // namespace brenmoor
