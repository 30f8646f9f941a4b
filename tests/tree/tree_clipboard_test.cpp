/*
 * Checks copying, cutting, pasting and clearing of note branches against a Workspace whose dialogs
 * are scripted. A typical test builds the visible tree from outlines, fills the clipboard with a
 * copy call or by building straight into clipboardTree(), selects a target and pastes. The outcome
 * is read back as a shape string, sibling orders, store records or the dialogs collected in
 * ui.shown. Selection and clipboard content carry over from one call to the next within a test, so
 * the order of steps decides where a paste lands and what it inserts.
 */
#include "tree/tree_clipboard.h"
#include "tree/tree_fixture.h"

#include <set>

namespace brenmoor::test {
namespace {

class TreeClipboardTest : public TreeFixture {
protected:
    void SetUp() override
    {
        // One entry object is shared by both lists. Its second number, 3, is the slot that pasted
        // notes are expected to get while the "Work" filter is on.
        const auto work = std::make_shared<CategoryEntry>(9, 3);
        ws.categories.setEntries({{"ALL", std::make_shared<CategoryEntry>(0, 0)}, {"Work", work}},
                                 {{"Work", work}});
        // Only signals carrying true are counted, so a return to unmodified leaves the number as
        // it is.
        QObject::connect(&ws, &Workspace::modifiedChanged, [this](bool on) { modifiedOn += on ? 1 : 0; });
    }
    void select(TreeItem* which) { ws.document().visibleTree().selectItem(which); }
    void select(const char* title) { select(item(title)); }
    TreeItem* top(int row) const { return ws.document().visibleTree().topLevelItem(row); }
    // The notes of the branch in pre-order with their titles and noteIds.
    std::vector<std::pair<QByteArray, qint32>> ids(TreeItem* branch) const
    {
        std::vector<std::pair<QByteArray, qint32>> all;
        for (TreeItem* it : branchOf(branch))
            all.emplace_back(it->text(), record(it).noteId);
        return all;
    }

    int reapplied = 0;
    int modifiedOn = 0;
    // ws belongs to the base class, so it is constructed before the clipboard and destroyed after
    // it; the callback can use it for the clipboard's whole lifetime.
    TreeClipboard clipboard{ws, [this] {
                                ++reapplied;
                                ws.RefreshTree();
                            }};
};

TEST_F(TreeClipboardTest, CopyBranchThenPasteIntoKeepsExpandedStates)
{
    // The count matches the six notes of the outline by hand, because build() leaves the
    // database's record count untouched.
    openDatabase(6);
    build({Outline("A", {Outline("A1", {"A1a"}).expanded(), "A2"}).expanded(), Outline("B", {"B1"})});
    select("A");
    clipboard.CopyBranch();
    // Copying changes nothing the user sees.
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1(A1a) A2) B(B1)");
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), item("A"));
    EXPECT_EQ(modifiedOn, 0);
    EXPECT_EQ(shape(ws.document().clipboardTree()), "A(A1(A1a) A2)");
    // The four copied notes take clipboard indexes 0 to 3, which makes 4 the next free one.
    EXPECT_EQ(ws.document().nextClipboardIndex(), 4);

    select("B");
    clipboard.PasteIntoCurrent();
    // After the existing children, expanded as the copied notes were.
    EXPECT_EQ(shape(ws.document().visibleTree()), "A(A1(A1a) A2) B(B1 A(A1(A1a) A2))");
    TreeItem* pasted = top(1)->child(1);
    EXPECT_EQ(ws.document().visibleTree().selectedItem(), pasted);
    EXPECT_TRUE(pasted->isExpanded());
    EXPECT_TRUE(pasted->child(0)->isExpanded());
    EXPECT_FALSE(pasted->child(1)->isExpanded());
    // B1 keeps 16 and the pasted branch gets the next step of 16.
    EXPECT_EQ(orders(ws.document().visibleTree(), top(1)), (std::vector<int>{16, 32}));
    // Six records plus the four pasted ones; the copies on the clipboard itself do not count as
    // records.
    EXPECT_EQ(recordCount(), 10);
    EXPECT_EQ(modifiedOn, 1);
    EXPECT_EQ(ws.pane.currentIndex, pasted->data());
}

