#pragma once

// Which notes an export takes, shared by every export format: the selected note
// alone or with its sub-notes, the notes the tree shows under the Display filter (a
// category), or every note that is not hidden; and whether private notes go too.
//
// The notes are taken from one tree (the visible tree) in depth-first order: a note,
// then its sub-notes, then its next sibling. A private note that is left out does not
// take its sub-notes with it: those that are not private are still exported, at their
// own level. For the whole-database scope the caller first shows every category in
// the tree (AllNotesShown in exchange/text_commands.h); the walk itself
// is the same as for a category.

#include "common/ports.h"

#include <QtGlobal>

#include <functional>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;
struct NoteRecord;

enum class ExportScope {
    Selected, // the selected note (with sub-notes when asked), never its siblings
    Category, // every top-level note the tree shows, with sub-notes when asked
    All,      // the same once the tree shows every category
};

struct ExportRange {
    ExportScope scope = ExportScope::Selected;
    bool subNotes = false;     // the sub-notes of every exported note
    bool privateNotes = false; // private notes too (never while they are hidden)

    // Whether the range starts at the first top-level note and takes its siblings.
    bool fromTopLevel() const { return scope != ExportScope::Selected; }
    // Whether a note with this record is written.
    bool takes(const NoteRecord& record) const;
};

// Why a range has nothing to start from.
enum class RangeStart {
    Found,
    EmptyTree,   // nothing selected and the tree is empty
    NoSelection, // nothing selected for the selected note's scope
    EmptyTreeAll // a whole-tree scope over an empty tree
};

// The item the range starts from: the selected note, or for the whole-tree scopes the
// first top-level note. *why tells what is missing when the result is null.
TreeItem* RangeStartItem(const NoteTree& tree, TreeItem* selected, const ExportRange& range, RangeStart* why);

// "Export Error #1" to "#3" for a range without a start (warning icon, OK).
void ShowRangeStartError(Ui& ui, RangeStart why);

// One exported note: its item, record and level (1 for the notes the range starts
// with, one more for each level of sub-notes below them).
using ExportVisitor = std::function<void(const TreeItem* item, const NoteRecord& record, int level)>;

// Visits the notes of the range from start in export order; returns how many.
int ForEachExportedNote(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                        const ExportRange& range, const ExportVisitor& visit);

// The private notes that a deletion of the exported range would remove although the
// export left them out (0 when private notes were exported).
int CountUnexportedPrivateNotes(const NoteTree& tree, const NoteStore& store, const TreeItem* start,
                                const ExportRange& range);

} // namespace brenmoor
