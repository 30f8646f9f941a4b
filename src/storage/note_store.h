#pragma once

#include "storage/note_record.h"

#include <functional>
#include <vector>

namespace brenmoor {

// The growable array of NoteRecord that tree items index. Slots are never reused
// while a database is open; the owners keep the next free index.
class NoteStore {
public:
    static constexpr int kGrowthStep = 100;

    int size() const { return int(records_.size()); }

    // A copy of the record in the slot (a default record for an index out of range).
    NoteRecord get(int index) const;
    // Read-only access without copying, for hot loops; index must be in range.
    const NoteRecord& at(int index) const { return records_[size_t(index)]; }
    // Whether the note in the slot is read-only (false out of range). Kept apart from
    // the records: a tree view asks it of every row it lays out, where reading each
    // record would touch memory of its own per row.
    bool isReadOnly(int index) const
    {
        return index >= 0 && size_t(index) < readOnly_.size() && readOnly_[size_t(index)] != 0;
    }

    // Overwrites an existing slot; an index out of range is ignored and returns false.
    bool set(int index, const NoteRecord& record);
    // As set(), growing the array first (by at least kGrowthStep slots) when needed.
    void setWithGrowth(int index, const NoteRecord& record);
    // The same, taking the record over instead of sharing its bytes.
    void setWithGrowth(int index, NoteRecord&& record);
    // Takes records over as the whole store (a load), its slots in their order.
    // complete, when given, finishes each record first, slot by slot (it may read the
    // slots before through at()), in the one pass that takes them over.
    using Complete = std::function<void(int slot, NoteRecord& record)>;
    void adopt(std::vector<NoteRecord> records, const Complete& complete = {});
    // Destroys every record and sets the size to 0.
    void empty()
    {
        records_.clear();
        readOnly_.clear();
    }

    // Gives every record bytes of its own (see NoteRecord::ownBytes()).
    void ownBytes()
    {
        for (NoteRecord& record : records_)
            record.ownBytes();
    }

    // Reserve room ahead of a load of known size (keeps the growth rule observable).
    void reserve(int count) { records_.reserve(size_t(count)); }

private:
    void noteReadOnly(int index)
    {
        readOnly_[size_t(index)] = records_[size_t(index)].isReadOnly == 1 ? 1 : 0;
    }

    std::vector<NoteRecord> records_;
    std::vector<quint8> readOnly_; // one entry per record: its isReadOnly is 1
};

} // namespace brenmoor
