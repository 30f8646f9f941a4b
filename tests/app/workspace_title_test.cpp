/*
 * Checks the window title a workspace builds from its document's path and modified state, how that
 * title is shortened to fit a width, and how trees, stores and note pane are tied together.
 * ResetTitle, RefreshTitle and a changing SetModified rebuild the title; ResetTitle also clears
 * the modified state. The width comes from a measure function and a room handed to
 * setTitleMeasure. Here the measure counts characters, so expected titles can be checked by
 * counting. Path and measure are set before the call that rebuilds the title.
 */
#include "support/notes_builder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brenmoor::test {
namespace {

class WorkspaceTitle : public ::testing::Test {
protected:
    WorkspaceTitle() { f.workspace.document().setPath(QStringLiteral("/home/ann/palm/notes.pdb")); }
    WorkspaceFixture f;
    // Must stay below f: members are initialized in the order of their declaration, and this
    // reference binds to a part of f.
    Workspace& w = f.workspace;
};

TEST_F(WorkspaceTitle, ShowsPathAndModifiedMark)
{
    std::vector<QString> titles;
    std::vector<bool> marks;
    QObject::connect(&w, &Workspace::titleChanged, [&](const QString& t) { titles.push_back(t); });
    QObject::connect(&w, &Workspace::modifiedChanged, [&](bool m) { marks.push_back(m); });
    w.ResetTitle();
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb]"));
    // The document was not modified before, so resetting the title reports no change of state.
    EXPECT_TRUE(marks.empty());

    w.SetModified(true);
    EXPECT_TRUE(w.document().isModified());
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb *]"));
    // A second mark rewrites nothing.
    w.SetModified(true);
    // One title came from ResetTitle and one from the first SetModified.
    EXPECT_EQ(titles.size(), 2u);
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_EQ(titles.back(), w.title());

    // RefreshTitle rebuilds the text and keeps the mark, where ResetTitle below drops it and
    // signals modifiedChanged with false.
    w.RefreshTitle();
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb *]"));

    w.ResetTitle();
    EXPECT_FALSE(w.document().isModified());
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb]"));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_FALSE(marks.back());

    w.SetModified(true);
    w.SetModified(false);
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb]"));
}

struct ShortenCase {
    QString path;
    int room; // in characters (the measure counts characters)
    QString title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShortenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShortenCase& c, std::ostream* os)
{
    *os << '"' << c.path.toStdString() << "\" in " << c.room;
}

class ShortenTitle : public ::testing::TestWithParam<ShortenCase> {};

// Each step takes one more character of the path in front of the file name; the
// file name and the modified mark always stay.
TEST_P(ShortenTitle, TakesCharactersBeforeTheFileName)
{
    const ShortenCase& c = GetParam();
    WorkspaceFixture f;
    // The measure and the path have to be in place before SetModified, which is the call that
    // builds the title checked here.
    f.workspace.setTitleMeasure([](const QString& text) { return int(text.size()); }, c.room);
    f.workspace.document().setPath(c.path);
    f.workspace.SetModified(true);
    EXPECT_EQ(f.workspace.title(), c.title);
}

// The whole title has 36 characters: 14 up to the bracket, 19 for the path and 3 for " *]". For
// 35, "efgh" gives way to "...", which saves one character. For 33, "/d" goes as well. For 5, even
// the 15 characters of the shortest form do not fit, and the title is left at that.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ShortenTitle,
    ::testing::Values(ShortenCase{"/abc/defgh/file.pdb", 36, "Brenmoor  -  [/abc/defgh/file.pdb *]"},
                      ShortenCase{"/abc/defgh/file.pdb", 35, "Brenmoor  -  [/abc/d.../file.pdb *]"},
                      ShortenCase{"/abc/defgh/file.pdb", 33, "Brenmoor  -  [/abc.../file.pdb *]"},
                      // Too little room: it eats into the text in front and stops when
                      // nothing changes any more.
                      ShortenCase{"/abc/defgh/file.pdb", 5, ".../file.pdb *]"},
                      // No separator: nothing to shorten.
                      ShortenCase{"file.pdb", 5, "Brenmoor  -  [file.pdb *]"}),
    [](const ::testing::TestParamInfo<ShortenCase>& info) {
        // "abc_defgh_file_pdb_in_36": the path's letters and digits, then the room.
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. Separators at the start are dropped, and the room tells the cases with the same
        // path apart.
        for (const QChar c : info.param.path) {
            if (c.isLetterOrNumber())
                name += char(c.toLatin1());
            else if (!name.empty())
                name += '_';
        }
        return name + "_in_" + std::to_string(info.param.room);
    });

TEST_F(WorkspaceTitle, StaysWholeWithoutAWindowToMeasure)
{
    w.document().setPath(QStringLiteral("/a/very/long/path/to/the/notes.pdb"));
    w.ResetTitle();
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/a/very/long/path/to/the/notes.pdb]"));
    // An empty client area: no shortening either.
    w.setTitleMeasure([](const QString& text) { return int(text.size()); }, 0);
    w.RefreshTitle();
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/a/very/long/path/to/the/notes.pdb]"));
}

TEST_F(WorkspaceTitle, ShortenedTitleComesBackWholeWhenThereIsRoom)
{
    // The whole title has 39 characters (14 + 24 + 1), so a room of 30 forces it to be shortened.
    w.setTitleMeasure([](const QString& text) { return int(text.size()); }, 30);
    w.ResetTitle();
    EXPECT_TRUE(w.title().endsWith(QStringLiteral(".../notes.pdb]")));
    EXPECT_LE(w.title().size(), 30);
    w.setTitleMeasure([](const QString& text) { return int(text.size()); }, 200);
    // The title is built again from the document's path, not from the shortened text, so nothing
    // is lost for good.
    w.RefreshTitle();
    EXPECT_EQ(w.title(), QStringLiteral("Brenmoor  -  [/home/ann/palm/notes.pdb]"));
}

TEST(WorkspaceBinding, TreesIndexTheirStores)
{
    WorkspaceFixture f;
    const Workspace& w = f.workspace;
    // Three trees index the same main store; the clipboard tree has a store of its own.
    EXPECT_EQ(w.document().visibleTree().store(), &w.document().mainStore());
    EXPECT_EQ(w.document().holdingTree().store(), &w.document().mainStore());
    EXPECT_EQ(w.document().privateTree().store(), &w.document().mainStore());
    EXPECT_EQ(w.document().clipboardTree().store(), &w.document().clipboardStore());
    EXPECT_FALSE(w.document().isModified());
    EXPECT_EQ(w.document().nextNoteId(), 1);
}

TEST(WorkspaceBinding, SelectingANoteShowsItInThePane)
{
    WorkspaceFixture f;
    ASSERT_TRUE(f.load({{0, 0, 0, "First", {}}, {0, 0, 0, "Second", "\r\nbody"}}));
    Workspace& w = f.workspace;
    // A null parent stands for the top level, so this is the second top-level note.
    w.document().visibleTree().selectItem(w.document().visibleTree().childAt(nullptr, 1));
    EXPECT_EQ(w.pane.currentIndex, 1);
    // The pane shows title and body as one text. The body carries its own leading line break,
    // which is what separates the two.
    EXPECT_EQ(w.pane.noteText, "Second\r\nbody");
    // While the trees are rebuilt the pane ignores the selection.
    w.display().treeBusy = true;
    w.document().visibleTree().selectItem(w.document().visibleTree().root());
    EXPECT_EQ(w.pane.currentIndex, 1);
}

} // namespace
} // namespace brenmoor::test
