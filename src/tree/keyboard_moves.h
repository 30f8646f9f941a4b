#pragma once

// Moving the selected branch of the visible tree without the mouse, as outliners do:
// up and down among its siblings, out to follow its parent, in to become the last
// sub-note of the note above it. Each step is the drop that puts the branch there
// (TreeCommands::DropBranch: the depth limit, the category and private spread, the
// modified mark, the beep of a refused drop); the branch stays selected and keeps
// its expanded notes open.

namespace brenmoor {

class CoreContext;
class TreeItem;

enum class BranchStep { Up, Down, Outdent, Indent };

class KeyboardMoves {
public:
    explicit KeyboardMoves(CoreContext& context) : context_(context) {}

    // Moves the selected branch one step. False (after a beep or the limit's
    // message) when it cannot go that way.
    bool StepBranch(BranchStep step);

private:
    // The drop of source onto (or after) target, with the branch that moved (source,
    // or for a first sibling moving up the sibling that goes below it) re-opened as
    // it was and selected afterwards.
    bool drop(TreeItem* source, TreeItem* target, bool after, TreeItem* selected);

    CoreContext& context_;
};

} // namespace brenmoor
