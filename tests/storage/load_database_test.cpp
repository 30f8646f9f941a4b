/*
 * Builds small databases in memory, loads them through a workspace and checks what arrives: the
 * note records in the main store, the tree built over them, the progress reports, the pane and any
 * message shown. Tree items carry an index into the main store, so many checks go from an item to
 * its record or compare the two. Two parameterized suites cover stored depths, one with sequences
 * that fit a tree and one with sequences that must be repaired. The other tests cover flags,
 * pictures, reloading, size, short records and resource databases.
 */
#include "support/notes_builder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brenmoor::test {
namespace {

// Titles count from N1 in file order, the same numbers the loader gives as note ids, so an outline
// such as "N1(N2)" also tells which record went where.
std::vector<NoteSpec> NotesAtDepths(const std::vector<int>& depths)
{
    std::vector<NoteSpec> notes;
    for (size_t i = 0; i < depths.size(); ++i)
        notes.push_back({depths[i], 0, 0, "N" + QByteArray::number(int(i + 1)), {}});
    return notes;
}

// A depth sequence as text for the case names and messages: "0_1_m1" or "0 1 -1".
std::string DepthsText(const std::vector<int>& depths, bool asName)
{
    std::string text;
    for (const int depth : depths) {
        if (!text.empty())
            text += asName ? "_" : " ";
        // Test names may hold only letters, digits and underscores, so a minus sign becomes "m" in
        // a name; messages keep the plain number.
        text += (asName && depth < 0 ? "m" + std::to_string(-depth) : std::to_string(depth));
    }
    return text;
}

// Entry i of each list belongs to note i + 1, so the three lists must be equally long. A parent id
// of 0 means top level.
struct DepthCase {
    std::vector<int> depths;
    std::vector<int> siblingOrders;
    std::vector<int> parentIds;
    QByteArray outline;
};

// GoogleTest finds this by its name and the argument's namespace, and prints the depths in a
// failure instead of the raw bytes of the struct.
void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << "depths " << DepthsText(c.depths, false);
}

class LoadDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(LoadDepths, NumbersSiblingsAndLinksParentsInFileOrder)
{
    const DepthCase& c = GetParam();
    WorkspaceFixture f;
    ASSERT_TRUE(f.load(NotesAtDepths(c.depths)));
    Workspace& w = f.workspace;
    // Asserted rather than expected, because the loop below indexes the store up to this count.
    ASSERT_EQ(w.document().nextIndex(), int(c.depths.size()));
    // Ids run from 1 to the number of notes, so the next free one is a step higher.
    EXPECT_EQ(w.document().nextNoteId(), int(c.depths.size()) + 1);
    for (size_t i = 0; i < c.depths.size(); ++i) {
        const NoteRecord& note = w.document().mainStore().at(int(i));
        EXPECT_EQ(note.inUse, 1);
        EXPECT_EQ(note.noteId, int(i + 1));
        EXPECT_EQ(note.siblingOrder, c.siblingOrders[i]) << "note " << i + 1;
        EXPECT_EQ(note.parentId, c.parentIds[i]) << "note " << i + 1;
    }
    EXPECT_EQ(Outline(w.document().visibleTree()), c.outline);
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
    EXPECT_FALSE(w.loadRepairedDepths());
    EXPECT_TRUE(f.ui.shown.empty());
}

// Sibling orders go up in steps of 16 and start again at 16 under each parent. In the first case
// N4 is the second top-level note and gets 32, while N5 is the first note under N4 and gets 16
// with parent id 4.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LoadDepths,
    ::testing::Values(
        DepthCase{{0, 1, 1, 0, 1}, {16, 16, 32, 32, 16}, {0, 1, 1, 0, 4}, "N1(N2,N3),N4(N5)"},
        DepthCase{{0, 1, 2, 1, 2}, {16, 16, 16, 32, 16}, {0, 1, 2, 1, 4}, "N1(N2(N3),N4(N5))"},
        DepthCase{{0, 1, 2, 3, 0, 1}, {16, 16, 16, 16, 32, 16}, {0, 1, 2, 3, 0, 5}, "N1(N2(N3(N4))),N5(N6)"}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return DepthsText(info.param.depths, true); });

