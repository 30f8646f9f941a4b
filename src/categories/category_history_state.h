#pragma once

// The categories as the undo history keeps them: the application information bytes
// of the open database (its category block: names, IDs, the last ID, the
// name-changed bits) together with the category table's two lists in their order and
// its first free slot. A step that changed them (a category added, renamed, merged or
// deleted) puts them back as they were on Undo and Redo.
//
// The Display filter is the user's view and is not part of the state: a restore
// keeps it on the category it showed, or on "ALL" when that category is gone.

#include "tree/edit_history.h"

namespace brenmoor {

class CategoryTable;
class NotesDocument;
struct DisplayState;

class CategoryHistoryState final : public EditHistory::StateKeeper {
public:
    // Registers with the document's history for its own lifetime.
    CategoryHistoryState(CategoryTable& table, NotesDocument& document, DisplayState& display);
    ~CategoryHistoryState() override;
    CategoryHistoryState(const CategoryHistoryState&) = delete;
    CategoryHistoryState& operator=(const CategoryHistoryState&) = delete;

    QByteArray CaptureState() const override;
    void RestoreState(const QByteArray& state) override;

private:
    CategoryTable& table_;
    NotesDocument& document_;
    DisplayState& display_;
};

} // namespace brenmoor
