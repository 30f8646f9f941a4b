/*
 * Turns the categories into one byte array for the undo history and builds them up again from it.
 * CaptureState writes the application information, the first free slot, the item entries and then
 * the Display entries; RestoreState reads the same fields in the same order, so the two must
 * change together. Display entries are stored as indexes into the item entries, which is why the
 * items come first. RestoreState reads everything into local lists and touches the table, database
 * and filter only after the stream proves intact.
 */
#include "categories/category_history_state.h"

#include "categories/category_table.h"
#include "storage/pdb_file.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

#include <QDataStream>
#include <QIODevice>

#include <memory>
#include <vector>

namespace brenmoor {

namespace {

constexpr qint32 kOwnEntry = -1; // a Display entry that is no item entry ("ALL")

} // namespace

CategoryHistoryState::CategoryHistoryState(CategoryTable& table, NotesDocument& document,
                                           DisplayState& display)
    : table_(table), document_(document), display_(display)
{
    document_.history().addStateKeeper(this);
}

CategoryHistoryState::~CategoryHistoryState()
{
    // The destructor still calls into the document, so the document must outlive this object.
    document_.history().removeStateKeeper(this);
}

QByteArray CategoryHistoryState::CaptureState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    const PdbFile* database = document_.database().get();
    // With no open database an empty array holds the place of the application information, so the
    // fields after it stay in step.
    out << (database ? database->appInfo : QByteArray()) << qint32(table_.firstFreeCategory());
    const auto& items = table_.itemCategoryEntries();
    out << quint32(items.size());
    for (const ComboEntry& item : items) {
        out << item.text << bool(item.entry);
        if (item.entry)
            out << item.entry->categoryId << item.entry->slot;
    }
    // Display entries share their item entry's CategoryEntry; those that share none
    // ("ALL") keep their own.
    const auto& display = table_.displayEntries();
    out << quint32(display.size());
    for (const ComboEntry& shown : display) {
        // Sharing is found by comparing pointers, not values. Load gives "ALL" an entry of its own
        // with ID 0 and slot 0, so it matches no item even when a category sits in slot 0; it is
        // written as -1 followed by that entry.
        qint32 itemIndex = kOwnEntry;
        for (size_t i = 0; i < items.size() && shown.entry; ++i)
            if (items[i].entry == shown.entry)
                itemIndex = qint32(i);
        out << shown.text << itemIndex;
        if (itemIndex == kOwnEntry) {
            out << bool(shown.entry);
            if (shown.entry)
                out << shown.entry->categoryId << shown.entry->slot;
        }
    }
    return state;
}

void CategoryHistoryState::RestoreState(const QByteArray& state)
{
    QDataStream in(state);
    const auto readEntry = [&in]() -> std::shared_ptr<CategoryEntry> {
        bool present = false;
        in >> present;
        if (!present)
            return nullptr;
        quint8 id = 0;
        qint8 slot = 0;
        in >> id >> slot;
        return std::make_shared<CategoryEntry>(id, slot);
    };
    QByteArray appInfo;
    qint32 firstFree = CategoryTable::kNoFreeSlot;
    quint32 itemCount = 0;
    in >> appInfo >> firstFree >> itemCount;
    std::vector<ComboEntry> items;
    // Testing the status each time ends the loop soon after the data runs out, however large the
    // count read from it.
    for (quint32 i = 0; i < itemCount && in.status() == QDataStream::Ok; ++i) {
        ComboEntry item;
        in >> item.text;
        item.entry = readEntry();
        items.push_back(std::move(item));
    }
    quint32 displayCount = 0;
    in >> displayCount;
    std::vector<ComboEntry> display;
    for (quint32 i = 0; i < displayCount && in.status() == QDataStream::Ok; ++i) {
        ComboEntry shown;
        qint32 itemIndex = kOwnEntry;
        in >> shown.text >> itemIndex;
        if (itemIndex >= 0 && quint32(itemIndex) < items.size())
            shown.entry = items[size_t(itemIndex)].entry;
        else
            shown.entry = readEntry();
        display.push_back(std::move(shown));
    }
    // Only a state this keeper captured comes back; a damaged one changes nothing.
    if (in.status() != QDataStream::Ok)
        return;

    // The filter stays on the category it shows, wherever that entry now stands.
    const bool showsAll = display_.filterIndex == 0;
    // The filter index counts in the old list, so its slot is read before setEntries replaces that
    // list. With the filter at index 3 on slot 5, and slot 5 restored at index 4, the filter moves
    // to 4.
    const int filterSlot = table_.displaySlot(display_.filterIndex);

    if (PdbFile* database = document_.database().get())
        database->appInfo = appInfo;
    // Holds changed() back until the function ends, when lists, first free slot and filter index
    // all agree.
    CategoryTable::Batch batch(table_);
    table_.setEntries(std::move(display), std::move(items));
    table_.setFirstFreeCategory(firstFree);
    int filterIndex = 0;
    const auto& shown = table_.displayEntries();
    // Starts at 1 because "ALL" also carries slot 0 and must not pass for the category there.
    for (size_t i = 1; i < shown.size() && !showsAll && filterIndex == 0; ++i)
        if (shown[i].entry && shown[i].entry->slot == filterSlot)
            filterIndex = int(i);
    display_.filterIndex = filterIndex;
}

} // namespace brenmoor