// The sub-note is stored with category 5 but must end up with 2, the category of the top-level
// note above it. Its private and read-only marks are its own and must survive that change, and
// they must not spread to the parent.
TEST(LoadDatabase, SubNotesTakeTheTopLevelCategoryAndKeepTheirFlags)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({
        {0, 0, 2, "Top", "\r\nbody\r\nmore"},
        {1, kFlagReadOnly, 5 | kAttrPrivate, "Sub", {}},
        {0, kFlagVisible, 1, "Other", {}},
    }));
    const Workspace& w = f.workspace;
    const NoteRecord& top = w.document().mainStore().at(0);
    const NoteRecord& sub = w.document().mainStore().at(1);
    EXPECT_EQ(top.category, 2);
    EXPECT_EQ(top.title, "Top");
    EXPECT_EQ(top.text(), "\r\nbody\r\nmore");
    EXPECT_EQ(top.isPrivate, 0);
    EXPECT_EQ(sub.category, 2);
    EXPECT_EQ(sub.isPrivate, 1);
    EXPECT_EQ(sub.isReadOnly, 1);
    // The category is passed down only within one top-level note: the next one keeps its own.
    EXPECT_EQ(w.document().mainStore().at(2).category, 1);
    // 0x40 has no effect: the note is neither expanded nor anything else.
    EXPECT_EQ(Outline(w.document().visibleTree()), "Top(Sub),Other");
}

TEST(LoadDatabase, RestoresExpandedStatesEvenBelowCollapsedParents)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({
        {0, kFlagExpanded, 0, "Open", {}},
        {1, 0, 0, "Closed", {}},
        {2, kFlagExpanded, 0, "Inner", {}},
        {3, 0, 0, "Leaf", {}},
    }));
    const NoteTree& tree = f.workspace.document().visibleTree();
    // A plus sign marks an expanded item. "Inner" keeps its state although "Closed" above it is
    // collapsed.
    EXPECT_EQ(Outline(tree), "Open+(Closed(Inner+(Leaf)))");
    // Expanded, but out of sight until its parent opens.
    EXPECT_FALSE(tree.isVisible(f.find(tree, "Inner")));
    // A collapsed item is itself in sight, as its parent is open; only what lies below it is
    // hidden.
    EXPECT_TRUE(tree.isVisible(f.find(tree, "Closed")));
}

TEST(LoadDatabase, PictureNoteGetsItsBytesAndImages)
{
    const QByteArray picture = QByteArray::fromHex("8100ff00ff11");
    NoteSpec form{0, kFlagPicture, 0, "Sketch", {}};
    form.pictureWidth = 160;
    form.pictureHeight = 125;
    form.pictureData = picture;
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({form, {0, 0, 0, "Text", {}}}));
    const NoteRecord& note = f.workspace.document().mainStore().at(0);
    EXPECT_EQ(note.isPicture, 1);
    EXPECT_TRUE(note.text().isEmpty());
    EXPECT_EQ(note.title, "Sketch");
    EXPECT_EQ(note.pictureWidth, 160);
    EXPECT_EQ(note.pictureHeight, 125);
    EXPECT_EQ(note.pictureData, picture);
    // The expected size is derived from the length of the encoded record, not from the record's
    // fields, so the encoder and the loader have to agree.
    EXPECT_EQ(note.pictureSize(), EncodeSpec(form).size() - 6 - 7);
    const TreeItem* item = f.workspace.document().visibleTree().root();
    // A picture note has image 2, or 3 while selected; the text note after it has image 0.
    EXPECT_EQ(item->image(), 2);
    EXPECT_EQ(item->selectedImage(), 3);
    EXPECT_EQ(f.workspace.document().visibleTree().childAt(nullptr, 1)->image(), 0);
}

