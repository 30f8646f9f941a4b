#include "exchange/outline_builder.h"

#include "storage/note_store.h"
#include "tree/note_tree.h"

namespace brenmoor {

namespace {

OutlineNode NodeOf(const NoteRecord& note, const TreeItem* item)
{
    OutlineNode node;
    node.title = item->text();
    if (note.isPicture == 1) {
        node.isPicture = true;
        node.pictureWidth = note.pictureWidth;
        node.pictureHeight = note.pictureHeight;
        node.pictureData = note.pictureData;
    } else {
        node.body = BodyFromNoteText(note.text);
    }
    return node;
}

// Appends item (and, with subNotes, its branch) to into. The tree holds at most 20
// levels, so the recursion is shallow.
void AddBranch(const NoteStore& store, const TreeItem* item, const OutlineOptions& options,
               std::vector<OutlineNode>& into)
{
    const NoteRecord& note = store.at(item->data());
    std::vector<OutlineNode>* children = &into;
    if (note.isPrivate == 0 || options.includePrivate) {
        into.push_back(NodeOf(note, item));
        children = &into.back().children;
    }
    if (!options.subNotes)
        return;
    for (int row = 0; row < item->childCount(); ++row)
        AddBranch(store, item->child(row), options, *children);
}

} // namespace

Outline BuildOutline(const NoteTree& tree, const NoteStore& store, const std::vector<const TreeItem*>& starts,
                     const OutlineOptions& options)
{
    Outline outline;
    for (const TreeItem* start : starts)
        if (start && tree.contains(start))
            AddBranch(store, start, options, outline.notes);
    return outline;
}

std::vector<const TreeItem*> SelectedStart(const NoteTree& tree)
{
    if (const TreeItem* selected = tree.selectedItem())
        return {selected};
    return {};
}

std::vector<const TreeItem*> TopLevelStarts(const NoteTree& tree)
{
    std::vector<const TreeItem*> starts;
    starts.reserve(size_t(tree.topLevelCount()));
    for (int row = 0; row < tree.topLevelCount(); ++row)
        starts.push_back(tree.topLevelItem(row));
    return starts;
}

} // namespace brenmoor