TEST_F(TreeClipboardTest, EachPasteMakesNewIndependentNotes)
{
    openDatabase(3);
    build({Outline("A", {"A1", "A2"})});
    // Taken before the copy, so that the comparison further down shows the source branch kept its
    // titles and noteIds through both pastes.
    const auto original = ids(top(0));
    select("A");
    clipboard.CopyBranch();
    clipboard.PasteAsSuper();
    clipboard.PasteAsSuper();
    ASSERT_EQ(shape(ws.document().visibleTree()), "A(A1 A2) A(A1 A2) A(A1 A2)");

    std::set<qint32> noteIds;
    for (int row = 0; row < 3; ++row) {
        for (TreeItem* it : branchOf(top(row))) {
            // insert() reports false for a value already in the set, so a noteId reused within a
            // branch or between the three branches fails here.
            EXPECT_TRUE(noteIds.insert(record(it).noteId).second);
            // A top-level note has no parent item and must store parentId 0. For the others the id
            // has to be that of the new parent, not of the note they were copied from.
            const qint32 parentId = it->parent() ? record(it->parent()).noteId : 0;
            EXPECT_EQ(record(it).parentId, parentId);
        }
    }
    EXPECT_EQ(ids(top(0)), original);
    EXPECT_EQ(recordCount(), 9);

    // Editing one copy leaves the other alone.
    ws.document().SetText(ws.document().visibleTree(), top(1)->child(0), "changed");
    EXPECT_TRUE(record(top(2)->child(0)).text().isEmpty());
    EXPECT_TRUE(record(top(0)->child(0)).text().isEmpty());
}

TEST_F(TreeClipboardTest, APictureNotePastedTwiceHasTwoBlocksOfItsOwn)
{
    openDatabase(1);
    build({Outline("Pic").picture()});
    const QByteArray bytes = record(top(0)).pictureData;
    select(top(0));
    clipboard.CopyItem();
    clipboard.PasteAsSuper();
    clipboard.PasteAsSuper();
    ASSERT_EQ(ws.document().visibleTree().topLevelCount(), 3);
    EXPECT_EQ(top(1)->image(), 2);
    // QByteArray copies share one buffer until one of them is written to, so equal contents would
    // prove nothing here. Comparing addresses reveals sharing, and constData() is used because
    // data() would detach a shared buffer and hide it.
    const char* first = ws.document().mainStore().at(top(1)->data()).pictureData.constData();
    const char* second = ws.document().mainStore().at(top(2)->data()).pictureData.constData();
    EXPECT_NE(first, second);
    EXPECT_NE(first, ws.document().mainStore().at(top(0)->data()).pictureData.constData());

    // Removing the first copy moves the second one up to row 1, so top(1) below means the second
    // paste.
    ws.document().RemoveBranch(ws.document().visibleTree(), top(1));
    clipboard.ClearClipboard(false);
    EXPECT_EQ(record(top(0)).pictureData, bytes);
    EXPECT_EQ(record(top(1)).pictureData, bytes);
    EXPECT_EQ(ws.document().clipboardStore().size(), 0);
}

TEST_F(TreeClipboardTest, PasteAfterCurrentLandsDirectlyAfterTheSelection)
{
    struct Case {
        const char* selected; // null: nothing selected
        const char* shape;
    };
    for (const Case& c : {Case{"C", "A B C X"}, Case{"A", "A X B C"}, Case{nullptr, "X A B C"}}) {
        // Each round has to start from an empty tree, as build() appends to what is there. The
        // loop ends when row 0 no longer yields an item.
        while (TreeItem* first = top(0))
            ws.document().RemoveBranch(ws.document().visibleTree(), first);
        build({"A", "B", "C"});
        TreeItem* x = build({"X"}, &ws.document().clipboardTree());
        (void)x;
        // The conditional has the type TreeItem*, which picks the overload taking an item; a bare
        // nullptr would be ambiguous between the two.
        select(c.selected ? item(c.selected) : nullptr);
        clipboard.PasteAfterCurrent();
        EXPECT_EQ(shape(ws.document().visibleTree()), c.shape) << (c.selected ? c.selected : "none");
        // An insertion in the middle renumbers what follows. For "A X B C", X takes 32, B moves
        // from 32 to 48 and C from 48 to 64.
        EXPECT_EQ(orders(ws.document().visibleTree(), nullptr), (std::vector<int>{16, 32, 48, 64}));
        // Without this the next round would add a second X beside the first and paste both.
        clipboard.ClearClipboard(false);
    }
}

TEST_F(TreeClipboardTest, PasteIntoWithoutSelectionGoesLastAtTheTop)
{
    build({"A", "B"});
    build({"X"}, &ws.document().clipboardTree());
    clipboard.PasteIntoCurrent();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A B X");
}

TEST_F(TreeClipboardTest, PasteAsSuperGoesAfterThe255thTopLevelNote)
{
    std::vector<Outline> many;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("N" + std::to_string(i));
    for (const std::string& name : names)
        many.emplace_back(name.c_str());
    build(many);
    build({"X"}, &ws.document().clipboardTree());
    clipboard.PasteAsSuper();
    // Row 255 is the position after 255 notes, N0 to N254. X is inserted there instead of after
    // N299, and N255 moves on to row 256.
    EXPECT_EQ(top(255)->text(), "X");
    EXPECT_EQ(top(254)->text(), "N254");
    EXPECT_EQ(top(256)->text(), "N255");
}

