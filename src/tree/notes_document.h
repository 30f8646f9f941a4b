#pragma once

// The notes document: the one owner of everything a database holds while it is open.
// It keeps the two stores (the database's notes and the clipboard's own), the four
// trees indexing them, the counters that hand out slots and note ids, the open
// database file, its path and the modified mark.
//
// Its state is private. Every change of a note passes through the mutators below, so
// the rules of a change (the limits of the format, the counters, the record count, the
// item that shows a note) are written once, and a later undo stack can record edits at
// this one point. Each mutator signals what it changed.
//
// The trees are handed out for their view state (caret, expanded items, first visible
// item, drop highlight) and for the display refresh, which moves branches between the
// three main trees without touching a record. Their items' item data is the note's slot
// in the store the tree is bound to.

#include "storage/note_store.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"
#include "tree/note_tree.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace brenmoor {

class EditHistory;
struct ReadNotesResult;

// Why InsertNote refused a note.
enum class InsertRefusal {
    None,
    TooDeep,    // the new note would lie below the deepest level
    TooMany,    // the database already holds the most notes it can
    TreeFailed, // the tree refused the item (a parent of another tree)
};

class NotesDocument : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxNotes = brenmoor::kMaxNotes; // refused beyond this when creating or pasting
    static constexpr int kMaxLevels = kMaxDepth + 1;      // depths 0..19

    explicit NotesDocument(QObject* parent = nullptr);
    ~NotesDocument() override;

    // --- Reading ---
    const NoteStore& mainStore() const { return mainStore_; }
    const NoteStore& clipboardStore() const { return clipboardStore_; }
    NoteTree& visibleTree() { return visibleTree_; }     // control 1002
    NoteTree& holdingTree() { return holdingTree_; }     // 1060
    NoteTree& privateTree() { return privateTree_; }     // 1062
    NoteTree& clipboardTree() { return clipboardTree_; } // 1063, the TreeClipboard
    const NoteTree& visibleTree() const { return visibleTree_; }
    const NoteTree& holdingTree() const { return holdingTree_; }
    const NoteTree& privateTree() const { return privateTree_; }
    const NoteTree& clipboardTree() const { return clipboardTree_; }
    // The next free slot of each store and the next note id; slots are never reused
    // while a database is open.
    int nextIndex() const { return nextIndex_; }
    int nextClipboardIndex() const { return nextClipboardIndex_; }
    qint32 nextNoteId() const { return nextNoteId_; }
    // The open database file (its container; the notes live in the store). Handed out
    // for opening a file and for the category block of its application information.
    CurrentDatabase& database() { return database_; }
    const CurrentDatabase& database() const { return database_; }
    const QString& path() const { return path_; }
    bool isModified() const { return modified_; }
    // Number of notes in the database: the records in use in the main store, exact
    // whatever the record count of the file said.
    int noteCount() const;
    // The undo history of the open database; every mutator below feeds it.
    EditHistory& history() { return *history_; }
    const EditHistory& history() const { return *history_; }

    // The store a tree indexes (null for a tree of another document).
    const NoteStore* storeOf(const NoteTree& tree) const;
    // A copy of the item's record (a default record without a store or item).
    NoteRecord recordOf(const NoteTree& tree, const TreeItem* item) const;
    // Which of the three main trees holds item (the visible tree when none does).
    NoteTree& mainTreeHolding(const TreeItem* item);
    // The main tree and item showing the note in a slot of the main store, or null.
    NoteTree* findMainItem(int index, TreeItem** item);

    // --- Mutators ---
    void setPath(const QString& path);
    void SetModified(bool modified);

    // Inserts record as the last child of parent (null: the top level) of tree, in the
    // next free slot of the tree's store, with the next note id and the parent's id.
    // Refuses a note below the deepest level, and a note of the database beyond
    // kMaxNotes; the clipboard's notes are not counted. Returns the new item or null.
    TreeItem* InsertNote(NoteTree& tree, TreeItem* parent, NoteRecord record,
                         InsertRefusal* refusal = nullptr);
    // Inserts a note as it was (a removal undone, an outline built by a test): its note
    // id and parent id are kept, it takes the next free slot, and later note ids stay
    // above its id. Nothing but the tree refuses it.
    TreeItem* RestoreNote(NoteTree& tree, TreeItem* parent, NoteRecord record);
    // Deletes item with its whole branch, deepest notes first; their records are
    // marked unused, picture bytes released, and the record count follows.
    void RemoveBranch(NoteTree& tree, TreeItem* item);
    // The title of a note: its record and the label of its item together.
    void SetTitle(NoteTree& tree, TreeItem* item, const QByteArray& title);
    // The text after the title line ("\r\n"-led for a multi-line note).
    void SetText(const NoteTree& tree, const TreeItem* item, const QByteArray& text);
    // The flags of one note; a negative value leaves that flag as it is.
    void SetFlags(const NoteTree& tree, const TreeItem* item, int isPrivate, int isReadOnly);
    void SetCategory(const NoteTree& tree, const TreeItem* item, int category);
    // Replaces the picture of a picture note.
    void SetPicture(const NoteTree& tree, const TreeItem* item, qint32 width, qint32 height,
                    const QByteArray& data);
    // The whole content of a note at once (an edit undone): title, text, flags,
    // category and picture; the note's id, parent and slot stay. Its item's label and
    // images follow.
    void ReplaceRecord(NoteTree& tree, TreeItem* item, const NoteRecord& record);
    // The place of a note among its siblings (sorting key of its parent's children).
    void SetSiblingOrder(const NoteTree& tree, const TreeItem* item, qint32 order);
    // Moves item with its branch under newParent (null: the top level) of the same
    // tree, as its last child; the items are re-created, the records stay in their
    // slots and the moved note's parent id follows. Returns the new item, or null when
    // newParent lies in the branch.
    TreeItem* MoveBranch(NoteTree& tree, TreeItem* item, TreeItem* newParent);

    // Replaces the notes of the database with the notes read from its file, in file
    // order, built into holdingTree; the three main trees are emptied first. Sub-notes
    // take the category of their top-level note. The clipboard's notes get bytes of
    // their own first, so that nothing keeps the previous file in memory.
    void AdoptStoredNotes(ReadNotesResult notes);
    // The container a save to path starts from: the open database's, without its
    // record list, which the save lays out anew for the notes it writes.
    PdbFile ContainerToWrite(const QString& path);
    // After a save: the open database takes over the container as it was written
    // (its path, record list and record count).
    void AdoptWrittenContainer(const QString& path, std::vector<PdbEntry> entries, int entryCount);
    // Releases the picture blocks of the notes tree shows (closing the database).
    void ReleasePictures(const NoteTree& tree);
    // Drops every record of both stores (before the first database is opened).
    void ClearStores();
    // The next note id, put back by an undone step.
    void setNextNoteId(qint32 noteId) { nextNoteId_ = noteId; }
    // Empties the TreeClipboard: its notes removed (their picture copies released),
    // its store dropped to no records, the next copy in slot 0 again.
    void EmptyClipboard();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);
    void noteInserted(brenmoor::NoteTree* tree, brenmoor::TreeItem* item);
    // Before the branch goes (its items still exist), and once it is gone.
    void branchAboutToBeRemoved(brenmoor::NoteTree* tree, brenmoor::TreeItem* item);
    void branchRemoved(brenmoor::NoteTree* tree);
    // A field of the record in the slot changed.
    void recordChanged(const brenmoor::NoteStore* store, int index);
    void branchMoved(brenmoor::NoteTree* tree, brenmoor::TreeItem* item);
    // The notes were replaced by those of a file.
    void notesReset();

private:
    NoteStore* writableStoreOf(const NoteTree& tree);
    int& nextSlotOf(const NoteStore& store);
    // Applies change to the record of item, if it has one, and reports it.
    template <typename Change> void changeRecord(const NoteTree& tree, const TreeItem* item, Change change);
    void removeNote(NoteTree& tree, TreeItem* item);
    void buildHoldingTree(ReadNotesResult& notes);
    TreeItem* placeNote(NoteTree& tree, NoteStore& store, TreeItem* parent, NoteRecord record);
    TreeItem* copyBranch(NoteTree& tree, TreeItem* item, TreeItem* newParent);

    NoteStore mainStore_;
    NoteStore clipboardStore_;
    NoteTree visibleTree_;
    NoteTree holdingTree_;
    NoteTree privateTree_;
    NoteTree clipboardTree_;
    int nextIndex_ = 0;
    int nextClipboardIndex_ = 0;
    qint32 nextNoteId_ = 1;
    CurrentDatabase database_;
    QString path_;
    bool modified_ = false;
    std::unique_ptr<EditHistory> history_;
};

} // namespace brenmoor
