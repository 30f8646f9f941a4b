#include "search/tree_search.h"

#include "storage/note_store.h"
#include "storage/windows1252.h"
#include "tree/note_tree.h"

#include <cstring>
#include <string_view>

namespace brenmoor {

namespace {

// ToUpper1252 as a table, for the inner loop.
struct UpperTable {
    std::array<quint8, 256> upper{};
    UpperTable()
    {
        for (int c = 0; c < 256; ++c)
            upper[size_t(c)] = ToUpper1252(quint8(c));
    }
};

const UpperTable& Upper()
{
    static const UpperTable table;
    return table;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// How common a byte is in text, for choosing the byte to search for: the space
// first, then the letters by their frequency in English; everything else is rare.
int Commonness(quint8 folded)
{
    static constexpr char kLetters[] = "ETAOINSHRDLCUMWFGYPBVKJXQZ";
    if (folded == ' ')
        return 40;
    for (int rank = 0; kLetters[rank]; ++rank)
        if (folded == quint8(kLetters[rank]))
            return 30 - rank;
    return 0;
}

// Whether the note's title or text holds the pattern, keeping no converted copy of a
// text that was not converted yet. Such a text is searched as stored unless the
// pattern holds a line break byte: the program's form only puts a carriage return
// before every line feed, which a pattern without either neither matches nor spans
// (and letter case folding leaves both as they are).
bool Holds(const SearchPattern& pattern, const NoteRecord& note)
{
    if (pattern.occursIn(note.title))
        return true;
    const NoteText& text = note.storedText();
    if (const QByteArray* stored = text.undecodedStored()) {
        if (!pattern.holdsLineBreakBytes())
            return pattern.occursIn(*stored);
        return pattern.occursIn(text.decodedCopy());
    }
    return pattern.occursIn(text.decoded());
}

} // namespace

SearchMemory& processSearchMemory()
{
    static SearchMemory memory;
    return memory;
}

SearchPattern::SearchPattern(const QByteArray& pattern, bool matchCase)
    : pattern_(pattern), matchCase_(matchCase),
      holdsLineBreakBytes_(pattern.contains('\r') || pattern.contains('\n'))
{
    if (matchCase_ || pattern_.isEmpty())
        return;
    const auto& upper = Upper().upper;
    for (char& c : pattern_)
        c = char(upper[quint8(c)]);
    // The rarest byte of the pattern (the last of equals, so that a mismatch shows early).
    int best = 1 << 30;
    for (int i = 0; i < int(pattern_.size()); ++i) {
        const int commonness = Commonness(quint8(pattern_[i]));
        if (commonness <= best) {
            best = commonness;
            anchor_ = i;
        }
    }
    const quint8 folded = quint8(pattern_[anchor_]);
    for (int c = 0; c < 256 && formCount_ < 2; ++c)
        if (upper[size_t(c)] == folded)
            forms_[formCount_++] = quint8(c);
}

bool SearchPattern::foldedMatchAt(const quint8* text) const
{
    const auto& upper = Upper().upper;
    const auto* needle = reinterpret_cast<const quint8*>(pattern_.constData());
    for (qsizetype i = 0; i < pattern_.size(); ++i)
        if (upper[text[i]] != needle[i])
            return false;
    return true;
}

bool SearchPattern::occursIn(const QByteArray& haystack) const
{
    if (matchCase_)
        return View(haystack).find(View(pattern_)) != std::string_view::npos;
    const qsizetype m = pattern_.size();
    const qsizetype n = haystack.size();
    if (m == 0)
        return true;
    if (m > n || formCount_ == 0)
        return false;
    const auto* text = reinterpret_cast<const quint8*>(haystack.constData());
    // The anchor byte can stand from anchor_ to n - m + anchor_.
    const quint8* from = text + anchor_;
    const quint8* end = text + (n - m + anchor_ + 1);
    // The next place of each form, searched again only once it has been passed.
    const quint8* next[2] = {nullptr, nullptr};
    bool searched[2] = {false, false};
    while (from < end) {
        const quint8* found = nullptr;
        for (int f = 0; f < formCount_; ++f) {
            if (!searched[f] || (next[f] && next[f] < from)) {
                next[f] = static_cast<const quint8*>(memchr(from, forms_[f], size_t(end - from)));
                searched[f] = true;
            }
            if (next[f] && (!found || next[f] < found))
                found = next[f];
        }
        if (!found)
            return false;
        if (foldedMatchAt(found - anchor_))
            return true;
        from = found + 1;
    }
    return false;
}

TreeItem* TreeSearch::StartOf(SearchArea area, bool* siblings) const
{
    *siblings = false;
    switch (area) {
    case SearchArea::AllTrees:
        *siblings = true;
        return tree_.root();
    case SearchArea::CurrentTree: {
        TreeItem* item = tree_.selectedItem();
        while (item && item->parent())
            item = item->parent();
        return item;
    }
    case SearchArea::BelowCurrentTree:
        return tree_.selectedItem();
    }
    return nullptr;
}

const std::vector<SearchResult>& TreeSearch::Search(SearchArea area, const QByteArray& pattern,
                                                    bool matchCase)
{
    if (pattern.isEmpty())
        return results_;
    SearchMemory& memory = processSearchMemory();
    memory.lastSearchText = FromWindows1252(pattern);
    memory.lastMatchCase = matchCase ? 1 : 0;
    results_.clear();
    bool siblings = false;
    if (TreeItem* start = StartOf(area, &siblings))
        SearchBranch(start, SearchPattern(pattern, matchCase), siblings);
    return results_;
}

void TreeSearch::SearchBranch(TreeItem* item, const SearchPattern& pattern, bool siblings)
{
    for (; item; item = siblings ? tree_.nextSibling(item) : nullptr) {
        const qint32 index = item->data();
        if (index >= 0 && index < store_.size()) {
            const NoteRecord& note = store_.at(index);
            if (Holds(pattern, note))
                results_.push_back({note.title, note.textCopy(), item});
        }
        if (item->hasChildren())
            SearchBranch(item->child(0), pattern, true);
    }
}

QByteArray SearchDisplayForm(const QByteArray& text)
{
    QByteArray form;
    form.reserve(text.size());
    for (const char c : text) {
        if (c == '\t')
            form.append("    ");
        else if (c == '\r' || c == '\n')
            form.append(' ');
        else
            form.append(c);
    }
    return form;
}

QByteArray SearchDisplayLine(const SearchResult& result)
{
    return SearchDisplayForm(result.title) + " - " + SearchDisplayForm(result.text);
}

} // namespace brenmoor
