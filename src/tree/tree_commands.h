#pragma once

// The note tree's commands: creating notes, deleting a branch with its question,
// expanding and collapsing, the drop that ends a drag, and the branch-wide walks,
// moves, ordering and flags they are built from. Every change of a note goes through
// the document's mutators.

#include "common/ports.h"
#include "tree/note_tree.h"

#include <QObject>

namespace brenmoor {

class CoreContext;
class NotesDocument;
struct DisplayState;

// Counts returned by a branch walk.
struct WalkCounts {
    int items = 0;
    int readOnly = 0;
    int privateCount = 0;
    int hidden = 0;
};

enum class WalkAction {
    Expand,
    Collapse,
    Delete,
    MarkPrivate,
    ClearPrivate,
    SetCategory,
    Count,
    CountFlags,
    CountPrivate,
    CountHiddenChildren,
    DeleteHiddenChildren,
};

class TreeCommands : public QObject {
    Q_OBJECT
public:
    TreeCommands(NotesDocument& document, DisplayState& display, CoreContext& context,
                 QObject* parent = nullptr);

    // --- Branch walks, moves and ordering ---
    WalkCounts WalkBranch(NoteTree& tree, TreeItem* first, WalkAction action, int value, bool single);
    void RenumberChildren(NoteTree& tree, TreeItem* parent);
    TreeItem* FindByNoteId(NoteTree& tree, qint32 noteId, TreeItem* start);
    int CompareSiblingOrder(qint32 indexA, qint32 indexB) const;
    void SortChildren(NoteTree& tree, TreeItem* parent);
    void SetBranchCategory(NoteTree& tree, TreeItem* item, int slot);
    void SetBranchPrivate(TreeItem* item, int value, int ask);
    void PlaceItem(TreeItem* item, qint32 order);
    // Depth of the deepest note in the branch of item (0 for item alone).
    int BranchHeight(const NoteTree& tree, const TreeItem* item) const;

    // --- Commands ---
    TreeItem* AddNote(TreeItem* parent, qint32 anchorOrder);
    void NewNote();
    void NewSubNote();
    void NewSuperNote();
    void DeleteBranch(bool ask, bool includeHidden);
    // DeleteBranch on the selected item of any tree bound to a store (the TreeClipboard
    // is emptied this way); only the visible tree refreshes the note pane afterwards.
    void DeleteBranch(NoteTree& tree, bool ask, bool includeHidden);
    void DeleteBranchCommand(); // "&Delete Branch"
    void ExpandAll();
    void ExpandCurrent();
    void CollapseAll();
    void CollapseCurrent();
    // The end of a drag: S onto (or, with dropAfter, after) T.
    void DropBranch(TreeItem* source, TreeItem* target, bool dropAfter);

Q_SIGNALS:
    // AddNote: focus the editor, select all, scroll the caret into view.
    void focusNoteEditor();
    // An internal failure the program cannot survive (tree refused an insert).
    void fatalError(int exitCode);

private:
    Ui& ui() const;

    NotesDocument& document_;
    DisplayState& display_;
    CoreContext& context_;
};

} // namespace brenmoor
