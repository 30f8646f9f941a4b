#pragma once

// What the tree clipboard needs of the notes document it copies from and pastes
// into: the visible tree with its store, and the document's own operations for every
// change, so that the clipboard keeps the document's rules (limits, counters, the
// modified mark) without knowing how they are kept.

#include "storage/note_record.h"

#include <QtGlobal>

#include <optional>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;

class ClipboardDocument {
public:
    virtual ~ClipboardDocument() = default;

    virtual NoteTree& visibleTree() = 0;
    virtual const NoteStore& mainStore() const = 0;
    // The TreeClipboard (control 1063) and the store of its own that it indexes.
    virtual NoteTree& clipboardTree() = 0;
    virtual const NoteStore& clipboardStore() const = 0;
    // Stores a copied record in the clipboard's next slot and inserts it as the last
    // child of clipboardParent (null: the top level) of the clipboard tree.
    virtual TreeItem* insertClipboardNote(TreeItem* clipboardParent, NoteRecord record) = 0;
    // Empties the clipboard tree and its store (picture copies released); the next
    // copy starts at slot 0 again.
    virtual void clearClipboard() = 0;
    // How many more notes the database can take.
    virtual int roomForNotes() const = 0;
    // Stores record as a new note (a new slot and noteId, parentId naming parent, the
    // record count raised) and inserts it as the last child of parent (null: the top
    // level). Null when the note could not be inserted.
    virtual TreeItem* insertNote(TreeItem* parent, NoteRecord record) = 0;
    // Deletes the note of item with everything below it in the visible tree.
    virtual void removeBranch(TreeItem* item) = 0;
    // The category of item and every note below it.
    virtual void setBranchCategory(TreeItem* item, int category) = 0;
    // Makes item and every note below it private, asking nothing.
    virtual void markBranchPrivate(TreeItem* item) = 0;
    // Gives item siblingOrder order and orders and renumbers its siblings.
    virtual void placeItem(TreeItem* item, qint32 order) = 0;
    // The category the Display filter shows; none while it shows all.
    virtual std::optional<int> displayFilterCategory() const = 0;
    // Whether private notes are hidden, and the rebuild that hides newly arrived
    // private notes while keeping the selection.
    virtual bool privateHidden() const = 0;
    virtual void reapplyHiding() = 0;
    virtual void setModified() = 0;
};

} // namespace brenmoor
