/*
 * Turns the notes that ForEachExportedNote delivers into a nested Outline. BuildOutline first
 * collects flat nodes together with index lists of their children, then moves each node into its
 * parent from the last back to the first, and finally moves the roots out. NodeOf fills one node
 * from its record and takes the title from the tree item.
 */
#include "exchange/outline_builder.h"

#include "storage/note_store.h"
#include "tree/note_tree.h"

#include <unordered_map>
#include <utility>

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
        node.body = BodyFromNoteText(note.textCopy());
    }
    return node;
}

} // namespace

Outline BuildOutline(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                     const ExportRange& range)
{
    // The exported notes in export order, each under its nearest exported ancestor.
    std::vector<OutlineNode> nodes;
    std::vector<std::vector<size_t>> children;
    std::vector<size_t> roots;
    std::unordered_map<const TreeItem*, size_t> indexOf;
    ForEachExportedNote(tree, store, start, range, [&](const TreeItem* item, const NoteRecord& record, int) {
        const size_t index = nodes.size();
        std::vector<size_t>* siblings = &roots;
        for (const TreeItem* up = item->parent(); up; up = up->parent()) {
            // Ancestors that were not exported are absent from indexOf, so the climb passes over
            // them; with none found the note becomes a root.
            if (const auto found = indexOf.find(up); found != indexOf.end()) {
                siblings = &children[found->second];
                break;
            }
        }
        // This must come before children grows below, because siblings may point into that vector
        // and growing it can move its elements.
        siblings->push_back(index);
        indexOf.emplace(item, index);
        nodes.push_back(NodeOf(record, item));
        children.emplace_back();
    });
    // A note's sub-notes come after it: complete the nodes from the last one back.
    for (size_t index = nodes.size(); index-- > 0;)
        for (const size_t child : children[index])
            nodes[index].children.push_back(std::move(nodes[child]));
    Outline outline;
    outline.notes.reserve(roots.size());
    for (const size_t root : roots)
        outline.notes.push_back(std::move(nodes[root]));
    return outline;
}

} // namespace brenmoor
