#include "search/tree_search.h"

#include "storage/note_store.h"
#include "storage/windows1252.h"
#include "tree/note_tree.h"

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

} // namespace

SearchMemory& processSearchMemory()
{
    static SearchMemory memory;
    return memory;
}

SearchPattern::SearchPattern(const QByteArray& pattern, bool matchCase)
    : pattern_(pattern), matchCase_(matchCase)
{
    if (matchCase_)
        return;
    const auto& upper = Upper().upper;
    for (char& c : pattern_)
        c = char(upper[quint8(c)]);
    // Horspool's shift: how far the window may move when its last byte (folded) is c.
    const int m = int(pattern_.size());
    skip_.fill(m);
    for (int i = 0; i + 1 < m; ++i)
        skip_[quint8(pattern_[i])] = m - 1 - i;
}

bool SearchPattern::occursIn(const QByteArray& haystack) const
{
    if (matchCase_)
        return View(haystack).find(View(pattern_)) != std::string_view::npos;

    // Horspool over folded bytes: no upper-cased copy of the note is made.
    const auto& upper = Upper().upper;
    const qsizetype m = pattern_.size();
    const qsizetype n = haystack.size();
    if (m == 0)
        return true;
    const auto* text = reinterpret_cast<const quint8*>(haystack.constData());
    const auto* needle = reinterpret_cast<const quint8*>(pattern_.constData());
    const quint8 last = needle[m - 1];
    for (qsizetype pos = 0; pos + m <= n;) {
        const quint8 tail = upper[text[pos + m - 1]];
        if (tail == last) {
            qsizetype i = m - 2;
            while (i >= 0 && upper[text[pos + i]] == needle[i])
                --i;
            if (i < 0)
                return true;
        }
        pos += skip_[tail];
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
            if (pattern.occursIn(note.title) || pattern.occursIn(note.text))
                results_.push_back({note.title, note.text, item});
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