TEST(LoadDatabase, ReportsProgressAndShowsTheFirstNote)
{
    WorkspaceFixture f;
    // Loaded with a path of its own, because the progress text and the window title below both
    // quote it.
    ASSERT_TRUE(LoadBytes(f.workspace, BuildNotesDatabase(NotesAtDepths({0, 1, 0})), "/data/My Notes.pdb"));
    EXPECT_EQ(f.progress.opened, 1);
    EXPECT_EQ(f.progress.closed, 1);
    ASSERT_FALSE(f.progress.texts.empty());
    EXPECT_EQ(f.progress.texts.front(), QStringLiteral("Loading database\n/data/My Notes.pdb"));
    EXPECT_EQ(f.progress.rangeLow, 0);
    // The range ends at the number of records, and the bar moves one step for each of the three.
    EXPECT_EQ(f.progress.rangeHigh, 3);
    EXPECT_EQ(f.progress.step, 1);
    EXPECT_EQ(f.progress.steps, 3);

    const Workspace& w = f.workspace;
    EXPECT_FALSE(w.document().isModified());
    // The load must leave the tree no longer marked busy once it is done.
    EXPECT_FALSE(w.display().treeBusy);
    EXPECT_EQ(w.display().filterIndex, 0);
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/data/My Notes.pdb]"));
    // The first top-level item is selected and the pane shows its record, index 0.
    EXPECT_EQ(w.document().visibleTree().selectedItem(), w.document().visibleTree().root());
    EXPECT_EQ(w.pane.state, NotePane::State::Text);
    EXPECT_EQ(w.pane.currentIndex, 0);
}

TEST(LoadDatabase, EmptyDatabaseLeavesEverythingEmpty)
{
    WorkspaceFixture f;
    // Set beforehand, so that the check for an unmodified document below shows that loading clears
    // the mark.
    f.workspace.SetModified(true);
    ASSERT_TRUE(f.load({}));
    const Workspace& w = f.workspace;
    EXPECT_EQ(f.progress.rangeLow, 0);
    EXPECT_EQ(f.progress.rangeHigh, 0);
    EXPECT_EQ(w.document().nextIndex(), 0);
    // With no notes the ids still start at 1, as 0 stands for "no parent".
    EXPECT_EQ(w.document().nextNoteId(), 1);
    EXPECT_TRUE(w.document().visibleTree().isEmpty());
    EXPECT_TRUE(w.document().holdingTree().isEmpty());
    EXPECT_TRUE(w.document().privateTree().isEmpty());
    EXPECT_EQ(w.pane.state, NotePane::State::Empty);
    EXPECT_FALSE(w.document().isModified());
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(LoadDatabase, ReloadingASmallerDatabaseLeavesNoItemBeyondTheStoredNotes)
{
    WorkspaceFixture f;
    // Six notes first, then two into the same workspace: counters and tree must start afresh
    // instead of adding to what is there.
    ASSERT_TRUE(f.load(NotesAtDepths({0, 1, 1, 0, 1, 2})));
    ASSERT_TRUE(f.load(NotesAtDepths({0, 1})));
    const Workspace& w = f.workspace;
    EXPECT_EQ(w.document().nextIndex(), 2);
    EXPECT_EQ(w.document().nextNoteId(), 3);
    EXPECT_EQ(w.document().visibleTree().count(), 2);
    // An item's data is its index in the main store. One left over from the first load could hold
    // an index from 2 to 5, which no stored note has now.
    w.document().visibleTree().forEach([&](TreeItem* item) {
        EXPECT_LT(item->data(), w.document().nextIndex());
        return true;
    });
}

// The depths as stored in the file, and the tree they must lead to once repaired.
struct RepairCase {
    std::vector<int> storedDepths;
    QByteArray outline;
};

void PrintTo(const RepairCase& c, std::ostream* os)
{
    *os << "stored depths " << DepthsText(c.storedDepths, false);
}

class LoadRepairsDepths : public ::testing::TestWithParam<RepairCase> {};

// Records written elsewhere with depths that have no parent are kept, each under the
// nearest ancestor it can have, and the user is told once.
TEST_P(LoadRepairsDepths, PlacesEveryRecordAndTellsOnce)
{
    const RepairCase& c = GetParam();
    WorkspaceFixture f;
    ASSERT_TRUE(f.load(NotesAtDepths(c.storedDepths)));
    const Workspace& w = f.workspace;
    EXPECT_TRUE(w.loadRepairedDepths());
    EXPECT_EQ(w.document().visibleTree().count(), int(c.storedDepths.size()));
    EXPECT_EQ(Outline(w.document().visibleTree()), c.outline);
    // parentIds agree with the tree the records were placed in.
    w.document().visibleTree().forEach([&](TreeItem* item) {
        // The expected parent is read from the tree: the parent item's index leads to its record
        // and so to its id, or 0 at top level. A repair that moved the item but kept the old
        // parent id would fail here.
        const qint32 expected =
            item->parent() ? w.document().mainStore().at(item->parent()->data()).noteId : 0;
        EXPECT_EQ(w.document().mainStore().at(item->data()).parentId, expected) << item->text().constData();
        return true;
    });
    // One message, however many records were moved. It is asserted because the lines below read
    // the first entry.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Brenmoor"));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Information);
    EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::Ok);
    // The repair alone does not mark the document as modified.
    EXPECT_FALSE(w.document().isModified());
}

