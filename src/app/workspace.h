#pragma once

// The façade the GUI, the CLI and the tests talk to. It holds the notes document,
// the display state, the tree commands, the display refresh and the database session
// and wires them together, provides them to the layers below as their CoreContext,
// and keeps what the main window shows besides the trees: the title, the note pane's
// members and the category combos' entries.

#include "app/database_session.h"
#include "app/disk_change_watch.h"
#include "categories/category_history_state.h"
#include "categories/category_table.h"
#include "common/ports.h"
#include "storage/note_store.h"
#include "storage/pdb_file.h"
#include "tree/core_context.h"
#include "tree/display_refresh.h"
#include "tree/display_state.h"
#include "tree/note_tree.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace brenmoor {

// The note pane's members and state (what the pane's controls show).
struct NotePane {
    enum class State { Empty, Text, Picture };
    State state = State::Empty;
    QByteArray noteText; // title line followed by the text, Windows-1252
    qint32 privateCheck = 0;
    qint32 readOnlyCheck = 0;
    QString recordSizeText;
    QString wordCountText;
    QString imageSizeText;
    qint32 currentIndex = 0;
    qint32 categoryChoice = 0; // selected entry of the item-category combo
    qint32 noteLength = 0;
    bool categoryEnabled = false; // item-category combo and "Edit &Categories"
    // The picture shown, unpacked in display polarity (bit 0 is black).
    QByteArray pictureBits;
    qint32 pictureWidth = 0; // as shown: at most the largest picture the format allows
    qint32 pictureHeight = 0;
    // A line for the pane when the record claims a larger picture than is shown.
    QString pictureNotice;
};

class Workspace : public QObject, public CoreContext {
    Q_OBJECT
public:
    static constexpr int kMaxNoteLength = brenmoor::kMaxNoteLength;
    static constexpr int kMaxNotes = NotesDocument::kMaxNotes;
    static constexpr int kMaxLevels = NotesDocument::kMaxLevels;

    Workspace(Ui& ui, Profile& profile, ProgressSink& progress, QObject* parent = nullptr);
    ~Workspace() override;

    Ui& ui() const override { return ui_; }
    Profile& profile() const override { return profile_; }
    ProgressSink& progress() const { return progress_; }

    // The notes, trees, counters and open database; every change of a note goes
    // through its mutators.
    NotesDocument& document() override { return document_; }
    const NotesDocument& document() const override { return document_; }
    // What the trees show; the commands over the trees and the Display filter.
    DisplayState& display() override { return display_; }
    const DisplayState& display() const override { return display_; }
    TreeCommands& treeCommands() override { return treeCommands_; }
    DisplayRefresh& displayRefresh() { return displayRefresh_; }
    // The open-and-close flow and its hooks.
    DatabaseSession& session() { return session_; }
    int filterCategory() const override;
    void showSelectedNote() override { ShowSelectedNote(); }
    // The open file as it was read or last written, to notice changes by others.
    DiskChangeWatch& diskWatch() { return diskWatch_; }

    // --- Pane, filter and category state ---
    CategoryTable categories; // the entries of the Display and item-category combos
    NotePane pane;

    // --- Title (Part of the main window frame) ---
    const QString& title() const { return title_; }
    // The last load had to re-hang records stored at a level they cannot have.
    bool loadRepairedDepths() const { return loadRepairedDepths_; }
    void SetModified(bool value);
    void ResetTitle();
    void RefreshTitle();
    // measure returns the width of a title text; available is the room for it.
    using MeasureText = std::function<int(const QString&)>;
    void setTitleMeasure(MeasureText measure, int availableWidth);
    void ShortenTitle();

    // --- Loading ---
    void LoadDatabase();
    void LoadCategories();
    // The whole sequence after opening currentDatabase: reset title, load,
    // categories, distribute, show the first note. Tells the user once about
    // records that had to be placed under another parent.
    void LoadCurrentDatabase();

