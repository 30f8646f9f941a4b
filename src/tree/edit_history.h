#pragma once

// The undo history of the open database: a list of steps, each one user command,
// recorded where every change passes, at the notes document's mutators.
//
// A command opens a step with BeginEdit (or the Step guard) before it asks its
// questions and changes notes, and closes it with EndEdit; the document reports each
// change into the open step as its inverse: a removed branch as it was (records,
// expanded states), a new note as the record it got, an edited record as its old and
// new content, a move as its old and new parent. The order of the children of every
// parent a step touched is kept before and after the step, so a sort that is not a
// mutator (the tree sorts by sibling order) is restored too. Undo and Redo replay a
// step through the same mutators without asking anything.
//
// A change of the database's notes outside any step (a command that opens none)
// empties the history: a later undo must never replay a step against notes it does not
// know. The TreeClipboard is not the database: its changes are never recorded, inside a
// step or outside one, and undo and redo leave its content as it is. Undoing a Cut
// brings the notes back into the tree while the clipboard keeps its copy; redoing it
// removes them again and leaves whatever the clipboard holds by then. Opening another
// database empties the history as well; saving marks the clean point, so undoing back
// to it clears the modified mark and leaving it sets the mark again.
//
// State the notes do not hold (the category block of the application information
// and the lists a layer above builds from it) joins the steps through a StateKeeper:
// each keeper's state is captured when a step opens and when it closes, and a step
// that changed it puts it back on Undo and Redo, after the notes.
//
// The history keeps at most kMaxSteps steps and kMaxBytes of saved note content,
// dropping the oldest first; the newest step is always kept.

#include "storage/note_record.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brenmoor {

class NotesDocument;
class NoteTree;
class TreeItem;

class EditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 1000;
    static constexpr qint64 kMaxBytes = qint64(64) * 1024 * 1024;
    // Typing into one note within this pause joins the previous step.
    static constexpr qint64 kBurstPauseMs = 1000;

    explicit EditHistory(NotesDocument& document, QObject* parent = nullptr);
    ~EditHistory() override;

    // Opens a step named name ("Delete Branch"); nested brackets join the outermost.
    // A step with a mergeKey joins the newest step when that has the same key, was
    // recorded less than kBurstPauseMs ago and nothing was undone since (typing).
    void BeginEdit(const QString& name, const QString& mergeKey = QString());
    // Closes the step; a step that changed nothing is dropped.
    void EndEdit();
    // The note undo and redo of the open step select, where the command knows it
    // better than the selections the step began and ended with (a move by keyboard
    // keeps its branch selected when the sibling is the note that moved).
    void SetStepNote(qint32 noteId);

    // Opens a step for the guard's lifetime.
    class Step {
    public:
        Step(EditHistory& history, const QString& name, const QString& mergeKey = QString())
            : history_(history)
        {
            history_.BeginEdit(name, mergeKey);
        }
        ~Step() { history_.EndEdit(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditHistory& history_;
    };

    // Changes of the view, not of the notes (a display refresh renumbering sibling
    // orders): inside this guard the document's changes are neither recorded nor
    // empty the history.
    class Unrecorded {
    public:
        explicit Unrecorded(EditHistory& history) : history_(history) { ++history_.passive_; }
        ~Unrecorded() { --history_.passive_; }
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;

    private:
        EditHistory& history_;
    };

    // State beside the notes that the steps restore as well. The keeper outlives its
    // registration; removing it drops its states from every step.
    class StateKeeper {
    public:
        virtual ~StateKeeper() = default;
        virtual QByteArray CaptureState() const = 0;
        virtual void RestoreState(const QByteArray& state) = 0;
    };
    void addStateKeeper(StateKeeper* keeper);
    void removeStateKeeper(StateKeeper* keeper);

    bool canUndo() const { return index_ > 0 && !recording(); }
    bool canRedo() const { return index_ < int(steps_.size()) && !recording(); }
    // The name of the step Undo or Redo would replay (empty when none).
    QString undoName() const;
    QString redoName() const;
    int count() const { return int(steps_.size()); }
    int index() const { return index_; }
    qint64 bytes() const { return bytes_; }
    bool isClean() const { return cleanIndex_ == index_; }
    bool recording() const { return depth_ > 0; }
    bool replaying() const { return replaying_; }

    // Replays the newest done step backwards (Undo) or the next undone one (Redo).
    // Returns false when there is none or the notes no longer match it (the history
    // is then emptied).
    bool Undo();
    bool Redo();
    // The note ids of the notes the last replayed step concerns: those it inserted,
    // removed, moved or changed (not those it only renumbered among their siblings).
    // The ones it removed are gone; the others may be in any of the main trees.
    const std::vector<qint32>& replayedNotes() const { return replayedNotes_; }
    // Forgets every step (another database opened).
    void Clear();
    // The notes as they are now are the saved state.
    void SetClean();

    // --- Fed by the document's mutators ---
    void noteInserted(NoteTree& tree, TreeItem* item);
    void branchAboutToBeRemoved(NoteTree& tree, TreeItem* item);
    void recordChanged(const NoteTree& tree, const TreeItem* item, const NoteRecord& before,
                       const NoteRecord& after);
    void branchAboutToMove(NoteTree& tree, TreeItem* item, TreeItem* newParent);
    // Before a note is added under parent (null: the top level) of tree.
    void childrenAboutToChange(const NoteTree& tree, const TreeItem* parent);

Q_SIGNALS:
    // Steps were added, replayed or dropped: menu texts follow.
    void changed();
    // A step was replayed; noteId is the note it concerns (0 when none is left): the
    // one selected when the step began (undo) or ended (redo).
    void stepApplied(qint32 noteId);

private:
    struct Branch;
    struct Entry;
    struct ChildOrder;
    struct EditStep;
    struct KeptState;

    bool accepts(const NoteTree& tree);
    void forgetAll();
    int treeKind(const NoteTree& tree) const;
    NoteTree& treeOfKind(int kind) const;
    qint32 noteIdOf(const NoteTree& tree, const TreeItem* item) const;
    qint32 selectedNoteId() const;
    // The note ids and sibling orders of the notes below parentId (0: the top level),
    // in the order a save writes them, wherever the view shows them.
    std::vector<std::pair<qint32, qint32>> childrenOf(int kind, qint32 parentId) const;
    // The note item's record names as its parent (the shown parent in the clipboard).
    qint32 ownParentOf(const NoteTree& tree, const TreeItem* item) const;
    // A child's note id and sibling order.
    std::pair<qint32, qint32> childEntry(const NoteTree& tree, const TreeItem* item) const;
    TreeItem* findNote(int kind, qint32 noteId, NoteTree** tree) const;
    Branch captureBranch(const NoteTree& tree, const TreeItem* item) const;
    using RestoredItems = std::unordered_map<qint32, std::pair<NoteTree*, TreeItem*>>;
    bool restoreBranch(NoteTree& tree, TreeItem* parent, const Branch& branch, RestoredItems* restored);
    void captureOrder(EditStep& step, const NoteTree& tree, const TreeItem* parent);
    void captureOrder(EditStep& step, int kind, qint32 parentId);
    void applyOrders(const EditStep& step, bool after);
    bool apply(EditStep& step, bool undo);
    // Undo or Redo of step: applied, the index moved, the mark and the menus following.
    bool replay(EditStep& step, bool undo);
    void collectReplayed(const EditStep& step);
    void collectExpanded(const NoteTree& tree, const TreeItem* top,
                         std::vector<std::pair<qint32, bool>>& states) const;
    void trim();
    // The note a replayed step concerns, for stepApplied.
    static qint32 noteOfStep(const EditStep& step, bool undo);
    static qint64 sizeOf(const NoteRecord& record);
    static qint64 sizeOf(const Branch& branch);

    NotesDocument& document_;
    std::vector<StateKeeper*> keepers_;
    std::deque<std::unique_ptr<EditStep>> steps_;
    std::unique_ptr<EditStep> open_; // a new step being recorded
    EditStep* current_ = nullptr;    // the step being recorded (open_ or the newest, joined)
    int index_ = 0;                  // steps before it are done
    int cleanIndex_ = 0;             // the saved state; -1 when no step reaches it
    int depth_ = 0;
    int passive_ = 0;
    bool replaying_ = false;
    bool mergeable_ = false; // the newest step may take the next burst
    qint64 bytes_ = 0;
    QElapsedTimer lastEdit_;
    std::vector<qint32> replayedNotes_;
};

} // namespace brenmoor
