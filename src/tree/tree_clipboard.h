#pragma once

// The TreeClipboard: the program's own clipboard for notes, separate from the
// system's. A copy puts a deep copy of a note or a branch into the clipboard tree and
// its own store; a paste re-creates that content in the visible tree as new notes
// (new noteIds, their own picture bytes), as often as the user likes. The content
// survives opening another database unless the user clears it.

#include "storage/note_record.h"

#include <functional>
#include <optional>
#include <vector>

namespace brenmoor {

class CoreContext;
class NoteStore;
class NotesDocument;
class NoteTree;
class TreeItem;
class Ui;

class TreeClipboard {
public:
    // reapplyHiding rebuilds the trees with private notes kept hidden and the
    // selection kept (the privacy feature's ReapplyHiding).
    TreeClipboard(CoreContext& context, std::function<void()> reapplyHiding);

    bool isEmpty() const;

    // Empties the clipboard; with ask, only after the user agreed.
    void ClearClipboard(bool ask);
    // Copies item and everything below it as the last child of clipboardParent (null:
    // the top level); the copies of expanded items are added to expanded.
    TreeItem* CopyToClipboard(TreeItem* item, TreeItem* clipboardParent, std::vector<TreeItem*>& expanded);
    // Re-creates clipboardItem (null: the clipboard's first top-level item) and
    // everything below it as the last child of parent in the visible tree.
    TreeItem* PasteBranch(TreeItem* clipboardItem, TreeItem* parent, std::vector<TreeItem*>& expanded);
    // The whole clipboard below parent, with the category and private flag the place
    // gives it. Null when the clipboard is empty or the paste would break the limits
    // of a database (refused with a message before anything changes).
    TreeItem* PasteClipboard(TreeItem* parent);

    // The commands; the selection is the visible tree's.
    void CopyItem();
    void CopyBranch();
    void CutBranch();
    void PasteAsSuper();
    void PasteAfterCurrent();
    void PasteIntoCurrent();

private:
    NoteRecord copyOf(const NoteStore& store, const TreeItem* item) const;
    // After a paste command placed the branch: hides its private notes when private
    // notes are hidden (telling the user), else selects it.
    void finishPaste(TreeItem* pasted);
    int privateNotesIn(const TreeItem* branch) const;

    NotesDocument& document() const;
    NoteTree& visibleTree() const;
    // The Display filter's category; none while it shows all.
    std::optional<int> displayFilterCategory() const;
    // Cut: the selected branch goes; the note pane follows once it is gone.
    void removeBranch(TreeItem* item);
    // Cut: the hidden private branches below branch become top-level notes of their own.
    void keepHiddenBranches(const TreeItem* branch);

    CoreContext& context_;
    std::function<void()> reapplyHiding_;
};

} // namespace brenmoor