    // --- Tree commands and the Display filter (see TreeCommands, DisplayRefresh) ---
    // Undo and Redo replay a step of the document's history; the trees are refreshed
    // and the note the step concerns is selected when it is in view. When the display
    // leaves notes of the step out of view, notice tells so.
    bool Undo();
    bool Redo();
    void NewNote() { treeCommands_.NewNote(); }
    void NewSubNote() { treeCommands_.NewSubNote(); }
    void NewSuperNote() { treeCommands_.NewSuperNote(); }
    void DeleteBranch(bool ask, bool includeHidden) { treeCommands_.DeleteBranch(ask, includeHidden); }
    void DeleteBranch(NoteTree& tree, bool ask, bool includeHidden)
    {
        treeCommands_.DeleteBranch(tree, ask, includeHidden);
    }
    void DeleteBranchCommand() { treeCommands_.DeleteBranchCommand(); }
    void ExpandAll() { treeCommands_.ExpandAll(); }
    void ExpandCurrent() { treeCommands_.ExpandCurrent(); }
    void CollapseAll() { treeCommands_.CollapseAll(); }
    void CollapseCurrent() { treeCommands_.CollapseCurrent(); }
    void DropBranch(TreeItem* source, TreeItem* target, bool dropAfter)
    {
        treeCommands_.DropBranch(source, target, dropAfter);
    }
    void SetBranchPrivate(TreeItem* item, int value, int ask)
    {
        treeCommands_.SetBranchPrivate(item, value, ask);
    }
    void RefreshTree() { displayRefresh_.RefreshTree(); }
    void SetDisplayFilter(int index) { displayRefresh_.SetDisplayFilter(index); }
    void DistributeAfterLoad() { displayRefresh_.DistributeAfterLoad(); }
    void ShowFirstNote() { displayRefresh_.ShowFirstNote(); }

    // --- Saving ---
    // Writes the database to path safely. Returns true on success (modified cleared).
    bool SaveDatabase(const QString& path);
    void RememberView();
    void RestoreView();
    bool Save();   // "&Save"
    bool SaveAs(); // "Save &As..."

    // --- Note pane ---
    void ShowSelectedNote();
    int UpdateNoteStatistics(const NoteRecord& record);
    // The editor's whole text (Windows-1252) after the user changed it.
    void OnNoteTextChanged(const QByteArray& editorText);
    // The Private box clicked (checked: its new state), with the questions it asks.
    // False when the change was refused and the box has to go back.
    bool ChoosePrivate(bool checked);
    // The Read Only box clicked: true when the selected note took the flag.
    bool ChooseReadOnly(bool checked);
    // The end of an in-place title edit: the one-line Windows-1252 title for item's
    // note, in its record and on its item. False for an item not in the visible tree.
    bool RenameNote(TreeItem* item, const QByteArray& title);
    // Whether an in-place title edit may start on item: not on a read-only note. Asked
    // of every row a tree view lays out, so it reads no record.
    bool MayRenameInPlace(const TreeItem* item) const;

    // Number of notes in the database (record count kept while editing).
    int noteCount() const { return document_.noteCount(); }

    // --- save / pane helpers ---
    // The bytes of a save (header, record list, records) written to out: every note,
    // depth-first as it is with everything shown, while the trees and the user's view
    // stay as they are. Failures are shown to the user and return false. On success
    // *written, when given, receives the container as written (path, entries, entry
    // count) for the caller to adopt once the bytes are safely stored; the open
    // database itself is left as it was. Given rewriteStart (which writes its bytes
    // over the start of what out holds, see SafeFileWriter::rewriteStart), the records
    // may go first and the header part last, the same bytes in the end.
    bool WriteDatabaseTo(QIODevice& out, const QString& path, PdbFile* written = nullptr,
                         const std::function<bool(const QByteArray&)>& rewriteStart = {});

Q_SIGNALS:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);
    // The pane's members were written to the controls.
    void paneChanged();
    // AddNote: focus the editor, select all, scroll the caret into view.
    void focusNoteEditor();
    void displayFilterChanged(int index);
    // An internal failure the program cannot survive (tree refused an insert).
    void fatalError(int exitCode);
    // A line for the status bar (an undone step whose notes are out of view).
    void notice(const QString& line);

private:
    // Undo (true) or Redo over every note shown, the view restored afterwards.
    bool Replay(bool undo);

    NotesDocument document_;
    DisplayState display_;
    TreeCommands treeCommands_;
    DisplayRefresh displayRefresh_;
    DatabaseSession session_{*this};
    DiskChangeWatch diskWatch_;
    bool resettingTitle_ = false;
    bool placingStep_ = false; // an undone or redone step selects its note
    QString title_;
    bool loadRepairedDepths_ = false;
    Ui& ui_;
    Profile& profile_;
    ProgressSink& progress_;
    MeasureText measure_;
    int titleRoom_ = 0;
    // View memory of RememberView/RestoreView.
    int rememberedFilter_ = 0;
    qint32 rememberedNoteId_ = 0;
    bool rememberedHasNote_ = false;
    qint32 replayedNoteId_ = 0; // the note the step just replayed concerns
    // The category block and lists in the undo history's steps (after both it keeps).
    CategoryHistoryState categoryHistory_{categories, document_, display_};
};

} // namespace brenmoor
