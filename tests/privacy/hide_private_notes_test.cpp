/*
 * Checks that private notes can be taken out of the visible tree and put back without changing the
 * outline, the saved bytes or the modified state. OnHidePrivateNotes is a toggle: it splits the
 * visible tree into a visible and a private part, or merges them again once the password check
 * lets it. The display filter works beside it with a holding tree for the branches it leaves out.
 * HideAfterLoad settles the state after a load from a setting and the password. Each test starts
 * from the same outline, loaded in SetUp.
 */
#include "privacy_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

constexpr quint8 kOpen = kFlagExpanded;
constexpr quint8 kPrivate = kAttrPrivate;
constexpr quint8 kBusiness = 1; // category slot 1, Display entry 2
// SetDisplayFilter takes this entry, not the slot stored with a note; 0 there turns the filter
// off.
constexpr int kShowBusiness = 2;

// Private notes at several depths, private siblings, notes that are not private below
// private ones (down to a private note below such a note), a private note at the top
// level with a sub-note that is not private, and a branch of another category.
const std::vector<NoteSpec> kNotes = {
    {0, kOpen, 0, "P"},
    {1, 0, kPrivate, "A"},
    {1, 0, 0, "B"},
    {1, kOpen, kPrivate, "C"},
    {2, kOpen, 0, "C1"},
    {3, kOpen, kPrivate, "C1x"},
    {4, 0, 0, "C1xy"},
    {2, 0, kPrivate, "C2"},
    {1, kFlagReadOnly, 0, "D"},
    {0, 0, kPrivate, "Q"},
    {1, 0, 0, "Q1"},
    {0, kOpen, kBusiness, "R"},
    {1, 0, kBusiness | kPrivate, "R1"},
    {1, 0, kBusiness, "R2"},
    {1, 0, kBusiness | kPrivate, "R3"},
    {0, 0, 0, "S"},
};
// In these outlines a plus marks an expanded note and brackets hold its sub-notes. The plus comes
// from the note's own flag, so it can stand without brackets, as in "C1x+" in the private tree.
const char kAll[] = "P+(A,B,C+(C1+(C1x+(C1xy)),C2),D),Q(Q1),R+(R1,R2,R3),S";
// A note whose parent is hidden moves up to its nearest visible ancestor, at the place the parent
// had: C1 comes under P, C1xy under C1, and Q1 to the top level.
const char kHiddenView[] = "P+(B,C1+(C1xy),D),Q1,R+(R2),S";

class HidePrivateNotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.load(kNotes));
        ASSERT_EQ(Outline(w.document().visibleTree()), kAll);
        // Connected after the load, so that only signals from the test's own steps are counted.
        QObject::connect(&w, &Workspace::modifiedChanged, [this] { ++modifiedSignals; });
    }
    QByteArray save() { return test::savedBytes(w); }
    // Every note's parent, flags and category, in visible order.
    std::vector<std::string> notes() const
    {
        std::vector<std::string> all;
        w.document().visibleTree().forEach([&](TreeItem* item) {
            const NoteRecord& note = f.record(item);
            // A note at the top level has no parent and gets "-" instead.
            const std::string parent = item->parent() ? item->parent()->text().toStdString() : "-";
            all.push_back(item->text().toStdString() + "<" + parent + " p" + std::to_string(note.isPrivate) +
                          " r" + std::to_string(note.isReadOnly) + " c" + std::to_string(note.category));
            return true;
        });
        return all;
    }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper only,
    // not the test that called it.
    void setPassword(const char* text) { ASSERT_TRUE(f.passwords.SetPassword(SecretText::fromText(text))); }

    PrivacyFixture f;
    // A reference into f, so f has to be declared first.
    Workspace& w = f.workspace;
    int modifiedSignals = 0;
};

TEST_F(HidePrivateNotesTest, HidingAndShowingNeverChangeTheOutline)
{
    const std::vector<std::string> before = notes();
    // Each round starts from the result of the one before, so a small shift in order or depth that
    // one round might leave would show up or grow.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(f.hiding.OnHidePrivateNotes());
        EXPECT_TRUE(f.state.privateHidden());
        EXPECT_EQ(Outline(w.document().visibleTree()), kHiddenView);
        // A private note keeps its private parent here, as C2 does under C. C1x stands at the top
        // level because its parent C1 stays visible.
        EXPECT_EQ(Outline(w.document().privateTree()), "A,C+(C2),C1x+,Q,R1,R3");
        ASSERT_TRUE(f.hiding.OnHidePrivateNotes());
        EXPECT_FALSE(f.state.privateHidden());
        EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
        EXPECT_TRUE(w.document().privateTree().isEmpty());
    }
    // Outline shows only titles, nesting and expansion; this also compares the private and
    // read-only flags and the category.
    EXPECT_EQ(notes(), before);
    EXPECT_EQ(modifiedSignals, 0);
}

