// Loading the open database into the main store and holdingTree, and the sequence
// the main window runs around it.

#include "app/workspace.h"
#include "storage/notes_format.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <utility>

namespace brenmoor {

namespace {

constexpr int kLevels = Workspace::kMaxLevels;

// Records written elsewhere may claim a depth that has no parent in the outline so
// far. Such a record goes under the deepest ancestor it can have: never above the top
// level, never more than one level below the record before it, never below 19.
int PlaceableDepth(int storedDepth, bool firstRecord, int previousDepth)
{
    const int deepest = firstRecord ? 0 : qMin(previousDepth + 1, kLevels - 1);
    return qBound(0, storedDepth, deepest);
}

} // namespace

void Workspace::LoadDatabase()
{
    PdbFile* pdb = currentDatabase.get();
    const int entryCount = pdb ? qMax(0, pdb->entryCount) : 0;

    progress_.open(QStringLiteral("Loading database\n") + QDir::toNativeSeparators(databasePath));
    progress_.setRange(0, entryCount);
    progress_.setStep(1);
    progress_.setPosition(0);

    holdingTree.beginBulkUpdate();
    visibleTree.beginBulkUpdate();
    privateTree.beginBulkUpdate();
    holdingTree.deleteAllItems();
    visibleTree.deleteAllItems();
    privateTree.deleteAllItems();

    nextIndex = 0;
    nextNoteId = 1;
    loadRepairedDepths = false;
    mainStore.reserve(entryCount);

    std::array<int, kLevels> siblingCounters{};
    std::array<TreeItem*, kLevels> lastItems{};
    int previousDepth = 0;
    int topLevelCategory = 0;
    std::vector<TreeItem*> expandList;

    // The previous database's notes go first, all together: freeing each one only as
    // its slot is refilled interleaves thousands of frees with the new allocations.
    const int reused = std::min(entryCount, mainStore.size());
    for (int slot = 0; slot < reused; ++slot)
        mainStore.set(slot, NoteRecord());

    for (int i = 0; i < entryCount; ++i) {
        RecordView view;
        // Straight from the file image: the decoding below is the one copy of the bytes.
        if (PeekPdbRecord(*pdb, i, view) != 0) {
            // Only a resource database has records that cannot be read as notes;
            // there is nothing to place for them.
            progress_.stepIt();
            continue;
        }
        DecodedRecord decoded =
            (view.data && view.size > 0) ? DecodeRecord(view.data, view.size) : DecodedRecord{};

        const bool firstRecord = nextIndex == 0;
        const int depth = PlaceableDepth(decoded.depth, firstRecord, previousDepth);
        if (depth != decoded.depth)
            loadRepairedDepths = true;

        NoteRecord record;
        record.title = std::move(decoded.title);
        record.isPrivate = (quint32(view.flags) & kAttrPrivate) ? 1 : 0;
        record.isReadOnly = decoded.isReadOnly ? 1 : 0;
        record.isPicture = decoded.isPicture ? 1 : 0;
        if (record.isPicture == 1) {
            record.pictureWidth = decoded.pictureWidth;
            record.pictureHeight = decoded.pictureHeight;
            record.pictureData = std::move(decoded.pictureData);
        } else {
            record.text = std::move(decoded.text);
        }

        // A sub-note always carries the category of the top-level note above it.
        if (depth == 0)
            topLevelCategory = view.category;
        record.category = topLevelCategory;

        if (depth < previousDepth)
            std::fill(siblingCounters.begin() + depth + 1, siblingCounters.end(), 0);
        previousDepth = depth;
        siblingCounters[size_t(depth)] += 16;
        record.siblingOrder = siblingCounters[size_t(depth)];

        record.noteId = nextNoteId++;
        TreeItem* parent = depth == 0 ? nullptr : lastItems[size_t(depth - 1)];
        record.parentId = parent ? mainStore.at(parent->data()).noteId : 0;
        record.inUse = 1;

        const int slot = nextIndex;
        const int image = record.isPicture == 1 ? 2 : 0;
        TreeItem* item = holdingTree.insertItem(parent, record.title, image, image + 1, slot);
        mainStore.setWithGrowth(slot, std::move(record));
        ++nextIndex;
        lastItems[size_t(depth)] = item;
        if (item && (decoded.flags & kFlagExpanded))
            expandList.push_back(item);

        progress_.stepIt();
    }

    progress_.close();

    for (TreeItem* item : expandList)
        holdingTree.expand(item);

    privateTree.endBulkUpdate();
    visibleTree.endBulkUpdate();
    holdingTree.endBulkUpdate();
}

void Workspace::LoadCurrentDatabase()
{
    privateHidden = false;
    treeBusy = true;
    ResetTitle();
    displayFilterIndex = 0;

    LoadDatabase();
    LoadCategories();
    // Told after the combo entries exist, so that a view can select "ALL".
    Q_EMIT displayFilterChanged(displayFilterIndex);
    DistributeAfterLoad();

    treeBusy = false;
    ShowFirstNote();

    if (loadRepairedDepths) {
        ui_.message(QStringLiteral("Some notes of this database were stored at a level their place in the "
                                   "outline cannot have.\nThey have been placed under the nearest possible "
                                   "parent note."),
                    QStringLiteral("Brenmoor"), Ui::Icon::Information, Ui::Buttons::Ok);
    }
    // The after-load hiding of private notes follows here once privacy is in.
}

} // namespace brenmoor