TEST_F(TreeClipboardTest, PastedBranchTakesTheCategoryOfItsPlace)
{
    build({Outline("Top").cat(2)});
    build({Outline("X", {Outline("X1").cat(5)}).cat(5)}, &ws.document().clipboardTree());
    const auto categories = [this](TreeItem* branch) {
        std::vector<int> all;
        for (TreeItem* it : branchOf(branch))
            all.push_back(record(it).category);
        return all;
    };

    clipboard.PasteAsSuper(); // under "ALL" the copies keep theirs
    EXPECT_EQ(categories(top(1)), (std::vector<int>{5, 5}));

    select("Top");
    clipboard.PasteIntoCurrent(); // below a note: that note's
    EXPECT_EQ(categories(top(0)->child(0)), (std::vector<int>{2, 2}));

    ws.display().filterIndex = 1; // "Work", slot 3
    clipboard.PasteAsSuper();
    // Row 1 holds the first paste, so this one is at row 2. The filter's slot 3 replaces the
    // copied 5, and the 2 of "Top" plays no part because the branch is not pasted below it.
    EXPECT_EQ(categories(top(2)), (std::vector<int>{3, 3}));
}

TEST_F(TreeClipboardTest, PasteBelowAPrivateNoteMakesTheBranchPrivate)
{
    build({Outline("Secret").priv()});
    build({Outline("X", {"X1"})}, &ws.document().clipboardTree());
    select("Secret");
    clipboard.PasteIntoCurrent();
    // The walk covers Secret, X and X1, so the flag must reach the grandchild and not just the
    // pasted root.
    for (TreeItem* it : branchOf(top(0)))
        EXPECT_EQ(record(it).isPrivate, 1) << it->text().toStdString();
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(TreeClipboardTest, PrivateNotesPastedWhileHiddenAreHiddenWithAWarning)
{
    build({"A", "B"});
    build({Outline("X", {Outline("X1").priv()})}, &ws.document().clipboardTree());
    ws.display().privateHidden = true;
    select("B");
    clipboard.PasteAfterCurrent();
    EXPECT_EQ(reapplied, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Warning : Some Private notes were pasted and are now hidden");
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
    // Only the private sub-note leaves the visible tree; its public parent X stays where it was
    // pasted.
    EXPECT_EQ(shape(ws.document().visibleTree()), "A B X");
    EXPECT_EQ(shape(ws.document().privateTree()), "X1");

    // Without private notes in it, the pasted branch is selected instead.
    clipboard.ClearClipboard(false);
    build({"Y"}, &ws.document().clipboardTree());
    clipboard.PasteAsSuper();
    // Still the count from the first paste: nothing had to be hidden this time.
    EXPECT_EQ(reapplied, 1);
    EXPECT_EQ(ws.document().visibleTree().selectedItem()->text(), "Y");
}

TEST_F(TreeClipboardTest, CopyWithoutSelectionEmptiesTheClipboard)
{
    // The note pane keeps a note selected while there is one: only an empty tree has
    // no selection.
    for (auto copy : {&TreeClipboard::CopyItem, &TreeClipboard::CopyBranch, &TreeClipboard::CutBranch}) {
        // Refilled in each round, so that an empty clipboard afterwards is the work of the call
        // under test and not left over from the round before.
        build({"Z"}, &ws.document().clipboardTree());
        (clipboard.*copy)();
        EXPECT_TRUE(clipboard.isEmpty());
        EXPECT_EQ(ws.document().nextClipboardIndex(), 0);
    }
    // Pasting from an empty clipboard must neither add notes nor mark the workspace modified.
    clipboard.PasteAsSuper();
    clipboard.PasteAfterCurrent();
    clipboard.PasteIntoCurrent();
    EXPECT_TRUE(ws.document().visibleTree().isEmpty());
    EXPECT_EQ(modifiedOn, 0);
}

TEST_F(TreeClipboardTest, CopyItemTakesTheNoteAlone)
{
    build({Outline("A", {"A1"}).expanded()});
    select("A");
    clipboard.CopyItem();
    EXPECT_EQ(shape(ws.document().clipboardTree()), "A");
    EXPECT_EQ(ws.document().nextClipboardIndex(), 1);
}

TEST_F(TreeClipboardTest, CutRemovesWithoutAskingAndPasteBringsItBack)
{
    // A, A1, B and C make four records. The cut takes two of them away and the paste adds two
    // again; H is left out of the count because the fixture restores it after adding.
    openDatabase(4);
    build({Outline("A", {"A1"}), "B", "C"});
    const QByteArray text = "body";
    ws.document().SetText(ws.document().visibleTree(), item("A1"), text);
    // A hidden private branch below the cut branch stays where it is.
    hideBelow("A", Outline("H").priv());

    select("A");
    clipboard.CutBranch();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shape(ws.document().visibleTree()), "B C");
    EXPECT_EQ(shape(ws.document().privateTree()), "H");
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(modifiedOn, 1);

    select("C");
    clipboard.PasteAfterCurrent();
    EXPECT_EQ(shape(ws.document().visibleTree()), "B C A(A1)");
    EXPECT_EQ(record(top(2)->child(0)).text(), text);
    EXPECT_EQ(recordCount(), 4);
}

TEST_F(TreeClipboardTest, ClearingAsksOnlyWhenAskedAndSomethingIsThere)
{
    clipboard.ClearClipboard(true); // empty: no question
    EXPECT_TRUE(ui.shown.empty());

    build({"A"});
    select("A");
    clipboard.CopyBranch();
    // The answer has to be set beforehand, since the question is asked and answered inside the
    // ClearClipboard() call.
    ui.setNextAnswer(Ui::Answer::No);
    clipboard.ClearClipboard(true);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Clear contents of Tree Clipboard ?");
    EXPECT_EQ(ui.shown[0].title, "Clear Clipboard");
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::YesNo);
    EXPECT_FALSE(clipboard.isEmpty());
    // After No the content can still be pasted (into another database, say).
    clipboard.PasteAsSuper();
    EXPECT_EQ(shape(ws.document().visibleTree()), "A A");

    ui.setNextAnswer(Ui::Answer::Yes);
    clipboard.ClearClipboard(true);
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(ws.document().clipboardStore().size(), 0);
    EXPECT_EQ(shape(ws.document().visibleTree()), "A A");
}

