#pragma once

// The search engine of the search dialog: finds the notes of a tree whose title or
// text contains a piece of text, depth-first, in one of three areas. Only the tree it
// is given is searched (the visible tree: hidden private notes and notes the Display
// filter holds back are never found). Text is the handheld's Windows-1252 bytes;
// without Match Case both sides are compared upper-cased by the code page's rules.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;

// One hit: title and text as stored, and the note's item in the searched tree.
struct SearchResult {
    QByteArray title;
    QByteArray text;
    TreeItem* item = nullptr;
};

// The entries of the area combo, in their order.
enum class SearchArea { AllTrees = 0, CurrentTree = 1, BelowCurrentTree = 2 };

// What the last search looked for; offered again when the dialog next opens. Lives
// for the run of the program and is not stored in the settings.
struct SearchMemory {
    QString lastSearchText;
    int lastMatchCase = 0;
};
SearchMemory& processSearchMemory();

// A pattern prepared for repeated matching. Without Match Case the search runs on
// the pattern's rarest letter (in both its cases) with the C library's memchr and
// compares the folded bytes around each place it occurs.
class SearchPattern {
public:
    SearchPattern(const QByteArray& pattern, bool matchCase);
    bool occursIn(const QByteArray& haystack) const;
    bool isEmpty() const { return pattern_.isEmpty(); }
    // Whether the pattern holds a carriage return or a line feed: only such a pattern
    // can tell a text as stored from the program's form of it.
    bool holdsLineBreakBytes() const { return holdsLineBreakBytes_; }

private:
    bool foldedMatchAt(const quint8* text) const;

    QByteArray pattern_; // upper-cased unless matchCase
    bool matchCase_;
    int anchor_ = 0;    // index of the byte searched for
    quint8 forms_[2]{}; // the bytes that fold to it
    int formCount_ = 0;
    bool holdsLineBreakBytes_ = false;
};

class TreeSearch {
public:
    TreeSearch(const NoteTree& tree, const NoteStore& store) : tree_(tree), store_(store) {}

    // Empties the results and searches the area; an empty pattern or a missing start
    // item (empty tree, nothing selected for areas 1 and 2) searches nothing.
    // Non-empty patterns are remembered in processSearchMemory().
    const std::vector<SearchResult>& Search(SearchArea area, const QByteArray& pattern, bool matchCase);

    // Appends the notes of item (and, with siblings, of its following siblings) and
    // of everything below them that contain the pattern, in depth-first order.
    void SearchBranch(TreeItem* item, const SearchPattern& pattern, bool siblings);

    const std::vector<SearchResult>& results() const { return results_; }
    void clear() { results_.clear(); }

    // The start item and siblings flag of an area; null when there is nothing to search.
    TreeItem* StartOf(SearchArea area, bool* siblings) const;

private:
    const NoteTree& tree_;
    const NoteStore& store_;
    std::vector<SearchResult> results_;
};

// The one-line form of a hit in the results list: title, " - ", text, with every tab
// as four spaces and every carriage return and line feed as one space.
QByteArray SearchDisplayLine(const SearchResult& result);
QByteArray SearchDisplayForm(const QByteArray& text);

} // namespace brenmoor
