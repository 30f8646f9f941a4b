#include "tree/notes_document.h"

#include "storage/stored_notes.h"
#include "tree/edit_history.h"

#include <algorithm>
#include <array>
#include <utility>

namespace brenmoor {

namespace {

// Images 0/1 for a text note, 2/3 for a picture note.
int ImageFor(const NoteRecord& record)
{
    return record.isPicture == 1 ? 2 : 0;
}

} // namespace

NotesDocument::NotesDocument(QObject* parent) : QObject(parent)
{
    // The three main trees index the main store; only the TreeClipboard has its own.
    visibleTree_.setStore(&mainStore_);
    holdingTree_.setStore(&mainStore_);
    privateTree_.setStore(&mainStore_);
    clipboardTree_.setStore(&clipboardStore_);
    history_ = std::make_unique<EditHistory>(*this);
}

NotesDocument::~NotesDocument() = default;

int NotesDocument::noteCount() const
{
    // Unaffected by notes parked in the clipboard's own store.
    const int used = std::min(nextIndex_, mainStore_.size());
    int count = 0;
    for (int index = 0; index < used; ++index)
        if (mainStore_.at(index).inUse == 1)
            ++count;
    return count;
}

const NoteStore* NotesDocument::storeOf(const NoteTree& tree) const
{
    if (&tree == &visibleTree_ || &tree == &holdingTree_ || &tree == &privateTree_)
        return &mainStore_;
    if (&tree == &clipboardTree_)
        return &clipboardStore_;
    return nullptr;
}

NoteStore* NotesDocument::writableStoreOf(const NoteTree& tree)
{
    return const_cast<NoteStore*>(storeOf(tree));
}

int& NotesDocument::nextSlotOf(const NoteStore& store)
{
    return &store == &mainStore_ ? nextIndex_ : nextClipboardIndex_;
}

NoteRecord NotesDocument::recordOf(const NoteTree& tree, const TreeItem* item) const
{
    const NoteStore* store = storeOf(tree);
    if (!item || !store)
        return NoteRecord();
    return store->get(item->data());
}

NoteTree& NotesDocument::mainTreeHolding(const TreeItem* item)
{
    if (holdingTree_.contains(item))
        return holdingTree_;
    if (privateTree_.contains(item))
        return privateTree_;
    return visibleTree_;
}

NoteTree* NotesDocument::findMainItem(int index, TreeItem** item)
{
    for (NoteTree* tree : {&visibleTree_, &privateTree_, &holdingTree_}) {
        TreeItem* found = nullptr;
        tree->forEach([&](TreeItem* candidate) {
            if (candidate->data() != index)
                return true;
            found = candidate;
            return false;
        });
        if (found) {
            if (item)
                *item = found;
            return tree;
        }
    }
    return nullptr;
}

void NotesDocument::setPath(const QString& path)
{
    if (path == path_)
        return;
    path_ = path;
    Q_EMIT pathChanged(path_);
}

void NotesDocument::SetModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    Q_EMIT modifiedChanged(modified_);
}

TreeItem* NotesDocument::InsertNote(NoteTree& tree, TreeItem* parent, NoteRecord record,
                                    InsertRefusal* refusal)
{
    InsertRefusal ignored = InsertRefusal::None;
    InsertRefusal& why = refusal ? *refusal : ignored;
    why = InsertRefusal::None;

    NoteStore* store = writableStoreOf(tree);
    const int depth = parent ? NoteTree::depth(parent) + 1 : 0;
    if (depth >= kMaxLevels) {
        why = InsertRefusal::TooDeep;
        return nullptr;
    }
    if (store == &mainStore_ && noteCount() >= kMaxNotes) {
        why = InsertRefusal::TooMany;
        return nullptr;
    }
    if (!store || (parent && !tree.contains(parent))) {
        why = InsertRefusal::TreeFailed;
        return nullptr;
    }

    record.noteId = nextNoteId_++;
    record.parentId = parent ? store->get(parent->data()).noteId : 0;
    TreeItem* item = placeNote(tree, *store, parent, std::move(record));
    if (!item)
        why = InsertRefusal::TreeFailed;
    return item;
}