// A record can go at most one level below the one before it, and never above top level. In the
// last case N4, stored at 25 after N3 at 1, lands at 2 under N3, and N5 at -128 becomes top level.
// In {0, 3, 2} the 3 becomes 1, after which the 2 fits as it is.
INSTANTIATE_TEST_SUITE_P(Depths, LoadRepairsDepths,
                         ::testing::Values(RepairCase{{2, 0}, "N1,N2"},         // no parent at all
                                           RepairCase{{1, 1}, "N1(N2)"},        // the first is top level
                                           RepairCase{{0, 3, 2}, "N1(N2(N3))"}, // too deep a step
                                           RepairCase{{0, 1, -1, 1}, "N1(N2),N3(N4)"}, // negative
                                           RepairCase{{0, 1, 1, 25, -128}, "N1(N2,N3(N4)),N5"}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) {
                             return DepthsText(info.param.storedDepths, true);
                         });

// N1 to N20 go down one level each, from depth 0 to 19. N21 and N22 are stored at 20 and 21, one
// step deeper each time, so only the limit on depth can hold them back.
TEST(LoadDatabase, DepthsBeyondNineteenStayAtNineteen)
{
    std::vector<int> depths;
    for (int d = 0; d < 20; ++d)
        depths.push_back(d);
    depths.push_back(20);
    depths.push_back(21);
    WorkspaceFixture f;
    ASSERT_TRUE(f.load(NotesAtDepths(depths)));
    const NoteTree& tree = f.workspace.document().visibleTree();
    EXPECT_EQ(tree.count(), 22);
    const TreeItem* deepest = f.find(tree, "N20");
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(NoteTree::depth(deepest), 19);
    // No children: the two deeper notes become siblings of N20, not notes below it.
    EXPECT_EQ(deepest->childCount(), 0);
    EXPECT_EQ(NoteTree::depth(f.find(tree, "N21")), 19);
    EXPECT_EQ(NoteTree::depth(f.find(tree, "N22")), 19);
    // N20, N21 and N22 all hang under N19, so N22 is the third sibling: 3 * 16 = 48.
    EXPECT_EQ(f.record(f.find(tree, "N22")).siblingOrder, 48);
    EXPECT_EQ(f.ui.shown.size(), 1u);
}