TEST_F(HidePrivateNotesTest, WithTheDisplayFilterOnlyTheShownBranchesAreSplit)
{
    w.SetDisplayFilter(kShowBusiness);
    ASSERT_TRUE(f.hiding.OnHidePrivateNotes());
    EXPECT_EQ(Outline(w.document().visibleTree()), "R+(R2)");
    EXPECT_EQ(Outline(w.document().privateTree()), "R1,R3");
    // The branches held back by the filter stay whole, with private notes such as A and C still in
    // their places.
    EXPECT_EQ(Outline(w.document().holdingTree()), "P+(A,B,C+(C1+(C1x+(C1xy)),C2),D),Q(Q1),S");
    // Dropping the filter while hiding is on must split the returning branches too, or A, C and Q
    // would appear.
    w.SetDisplayFilter(0);
    EXPECT_EQ(Outline(w.document().visibleTree()), kHiddenView);
    ASSERT_TRUE(f.hiding.OnHidePrivateNotes());
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
}

TEST_F(HidePrivateNotesTest, ASaveWhileHiddenWritesTheSameBytesAsWhileShown)
{
    const QByteArray shown = save();
    ASSERT_FALSE(shown.isEmpty());

    ASSERT_TRUE(f.hiding.OnHidePrivateNotes());
    // C1xy is a hard case for the selection: its parent is C1 while hidden but the private C1x in
    // the full outline, so it has to move for the save and back.
    w.document().visibleTree().selectItem(f.find(w.document().visibleTree(), "C1xy"));
    EXPECT_EQ(save(), shown);
    // The user's view is back: hidden, the same note selected.
    EXPECT_EQ(Outline(w.document().visibleTree()), kHiddenView);
    EXPECT_EQ(w.document().visibleTree().selectedItem(), f.find(w.document().visibleTree(), "C1xy"));

    // Now both the filter and the hiding are on, and the save still has to gather notes from all
    // three trees.
    w.SetDisplayFilter(kShowBusiness);
    EXPECT_EQ(save(), shown);
    EXPECT_EQ(Outline(w.document().visibleTree()), "R+(R2)");

    // And the file reads back as the outline that was loaded.
    ASSERT_TRUE(LoadBytes(w, shown));
    // Hiding and filter were both on before this load, yet the whole outline is visible after it.
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
}

TEST_F(HidePrivateNotesTest, ShowingAsksForThePasswordWhenOneIsSet)
{
    setPassword("Sesame");
    ASSERT_TRUE(f.hiding.OnHidePrivateNotes()); // hiding never asks
    EXPECT_EQ(f.privacyUi.passwordDialogs, 0);

    // One entry per dialog: Cancel, a wrong text, the right one. Only the wrong text brings up a
    // message, hence the single entry in f.ui.shown.
    f.privacyUi.passwords = {std::nullopt, QStringLiteral("wrong"), QStringLiteral("Sesame")};
    EXPECT_FALSE(f.hiding.OnHidePrivateNotes());
    EXPECT_FALSE(f.hiding.OnHidePrivateNotes());
    EXPECT_TRUE(f.state.privateHidden());
    EXPECT_EQ(Outline(w.document().visibleTree()), kHiddenView);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, "Password Error");

    EXPECT_TRUE(f.hiding.OnHidePrivateNotes());
    EXPECT_FALSE(f.state.privateHidden());
    EXPECT_EQ(Outline(w.document().visibleTree()), kAll);
    EXPECT_EQ(f.privacyUi.passwordDialogs, 3);
}