TreeItem* NotesDocument::RestoreNote(NoteTree& tree, TreeItem* parent, NoteRecord record)
{
    NoteStore* store = writableStoreOf(tree);
    if (!store || (parent && !tree.contains(parent)))
        return nullptr;
    nextNoteId_ = std::max(nextNoteId_, record.noteId + 1);
    return placeNote(tree, *store, parent, std::move(record));
}

TreeItem* NotesDocument::placeNote(NoteTree& tree, NoteStore& store, TreeItem* parent, NoteRecord record)
{
    int& nextSlot = nextSlotOf(store);
    record.inUse = 1;
    const int image = ImageFor(record);
    const QByteArray title = record.title;
    history_->childrenAboutToChange(tree, parent);
    store.setWithGrowth(nextSlot, std::move(record));

    TreeItem* item = tree.insertItem(parent, title, image, image + 1, nextSlot);
    if (!item) {
        // The slot stays free for the next note.
        store.set(nextSlot, NoteRecord());
        return nullptr;
    }
    ++nextSlot;
    if (&store == &mainStore_ && database_)
        ++database_->entryCount;
    history_->noteInserted(tree, item);
    Q_EMIT noteInserted(&tree, item);
    return item;
}

void NotesDocument::removeNote(NoteTree& tree, TreeItem* item)
{
    NoteStore* store = writableStoreOf(tree);
    if (store) {
        const qint32 index = item->data();
        NoteRecord record = store->get(index);
        record.inUse = 0;
        if (record.isPicture == 1)
            record.releasePicture();
        store->set(index, record);
    }
    tree.deleteItem(item);
    // Only notes of the database count; the clipboard's store keeps no record count.
    if (store == &mainStore_ && database_)
        database_->entryCount = std::max(0, database_->entryCount - 1);
}

void NotesDocument::RemoveBranch(NoteTree& tree, TreeItem* item)
{
    if (!item || !tree.contains(item))
        return;
    history_->branchAboutToBeRemoved(tree, item);
    Q_EMIT branchAboutToBeRemoved(&tree, item);
    // Deepest notes first, each removed as a leaf, as a tree control deletes them.
    std::vector<TreeItem*> pending{item};
    std::vector<TreeItem*> order;
    while (!pending.empty()) {
        TreeItem* current = pending.back();
        pending.pop_back();
        order.push_back(current);
        for (int row = current->childCount() - 1; row >= 0; --row)
            pending.push_back(current->child(row));
    }
    // Reversed pre-order visits every child before its parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        removeNote(tree, *it);
    Q_EMIT branchRemoved(&tree);
}

template <typename Change>
void NotesDocument::changeRecord(const NoteTree& tree, const TreeItem* item, Change change)
{
    NoteStore* store = writableStoreOf(tree);
    if (!item || !store || !tree.contains(item))
        return;
    const qint32 index = item->data();
    if (index < 0 || index >= store->size())
        return;
    NoteRecord record = store->get(index);
    const NoteRecord before = record;
    change(record);
    history_->recordChanged(tree, item, before, record);
    store->set(index, record);
    Q_EMIT recordChanged(store, index);
}

void NotesDocument::SetTitle(NoteTree& tree, TreeItem* item, const QByteArray& title)
{
    if (!item || !tree.contains(item))
        return;
    changeRecord(tree, item, [&](NoteRecord& record) { record.title = title; });
    tree.setText(item, title);
}

void NotesDocument::SetText(const NoteTree& tree, const TreeItem* item, const QByteArray& text)
{
    changeRecord(tree, item, [&](NoteRecord& record) { record.setText(text); });
}