TEST(LoadDatabase, MoreThanTenThousandNotesLoadWhole)
{
    constexpr int kNotes = 10'050;
    std::vector<NoteSpec> notes;
    notes.reserve(kNotes);
    // Depths repeat as 0, 1, 2, so each third note starts a new top-level branch, and notes with
    // an odd index are stored expanded.
    for (int i = 0; i < kNotes; ++i)
        notes.push_back({i % 3, quint8(i % 2 ? kFlagExpanded : 0), 0, "N" + QByteArray::number(i), {}});
    WorkspaceFixture f;
    ASSERT_TRUE(f.load(notes));
    const Workspace& w = f.workspace;
    EXPECT_EQ(w.document().nextIndex(), kNotes);
    EXPECT_EQ(w.document().visibleTree().count(), kNotes);
    // Rounded up, so it holds for other counts too: 10,050 notes give 3,350 at top level.
    EXPECT_EQ(w.document().visibleTree().topLevelCount(), (kNotes + 2) / 3);
    int expanded = 0;
    w.document().visibleTree().forEach([&](TreeItem* item) {
        expanded += item->isExpanded() ? 1 : 0;
        return true;
    });
    // All 5,025 odd-numbered notes count, also those without children, such as note 5 at depth 2:
    // the state is kept on a leaf as well.
    EXPECT_EQ(expanded, kNotes / 2);
    EXPECT_EQ(w.noteCount(), kNotes);
}

// The records hold zero bytes, so their lengths are passed in; without them the arrays would end
// at the first zero.
TEST(LoadDatabase, ShortRecordsLoadWithoutCrashing)
{
    // A zero-length record, a record of the flags byte alone, and a picture record
    // too short for its size fields.
    const std::vector<QByteArray> records = {QByteArray(), QByteArray(1, char(kFlagExpanded)),
                                             QByteArray("\x20\x00Pic\x00\x01", 7),
                                             QByteArray("\x00\x00Last\x00", 7)};
    WorkspaceFixture f;
    ASSERT_TRUE(LoadBytes(f.workspace, BuildRawDatabase(records, {}, TemplateAppInfo())));
    const Workspace& w = f.workspace;
    // Each short record still takes a place of its own, so "Last" is found at index 3.
    EXPECT_EQ(w.document().nextIndex(), 4);
    EXPECT_EQ(w.document().visibleTree().count(), 4);
    EXPECT_EQ(w.document().mainStore().at(3).title, "Last");
    // The short picture record loads as the decoder reads it.
    const DecodedRecord decoded = DecodeRecord(records[2].constData(), int(records[2].size()));
    // The fields below are compared with the decoder's own answer, so the test holds the loader to
    // that answer without fixing what it is.
    EXPECT_TRUE(decoded.truncatedPicture);
    EXPECT_EQ(w.document().mainStore().at(2).isPicture, decoded.isPicture ? 1 : 0);
    EXPECT_EQ(w.document().mainStore().at(2).title, decoded.title);
    EXPECT_EQ(w.document().mainStore().at(2).text(), decoded.text);
    EXPECT_EQ(w.document().mainStore().at(2).pictureData, decoded.pictureData);
}

TEST(LoadDatabase, ResourceDatabaseLoadsNothing)
{
    QByteArray bytes = BuildNotesDatabase(NotesAtDepths({0, 1}));
    WorkspaceFixture f;
    auto pdb = OpenPdbFromBytes(bytes, "/r.pdb");
    ASSERT_TRUE(pdb);
    // The bytes are those of an ordinary database; the mark is set after opening and before the
    // load looks at it.
    pdb->resource = true; // records of a resource database cannot be read as notes
    // The workspace takes over the opened file here, and LoadCurrentDatabase then reads from it,
    // so this has to come first.
    f.workspace.document().database().reset(std::move(pdb));
    f.workspace.LoadCurrentDatabase();
    EXPECT_EQ(f.workspace.document().nextIndex(), 0);
    EXPECT_TRUE(f.workspace.document().visibleTree().isEmpty());
    // The progress range still counts the two records, although neither becomes a note.
    EXPECT_EQ(f.progress.rangeHigh, 2);
    EXPECT_EQ(f.workspace.pane.state, NotePane::State::Empty);
}

} // namespace
} // namespace brenmoor::test