TEST_F(HidePrivateNotesTest, CheckMarkAndIndicatorFollowTheState)
{
    std::vector<bool> reported;
    QObject::connect(&f.state, &PrivacyState::privateHiddenChanged,
                     [&](bool hidden) { reported.push_back(hidden); });
    f.hiding.OnHidePrivateNotes();
    EXPECT_TRUE(f.state.checkMarked());
    EXPECT_TRUE(f.state.indicatorVisible());
    f.hiding.OnHidePrivateNotes();
    EXPECT_FALSE(f.state.checkMarked());
    EXPECT_FALSE(f.state.indicatorVisible());
    // One report for each change of state, with no repeats.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(HidePrivateNotesTest, TheSelectionStaysOrFallsBackToTheFirstNote)
{
    w.document().visibleTree().selectItem(f.find(w.document().visibleTree(), "D"));
    f.hiding.OnHidePrivateNotes();
    EXPECT_EQ(w.document().visibleTree().selectedItem(), f.find(w.document().visibleTree(), "D"));
    f.hiding.OnHidePrivateNotes();
    EXPECT_EQ(w.document().visibleTree().selectedItem(), f.find(w.document().visibleTree(), "D"));

    // C2 is private and leaves the visible tree, so the selection goes to the root, here P, and
    // the pane has to follow it.
    w.document().visibleTree().selectItem(f.find(w.document().visibleTree(), "C2"));
    f.hiding.OnHidePrivateNotes();
    EXPECT_EQ(w.document().visibleTree().selectedItem(), w.document().visibleTree().root());
    EXPECT_EQ(w.pane.currentIndex, w.document().visibleTree().root()->data());
}

TEST_F(HidePrivateNotesTest, ReapplyHidingKeepsStateAndSelection)
{
    f.hiding.OnHidePrivateNotes();
    TreeItem* b = f.find(w.document().visibleTree(), "B");
    w.document().visibleTree().selectItem(b);
    // A note made private while hidden (as a paste brings them in).
    w.document().SetFlags(w.document().visibleTree(), f.find(w.document().visibleTree(), "S"), 1, -1);
    // Unlike OnHidePrivateNotes, this must not toggle: S joins the hidden notes and the others
    // stay hidden.
    f.hiding.ReapplyHiding();
    EXPECT_TRUE(f.state.privateHidden());
    EXPECT_EQ(Outline(w.document().visibleTree()), "P+(B,C1+(C1xy),D),Q1,R+(R2)");
    EXPECT_EQ(w.document().visibleTree().selectedItem(), f.find(w.document().visibleTree(), "B"));
    EXPECT_EQ(f.privacyUi.passwordDialogs, 0);
}

// One row of setting, password and typed answer, with the state and the number of dialogs expected
// from them.
struct AfterLoadCase {
    int hideOnLoad;       // "Options" / "Hide Private Notes"
    const char* password; // null: none
    std::optional<QString> typed;
    bool hiddenAfter;
    int dialogs;
};

// GoogleTest calls this to describe a failing case. Streaming a null char pointer is undefined, so
// "none" is written instead.
void PrintTo(const AfterLoadCase& c, std::ostream* out)
{
    *out << "hide on load " << c.hideOnLoad << ", password " << (c.password ? c.password : "none")
         << ", typed " << (c.typed ? c.typed->toStdString() : "cancel");
}

class HideAfterLoadTest : public HidePrivateNotesTest, public ::testing::WithParamInterface<AfterLoadCase> {};

TEST_P(HideAfterLoadTest, HidesThenShowsAsTheSettingSays)
{
    const AfterLoadCase& c = GetParam();
    if (c.password)
        setPassword(c.password);
    f.profile.writeInt(QStringLiteral("Options"), QStringLiteral("Hide Private Notes"), c.hideOnLoad);
    // At most one answer is needed; the rows that expect no dialog leave it in the queue.
    f.privacyUi.passwords = {c.typed};
    ASSERT_TRUE(f.load(kNotes));
    // A state left over from the database before does not turn the hiding into a show.
    f.state.setPrivateHidden(true);
    f.hiding.HideAfterLoad(f.profile);
    EXPECT_EQ(f.state.privateHidden(), c.hiddenAfter);
    EXPECT_EQ(Outline(w.document().visibleTree()), c.hiddenAfter ? kHiddenView : kAll);
    EXPECT_EQ(f.privacyUi.passwordDialogs, c.dialogs);
}

// With the setting at 1 notes are hidden and nothing is asked. At 0 they are shown at once if
// there is no password; otherwise one dialog decides, and Cancel or a wrong text leaves them
// hidden.
INSTANTIATE_TEST_SUITE_P(Cases, HideAfterLoadTest,
                         ::testing::Values(AfterLoadCase{1, nullptr, std::nullopt, true, 0},
                                           AfterLoadCase{1, "pw", std::nullopt, true, 0},
                                           AfterLoadCase{0, nullptr, std::nullopt, false, 0},
                                           AfterLoadCase{0, "pw", std::nullopt, true, 1},
                                           AfterLoadCase{0, "pw", QStringLiteral("bad"), true, 1},
                                           AfterLoadCase{0, "pw", QStringLiteral("pw"), false, 1}));

} // namespace
} // namespace brenmoor::test
