#pragma once

// What the trees show at the moment, shared by the tree commands, the display refresh,
// the note pane and the save.

namespace brenmoor {

struct DisplayState {
    // The trees are being rebuilt or cut back: the note pane does not follow the caret.
    bool treeBusy = false;
    // Private notes wait in privateTree instead of showing in the visible tree.
    bool privateHidden = false;
    // The entry of the Display combo: 0 is "ALL".
    int filterIndex = 0;
};

} // namespace brenmoor
