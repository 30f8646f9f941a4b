#include "tree/lifted_notes.h"

#include "storage/note_store.h"
#include "tree/note_tree.h"

#include <unordered_map>

namespace brenmoor {

namespace {

const NoteRecord* RecordOf(const NoteStore& store, const TreeItem* item)
{
    const qint32 index = item ? item->data() : -1;
    return index >= 0 && index < store.size() ? &store.at(index) : nullptr;
}

} // namespace

void ReturnLiftedNotes(NoteTree& tree, const NoteStore& store, std::vector<TreeItem*>& parents)
{
    std::unordered_map<qint32, TreeItem*> byNoteId;
    std::vector<TreeItem*> lifted;
    tree.forEach([&](TreeItem* item) {
        const NoteRecord* record = RecordOf(store, item);
        if (!record)
            return true;
        byNoteId.emplace(record->noteId, item);
        const NoteRecord* parent = RecordOf(store, item->parent());
        const qint32 actualParentId = parent ? parent->noteId : 0;
        // A lifted note may have turned private since (its shown parent's branch was
        // made private): it still belongs below its own parent.
        if (record->parentId != 0 && record->parentId != actualParentId)
            lifted.push_back(item);
        return true;
    });
    // Reparenting keeps every item, so the pointers gathered above stay valid
    // whatever order the notes go back in.
    for (TreeItem* item : lifted) {
        const auto found = byNoteId.find(RecordOf(store, item)->parentId);
        if (found == byNoteId.end())
            continue;
        TreeItem* parent = found->second;
        // Only the refresh lifts notes, and only out of private notes; any other
        // mismatch is left as it is.
        const NoteRecord* parentRecord = RecordOf(store, parent);
        if (!parentRecord || parentRecord->isPrivate != 1)
            continue;
        if (tree.reparentInBulk(item, parent))
            parents.push_back(parent);
    }
}

} // namespace brenmoor
