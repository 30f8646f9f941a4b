/*
 * Holds the two category lists and the first free slot, and answers lookups by name, index or
 * slot. The setters end in touch(), which sends changed() at once or, inside a Batch, leaves it to
 * the end of the outermost one.
 */
#include "categories/category_table.h"

namespace brenmoor {

CategoryTable::CategoryTable(QObject* parent) : QObject(parent) {}

void CategoryTable::touch()
{
    if (batchDepth_ > 0)
        pending_ = true;
    else
        Q_EMIT changed();
}

int CategoryTable::FindCategoryEntry(const std::vector<ComboEntry>& entries, const QByteArray& name)
{
    if (name.isEmpty())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text == name)
            return int(i);
    }
    return -1;
}

int CategoryTable::FindCategoryEntry(const QByteArray& name) const
{
    return FindCategoryEntry(items_, name);
}

int CategoryTable::displaySlot(int index) const
{
    // The 0 returned here is also a valid slot number, so a caller that must tell "ALL" from the
    // category in slot 0 has to look at the index, as RestoreState does.
    if (index < 0 || size_t(index) >= display_.size() || !display_[size_t(index)].entry)
        return 0;
    return display_[size_t(index)].entry->slot;
}

int CategoryTable::itemIndexOfSlot(int slot) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].entry && items_[i].entry->slot == slot)
            return int(i);
    }
    return 0;
}

const ComboEntry* CategoryTable::entryOfSlot(int slot) const
{
    for (const ComboEntry& entry : items_) {
        if (entry.entry && entry.entry->slot == slot)
            return &entry;
    }
    return nullptr;
}

void CategoryTable::setEntries(std::vector<ComboEntry> display, std::vector<ComboEntry> items)
{
    display_ = std::move(display);
    items_ = std::move(items);
    touch();
}

void CategoryTable::appendCategory(const QByteArray& text, std::shared_ptr<CategoryEntry> entry)
{
    // The items list takes a copy of the pointer before the Display list takes the original by
    // move, so both share one CategoryEntry.
    items_.push_back({text, entry});
    display_.push_back({text, std::move(entry)});
    touch();
}

bool CategoryTable::removeCategory(int index)
{
    // Removing item 2 also removes Display entry 3, so it needs at least three items and four
    // Display entries.
    if (index < 0 || size_t(index) >= items_.size() || size_t(index) + 1 >= display_.size())
        return false;
    if (!items_[size_t(index)].entry || display_[size_t(index) + 1].entry != items_[size_t(index)].entry)
        return false;
    items_.erase(items_.begin() + index);
    display_.erase(display_.begin() + index + 1);
    touch();
    return true;
}

void CategoryTable::setFirstFreeCategory(int slot)
{
    if (slot == firstFree_)
        return;
    firstFree_ = slot;
    touch();
}

void CategoryTable::clear()
{
    // The first free slot keeps its value.
    display_.clear();
    items_.clear();
    touch();
}

} // namespace brenmoor
