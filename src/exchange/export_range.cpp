/*
 * Turns an export range into a walk over the note tree. RangeStartItem picks the first item or
 * says why there is none, and ShowRangeStartError shows that reason to the user. The same start
 * and range then go to ForEachExportedNote, which hands each note that is taken to the caller's
 * visitor, and to CountUnexportedPrivateNotes, which counts what the walk left out. Both accept a
 * null start and return 0 for it.
 */
#include "exchange/export_range.h"

#include "storage/note_store.h"
#include "tree/note_tree.h"

#include <vector>

namespace brenmoor {

namespace {

// An item's data is the index of its record in the store. An index outside the store gives null:
// VisitBranch then skips the item itself but still walks its children.
const NoteRecord* RecordOf(const NoteStore& store, const TreeItem* item)
{
    const qint32 index = item->data();
    return index >= 0 && index < store.size() ? &store.at(index) : nullptr;
}

// The notes of item's branch and, with siblings, of its following siblings' branches.
int VisitBranch(const NoteTree& tree, const NoteStore& store, const TreeItem* item, int level, bool siblings,
                const ExportRange& range, const ExportVisitor& visit)
{
    int count = 0;
    // Only the outermost call may have siblings false, which keeps a selected note's neighbours
    // out. The recursive call passes true, because it starts at the first child and reaches the
    // others as siblings.
    for (; item; item = siblings ? tree.nextSibling(item) : nullptr) {
        if (const NoteRecord* record = RecordOf(store, item); record && range.takes(*record)) {
            visit(item, *record, level);
            ++count;
        }
        // Below a private note that was left out too: its other sub-notes still go.
        if (range.subNotes && item->hasChildren())
            count += VisitBranch(tree, store, item->child(0), level + 1, true, range, visit);
    }
    return count;
}

void Warn(Ui& ui, const char* text, const char* title)
{
    ui.message(QString::fromLatin1(text), QString::fromLatin1(title), Ui::Icon::Warning, Ui::Buttons::Ok);
}

} // namespace

bool ExportRange::takes(const NoteRecord& record) const
{
    return privateNotes || record.isPrivate == 0;
}

TreeItem* RangeStartItem(const NoteTree& tree, TreeItem* selected, const ExportRange& range, RangeStart* why)
{
    *why = RangeStart::Found;
    if (!selected) {
        if (tree.isEmpty())
            *why = RangeStart::EmptyTree;
        else if (!range.fromTopLevel())
            *why = RangeStart::NoSelection;
        return *why == RangeStart::Found ? tree.root() : nullptr;
    }
    if (!range.fromTopLevel())
        return selected;
    // Reached only with a selected item; without one, an empty tree was already reported above as
    // EmptyTree.
    if (tree.isEmpty())
        *why = RangeStart::EmptyTreeAll;
    return tree.root();
}

void ShowRangeStartError(Ui& ui, RangeStart why)
{
    switch (why) {
    case RangeStart::Found:
        break;
    case RangeStart::EmptyTree:
        Warn(ui, "Error : Couldn't find item to export !", "Export Error #1");
        break;
    case RangeStart::NoSelection:
        Warn(ui, "Error : Please select a note to export !", "Export Error #2");
        break;
    case RangeStart::EmptyTreeAll:
        Warn(ui, "Error : Couldn't find all items !", "Export Error #3");
        break;
    }
}

int ForEachExportedNote(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                        const ExportRange& range, const ExportVisitor& visit)
{
    if (!start)
        return 0;
    return VisitBranch(tree, store, start, 1, range.fromTopLevel(), range, visit);
}

int CountUnexportedPrivateNotes(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                                const ExportRange& range)
{
    if (range.privateNotes)
        return 0;
    int count = 0;
    std::vector<const TreeItem*> pending;
    // The count ignores range.subNotes and goes through whole branches, since deleting a note
    // takes its sub-notes along. A public note exported alone with one private sub-note gives 1.
    for (const TreeItem* top = start; top; top = range.fromTopLevel() ? tree.nextSibling(top) : nullptr) {
        pending.push_back(top);
        // The stack is empty again before the next top-level item. Its order differs from the
        // export order, which doesn't matter for a count.
        while (!pending.empty()) {
            const TreeItem* item = pending.back();
            pending.pop_back();
            if (const NoteRecord* record = RecordOf(store, item); record && record->isPrivate != 0)
                ++count;
            for (int row = 0; row < item->childCount(); ++row)
                pending.push_back(item->child(row));
        }
    }
    return count;
}

} // namespace brenmoor
