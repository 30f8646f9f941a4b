/*
 * Checks the text search over a note tree: which notes an area covers, how letter case is matched
 * in code page bytes, and what a hit reports. TreeSearch walks the tree it is given, takes the
 * texts from the NoteStore and returns hits in tree order, while SearchPattern does the byte
 * matching and is also tested alone. The last search is remembered for the whole process. Stored
 * texts can be in an undecoded form, and searching them must give the same hits as the decoded
 * form without converting them.
 */
#include "search/tree_search.h"

#include "support/notes_builder.h"
#include "tree/display_state.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

class TreeSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.load({
            {0, 0, 0, "Note", "\r\nplain"},
            {1, 0, 0, "Caf\xe9 list", "\r\nfirst\tsecond\r\nNOTE here"},
            {2, 0, 0, "Deep", "\r\nnote"},
            {0, 0, 0, "Other", "\r\n\xc9t\xe9"},
            {1, 0, 0, "Both note", "\r\nnote again"},
            {0, 0, kAttrPrivate, "Hidden", "\r\nnote"},
        }));
        // This memory outlives a test, so it is reset here to keep one test's search from showing
        // in the next.
        processSearchMemory() = SearchMemory();
    }
    Workspace& ws() { return fx.workspace; }
    std::vector<QByteArray> run(SearchArea area, const QByteArray& pattern, bool matchCase,
                                const char* at = nullptr)
    {
        // Without a title the selection is left as it is, which does not matter for AllTrees.
        if (at)
            ws().document().visibleTree().selectItem(fx.find(ws().document().visibleTree(), at));
        TreeSearch search(ws().document().visibleTree(), ws().document().mainStore());
        std::vector<QByteArray> hits;
        for (const SearchResult& result : search.Search(area, pattern, matchCase))
            hits.push_back(result.title);
        return hits;
    }
    using Hits = std::vector<QByteArray>;
    WorkspaceFixture fx;
};

TEST_F(TreeSearchTest, LetterCaseFollowsMatchCaseAcrossTheCodePage)
{
    // Title and text are both searched: "Note" matches by its title, Deep by its text. A note that
    // matches in both, such as "Both note", is listed once.
    EXPECT_EQ(run(SearchArea::AllTrees, "note", false),
              (Hits{"Note", "Caf\xe9 list", "Deep", "Both note", "Hidden"}));
    EXPECT_EQ(run(SearchArea::AllTrees, "note", true), (Hits{"Deep", "Both note", "Hidden"}));
    EXPECT_EQ(run(SearchArea::AllTrees, "NOTE", true), (Hits{"Caf\xe9 list"}));
    // é against É, both ways.
    EXPECT_EQ(run(SearchArea::AllTrees, "CAF\xc9", false), (Hits{"Caf\xe9 list"}));
    EXPECT_EQ(run(SearchArea::AllTrees, "\xe9t\xe9", false), (Hits{"Other"}));
    EXPECT_EQ(run(SearchArea::AllTrees, "\xe9t\xe9", true), Hits{});
    EXPECT_EQ(run(SearchArea::AllTrees, "\xc9t\xe9", true), (Hits{"Other"}));
}

TEST_F(TreeSearchTest, TheAreasStartWhereTheCommandSays)
{
    // Covers the selected note and what lies below it; Note has an "e" too but is above the start.
    EXPECT_EQ(run(SearchArea::BelowCurrentTree, "e", false, "Caf\xe9 list"), (Hits{"Caf\xe9 list", "Deep"}));
    // CurrentTree goes up to the top-level note first, so the search from Deep starts at Note.
    EXPECT_EQ(run(SearchArea::CurrentTree, "e", false, "Deep"), (Hits{"Note", "Caf\xe9 list", "Deep"}));
    EXPECT_EQ(run(SearchArea::CurrentTree, "note", false, "Other"), (Hits{"Both note"}));
    // Nothing selected (areas 1 and 2) or an empty tree: nothing is searched.
    NoteTree unselected;
    // Inserted but not selected, so the two areas that need a selection have nowhere to start.
    unselected.insertItem(nullptr, "Note", 0, 1, 0);
    for (SearchArea area : {SearchArea::CurrentTree, SearchArea::BelowCurrentTree})
        EXPECT_TRUE(TreeSearch(unselected, ws().document().mainStore()).Search(area, "note", false).empty());
    // The temporary tree lives until the end of the whole statement, long enough for the search to
    // use it.
    EXPECT_TRUE(TreeSearch(NoteTree(), ws().document().mainStore())
                    .Search(SearchArea::AllTrees, "note", false)
                    .empty());
}

TEST_F(TreeSearchTest, HiddenPrivateNotesAreNeverFound)
{
    ws().display().privateHidden = true;
    // The search sees only the visible tree, so the refresh has to move the private note out of it
    // first.
    ws().RefreshTree();
    EXPECT_EQ(run(SearchArea::AllTrees, "note", true), (Hits{"Deep", "Both note"}));
}

TEST_F(TreeSearchTest, ANoteMatchingTwiceIsListedOnceOnOneLine)
{
    TreeSearch search(ws().document().visibleTree(), ws().document().mainStore());
    const auto& results = search.Search(SearchArea::AllTrees, "list", false);
    ASSERT_EQ(results.size(), 1u);
    // Each control character is replaced on its own: carriage return and line feed become one
    // space each, a tab becomes four. After " - " the leading line break therefore makes three
    // spaces in a row.
    EXPECT_EQ(SearchDisplayLine(results[0]), "Caf\xe9 list -   first    second  NOTE here");
    // The result keeps the text with its line breaks; only the display line is flattened.
    EXPECT_EQ(results[0].text, "\r\nfirst\tsecond\r\nNOTE here");
    EXPECT_EQ(results[0].item, fx.find(ws().document().visibleTree(), "Caf\xe9 list"));
    EXPECT_EQ(search.Search(SearchArea::AllTrees, "again", false).size(), 1u);
}

