/*
 * Keeps notes in numbered slots and ends byte sharing where a record needs its own. records_ and
 * readOnly_ are resized together. Each write to a slot is followed by noteReadOnly() for it.
 */
#include "storage/note_store.h"

#include <algorithm>
#include <utility>

namespace brenmoor {

NoteRecord NoteRecord::duplicated() const
{
    NoteRecord copy = *this;
    // The copy still shares the picture block; building from pointer and size allocates a separate
    // one.
    if (isPicture == 1 && pictureData.size() > 0)
        copy.pictureData = QByteArray(pictureData.constData(), pictureData.size());
    else
        copy.pictureData = QByteArray();
    return copy;
}

void NoteRecord::ownBytes()
{
    if (!title.isNull())
        title = QByteArray(title.constData(), title.size());
    text_.ownBytes();
}

NoteRecord NoteStore::get(int index) const
{
    if (index < 0 || index >= size())
        return NoteRecord();
    return records_[size_t(index)];
}

bool NoteStore::set(int index, const NoteRecord& record)
{
    if (index < 0 || index >= size())
        return false;
    records_[size_t(index)] = record;
    noteReadOnly(index);
    return true;
}

void NoteStore::adopt(std::vector<NoteRecord> records, const Complete& complete)
{
    records_ = std::move(records);
    readOnly_.assign(records_.size(), 0);
    for (size_t slot = 0; slot < records_.size(); ++slot) {
        // Runs before noteReadOnly(), so the callback's changes to the record are already in
        // place.
        if (complete)
            complete(int(slot), records_[slot]);
        noteReadOnly(int(slot));
    }
}

void NoteStore::setWithGrowth(int index, const NoteRecord& record)
{
    // Copied before any growth, so record may itself sit in records_, which reallocation would
    // move.
    setWithGrowth(index, NoteRecord(record));
}

void NoteStore::setWithGrowth(int index, NoteRecord&& record)
{
    if (index < 0)
        return;
    if (index >= size()) {
        const int needed = index + 1;
        const int grown = std::max(size() + kGrowthStep, needed);
        // At least doubling avoids frequent reallocation: at capacity 1000, a grown of 1001
        // reserves 2000.
        if (size_t(grown) > records_.capacity())
            records_.reserve(std::max(size_t(grown), records_.capacity() * 2));
        records_.resize(size_t(grown));
        readOnly_.resize(size_t(grown));
    }
    records_[size_t(index)] = std::move(record);
    noteReadOnly(index);
}

} // namespace brenmoor