void NotesDocument::SetFlags(const NoteTree& tree, const TreeItem* item, int isPrivate, int isReadOnly)
{
    changeRecord(tree, item, [&](NoteRecord& record) {
        if (isPrivate >= 0)
            record.isPrivate = isPrivate;
        if (isReadOnly >= 0)
            record.isReadOnly = isReadOnly;
    });
}

void NotesDocument::SetCategory(const NoteTree& tree, const TreeItem* item, int category)
{
    changeRecord(tree, item, [&](NoteRecord& record) { record.category = category; });
}

void NotesDocument::SetPicture(const NoteTree& tree, const TreeItem* item, qint32 width, qint32 height,
                               const QByteArray& data)
{
    changeRecord(tree, item, [&](NoteRecord& record) {
        record.pictureWidth = width;
        record.pictureHeight = height;
        record.releasePicture();
        // A block of the note's own, not shared with whoever produced the bytes.
        record.pictureData = QByteArray(data.constData(), data.size());
    });
}

void NotesDocument::ReplaceRecord(NoteTree& tree, TreeItem* item, const NoteRecord& replacement)
{
    if (!item || !tree.contains(item))
        return;
    changeRecord(tree, item, [&](NoteRecord& record) {
        const qint32 inUse = record.inUse;
        const qint32 noteId = record.noteId;
        const qint32 parentId = record.parentId;
        record = replacement;
        record.inUse = inUse;
        record.noteId = noteId;
        record.parentId = parentId;
    });
    const NoteRecord record = recordOf(tree, item);
    const int image = ImageFor(record);
    tree.setText(item, record.title);
    tree.setImages(item, image, image + 1);
}

void NotesDocument::SetSiblingOrder(const NoteTree& tree, const TreeItem* item, qint32 order)
{
    changeRecord(tree, item, [&](NoteRecord& record) { record.siblingOrder = order; });
}

TreeItem* NotesDocument::copyBranch(NoteTree& tree, TreeItem* item, TreeItem* newParent)
{
    const NoteRecord record = recordOf(tree, item);
    const int image = ImageFor(record);
    TreeItem* moved = tree.insertItem(newParent, record.title, image, image + 1, item->data());
    if (!moved)
        return nullptr;
    // The tree refuses no insert (limits are checked before a move starts), so a
    // child move cannot fail; should it ever, the rest stays below the old item
    // rather than looping.
    while (TreeItem* child = tree.firstChild(item)) {
        if (!copyBranch(tree, child, moved))
            break;
        tree.deleteItem(child);
    }
    return moved;
}

TreeItem* NotesDocument::MoveBranch(NoteTree& tree, TreeItem* item, TreeItem* newParent)
{
    // Moving a branch into itself would never end; callers refuse such drops.
    if (!item || !tree.contains(item) || (newParent && NoteTree::isSelfOrAncestor(item, newParent)))
        return nullptr;
    history_->branchAboutToMove(tree, item, newParent);
    TreeItem* moved = copyBranch(tree, item, newParent);
    if (!moved)
        return nullptr;
    tree.deleteItem(item);
    const qint32 parentId = newParent ? recordOf(tree, newParent).noteId : 0;
    changeRecord(tree, moved, [&](NoteRecord& record) { record.parentId = parentId; });
    Q_EMIT branchMoved(&tree, moved);
    return moved;
}

void NotesDocument::AdoptStoredNotes(ReadNotesResult notes)
{
    // The clipboard's notes outlive the database they were copied from: with bytes of
    // their own they let the previous file's image go with its notes.
    clipboardStore_.ownBytes();
    clipboardTree_.ownTexts();
    {
        NoteTree::BulkUpdate holding(holdingTree_);
        NoteTree::BulkUpdate visible(visibleTree_);
        NoteTree::BulkUpdate hidden(privateTree_);
        buildHoldingTree(notes);
    }
    Q_EMIT notesReset();
}