TEST_F(TreeSearchTest, UntouchedTextsAreSearchedAsStoredAndStayUntouched)
{
    const NoteStore& store = ws().document().mainStore();
    // Counts the texts already decoded, so the test can tell whether a search converted one.
    const auto converted = [&store] {
        int count = 0;
        for (qint32 i = 0; i < store.size(); ++i)
            count += store.at(i).storedText().isDecoded() ? 1 : 0;
        return count;
    };
    const auto hits = [&](const QByteArray& pattern, bool matchCase) {
        std::vector<std::pair<QByteArray, QByteArray>> found;
        TreeSearch search(ws().document().visibleTree(), store);
        for (const SearchResult& result : search.Search(SearchArea::AllTrees, pattern, matchCase))
            found.emplace_back(result.title, result.text);
        return found;
    };
    // Patterns with and without the bytes that tell the two forms apart.
    const std::vector<QByteArray> patterns = {"note", "NOTE here", "plain",     "\r\n",    "\n",
                                              "\r",   "d\r",       "d\r\nnote", "d\nnote", "\nnote"};
    const int before = converted();
    // At least one text must still be undecoded, or both passes would search the same form and
    // prove nothing.
    ASSERT_LT(before, store.size());
    std::vector<std::vector<std::pair<QByteArray, QByteArray>>> asStored;
    for (const QByteArray& pattern : patterns)
        for (const bool matchCase : {false, true})
            asStored.push_back(hits(pattern, matchCase));
    EXPECT_EQ(converted(), before);
    // The returned text is dropped: the call is made so that the second pass runs on decoded
    // texts.
    for (qint32 i = 0; i < store.size(); ++i)
        store.at(i).text();
    // Steps through asStored in the order it was filled, patterns outside and letter case inside;
    // both loops must keep that order.
    size_t at = 0;
    for (const QByteArray& pattern : patterns) {
        for (const bool matchCase : {false, true}) {
            // Printed as hex because some patterns are only line break characters.
            SCOPED_TRACE(testing::Message() << pattern.toHex().constData() << (matchCase ? " exact" : ""));
            EXPECT_EQ(hits(pattern, matchCase), asStored[at++]);
        }
    }
    // A line break as the program shows it is found; one as the file stores it is not.
    EXPECT_EQ(asStored[14], (std::vector<std::pair<QByteArray, QByteArray>>{
                                {"Caf\xe9 list", "\r\nfirst\tsecond\r\nNOTE here"}}));
    EXPECT_TRUE(asStored[16].empty());
}

TEST_F(TreeSearchTest, TheLastSearchIsRememberedAndAnEmptyOneDoesNothing)
{
    TreeSearch search(ws().document().visibleTree(), ws().document().mainStore());
    search.Search(SearchArea::AllTrees, "Caf\xe9", true);
    // The pattern arrives as code page bytes but is remembered as Unicode text.
    EXPECT_EQ(processSearchMemory().lastSearchText, QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(processSearchMemory().lastMatchCase, 1);
    search.Search(SearchArea::AllTrees, "", false);
    // An empty pattern leaves the results of the search before it in place, and the remembered
    // case setting as well.
    EXPECT_EQ(search.results().size(), 1u);
    EXPECT_EQ(processSearchMemory().lastMatchCase, 1);
}

TEST(SearchPatternTest, FindsEveryPlaceAndNothingElse)
{
    struct Case {
        QByteArray pattern;
        QByteArray text;
        bool matchCase;
        bool found;
    };
    // Some rows guard the shift after a mismatch: "aab" in "aaab" is missed if the search skips
    // past the second "a". Others guard letter case: \xff and \x9f lie 0x60 apart and \x9a and
    // \x8a 0x10, not the 0x20 of ASCII letters, so a fixed offset would fail. \xdf matches itself
    // but is not expanded to "ss".
    for (const Case& c : {Case{"abc", "xxabcxx", false, true}, Case{"ABC", "xxabc", false, true},
                          Case{"abc", "ab", false, false}, Case{"aab", "aaab", false, true},
                          Case{"\xff", "\x9f", false, true}, Case{"\x9a", "\x8a", false, true},
                          Case{"\xdf", "\xdf", false, true}, Case{"ss", "\xdf", false, false},
                          Case{"abc", "xxABC", true, false}, Case{"x", "", false, false},
                          Case{"qu", "QqU", false, true}, Case{"zab", "abzab", false, true},
                          Case{"abz", "zab", false, false}, Case{"quiz", "qui qUIZ", false, true},
                          Case{"z e", "Z E", false, true}, Case{"!!", "a!b!!", false, true},
                          Case{"zz", "z", false, false}, Case{"\xc9t\xc9", "x\xe9T\xe9", false, true}}) {
        EXPECT_EQ(SearchPattern(c.pattern, c.matchCase).occursIn(c.text), c.found)
            << c.pattern.toHex().constData() << " in " << c.text.toHex().constData();
    }
}

} // namespace
} // namespace brenmoor::test
