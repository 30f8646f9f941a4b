#pragma once

// Builds the outline of the notes an export takes, under the text export's rules:
// each start note is taken with (when subNotes is set) its sub-notes; private notes
// only with includePrivate, which the caller never sets while private notes are
// hidden (hidden ones are not in the visible tree anyway). A private note that is
// left out does not take its sub-notes with it: they stand in its place among its
// siblings, as the flat text export lists them after the note before it.

#include "exchange/outline_model.h"

#include <vector>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;

struct OutlineOptions {
    bool subNotes = false;
    bool includePrivate = false;
};

// The outline of starts (items of tree, in order; items of another tree are skipped).
Outline BuildOutline(const NoteTree& tree, const NoteStore& store, const std::vector<const TreeItem*>& starts,
                     const OutlineOptions& options);

// The start notes of the two ranges: the selected note alone, or every top-level note
// the tree shows.
std::vector<const TreeItem*> SelectedStart(const NoteTree& tree);
std::vector<const TreeItem*> TopLevelStarts(const NoteTree& tree);

} // namespace brenmoor
