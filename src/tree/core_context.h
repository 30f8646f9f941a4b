#pragma once

// What a command of the core works with: the notes document, the display state, the
// tree commands and the ports. The application's Workspace provides it; the commands
// of the layers below the application (tree, categories, pictures and the features)
// take it instead of the Workspace itself, so that they depend only downwards.

class QString;

namespace brenmoor {

class NotesDocument;
class Profile;
class TreeCommands;
class Ui;
struct DisplayState;

class CoreContext {
public:
    virtual NotesDocument& document() = 0;
    virtual const NotesDocument& document() const = 0;
    virtual DisplayState& display() = 0;
    virtual const DisplayState& display() const = 0;
    virtual TreeCommands& treeCommands() = 0;
    virtual Ui& ui() const = 0;
    virtual Profile& profile() const = 0;
    // The category slot the Display filter's entry stands for (0 for "ALL").
    virtual int filterCategory() const = 0;
    // The note pane shows the selected note again (or clears itself without one).
    virtual void showSelectedNote() = 0;

protected:
    ~CoreContext() = default;
};

} // namespace brenmoor