void NotesDocument::buildHoldingTree(ReadNotesResult& notes)
{
    holdingTree_.deleteAllItems();
    visibleTree_.deleteAllItems();
    privateTree_.deleteAllItems();

    nextIndex_ = 0;
    nextNoteId_ = 1;
    std::vector<NoteRecord>& records = notes.records;
    const int count = int(std::min(records.size(), notes.places.size()));
    records.resize(size_t(count));

    std::array<int, kMaxLevels> siblingCounters{};
    std::array<TreeItem*, kMaxLevels> lastItems{};
    std::array<qint32, kMaxLevels> lastNoteIds{}; // of lastItems, without reading their records
    int previousDepth = 0;
    int topLevelCategory = 0;
    NoteTree::reserveItems(count);

    // Note n goes into slot n: the records become the store as a whole, which lets the
    // previous database's notes go all together, and are completed where they lie in
    // the pass that takes them over.
    const std::vector<StoredPlace>& places = notes.places;
    mainStore_.adopt(std::move(records), [&](int slot, NoteRecord& record) {
        const StoredPlace& place = places[size_t(slot)];
        // The reader has placed every note where the outline can hold it.
        const int depth = std::clamp(place.depth, 0, kMaxLevels - 1);

        // A sub-note always carries the category of the top-level note above it.
        if (depth == 0)
            topLevelCategory = record.category;
        record.category = topLevelCategory;

        if (depth < previousDepth)
            std::fill(siblingCounters.begin() + depth + 1, siblingCounters.end(), 0);
        previousDepth = depth;
        siblingCounters[size_t(depth)] += 16;
        record.siblingOrder = siblingCounters[size_t(depth)];

        record.noteId = nextNoteId_++;
        TreeItem* parent = depth == 0 ? nullptr : lastItems[size_t(depth - 1)];
        record.parentId = parent ? lastNoteIds[size_t(depth - 1)] : 0;
        record.inUse = 1;

        const int image = ImageFor(record);
        TreeItem* item = holdingTree_.insertItem(parent, record.title, image, image + 1, slot);
        ++nextIndex_;
        lastItems[size_t(depth)] = item;
        lastNoteIds[size_t(depth)] = record.noteId;
        // Set while the item is at hand; the flag shows once it has children.
        if (item && place.expanded)
            holdingTree_.expand(item);
    });
}

PdbFile NotesDocument::ContainerToWrite(const QString& path)
{
    PdbFile pending;
    PdbFile* file = database_.get();
    if (!file)
        return pending;
    // Tens of thousands of entries would be copied only to be replaced: the list is
    // set aside while the rest is copied (nothing of which allocates, so nothing throws).
    std::vector<PdbEntry> entries = std::exchange(file->entries, {});
    pending = *file;
    file->entries = std::move(entries);
    pending.path = path;
    pending.writing = true;
    pending.errorFlag = false;
    return pending;
}

void NotesDocument::AdoptWrittenContainer(const QString& path, std::vector<PdbEntry> entries, int entryCount)
{
    PdbFile* file = database_.get();
    if (!file)
        return;
    file->path = path;
    file->writing = true;
    file->entries = std::move(entries);
    file->entryCount = entryCount;
}

void NotesDocument::ReleasePictures(const NoteTree& tree)
{
    NoteStore* store = writableStoreOf(tree);
    if (!store)
        return;
    tree.forEach([store](TreeItem* item) {
        NoteRecord record = store->get(item->data());
        if (record.isPicture == 1 && record.hasPictureBlock()) {
            record.releasePicture();
            store->set(item->data(), record);
        }
        return true;
    });
}

void NotesDocument::ClearStores()
{
    mainStore_.empty();
    clipboardStore_.empty();
}

void NotesDocument::EmptyClipboard()
{
    while (TreeItem* top = clipboardTree_.root())
        RemoveBranch(clipboardTree_, top);
    clipboardStore_.empty();
    nextClipboardIndex_ = 0;
}

} // namespace brenmoor