TEST_F(TreeClipboardTest, PastesBeyondTheLimitsAreRefusedBeforeAnythingChanges)
{
    openDatabase(20);
    build({chain(15)}); // L0 .. L14, L14 at depth 14
    build({chain(6, "X")}, &ws.document().clipboardTree());

    // Depth counts from 0. Below L14 the chain X0 to X5 would take depths 15 to 20, one too many;
    // below L13 it takes 14 to 19 and just fits.
    select("L14");
    clipboard.PasteIntoCurrent(); // X5 would land at depth 20
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "The clipboard cannot be pasted there: notes can be nested at most 20 levels deep.");
    EXPECT_EQ(ws.document().visibleTree().count(), 15);
    EXPECT_EQ(modifiedOn, 0);

    select("L13");
    clipboard.PasteIntoCurrent(); // X5 at depth 19: the deepest the file holds
    // The 15 notes of the first chain plus the six pasted ones.
    EXPECT_EQ(ws.document().visibleTree().count(), 21);
    EXPECT_EQ(ui.shown.size(), 1u);

    // Room for fewer notes than the clipboard holds.
    const int before = ws.document().visibleTree().count();
    std::vector<Outline> filler;
    std::vector<std::string> names;
    // Fills the database up to four notes short of the limit, too few places for the six on the
    // clipboard. The filler goes to the holding tree, so the visible count can still show that the
    // refused paste added nothing.
    for (int i = ws.noteCount(); i < Workspace::kMaxNotes - 4; ++i)
        names.push_back("F" + std::to_string(i));
    for (const std::string& name : names)
        filler.emplace_back(name.c_str());
    build(filler, &ws.document().holdingTree());
    clipboard.PasteAsSuper();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, "The clipboard cannot be pasted: a database can hold at most 10,000 notes.");
    EXPECT_EQ(ws.document().visibleTree().count(), before);
}

TEST_F(TreeClipboardTest, ExpandedStatesOfAnyNumberOfNotesSurviveACopy)
{
    std::vector<Outline> children;
    std::vector<std::string> names;
    for (int i = 0; i < 10050; ++i)
        names.push_back("C" + std::to_string(i));
    for (const std::string& name : names)
        children.push_back(Outline(name.c_str(), {"leaf"}).expanded());
    build({Outline("Root", children).expanded()});
    select("Root");
    clipboard.CopyBranch();
    int expanded = 0;
    ws.document().clipboardTree().forEach([&](TreeItem* it) {
        expanded += it->isExpanded() ? 1 : 0;
        return true;
    });
    // The 10,050 children plus Root; the leaves were built collapsed and must stay so.
    EXPECT_EQ(expanded, 10051);
}

} // namespace
} // namespace brenmoor::test
