#pragma once

// What the picture commands ask of the GUI beyond the common Ui port: the
// ResizeImageDialog, editing a new note's title, raising the main window, and
// keeping the window painted while the external editor runs.

#include "pictures/resize_choice.h"

#include <optional>

namespace brenmoor {

class TreeItem;

class PictureUi {
public:
    virtual ~PictureUi() = default;

    // Runs the ResizeImageDialog for the model's bitmap. The dialog starts from
    // model.initialWidthIndex()/initialHeightIndex() and answers with
    // model.chosenSize(widthIndex, heightIndex). nullopt on Cancel; a size of 0 x 0
    // when the dialog could not be shown (the conversion then reports the size).
    virtual std::optional<PictureSize> chooseSize(const ResizeChoice& model) = 0;

    // The new picture note's title is to be edited in the tree at once.
    virtual void startLabelEdit(TreeItem* /*item*/) {}

    // The external editor has ended: bring the main window to the foreground.
    virtual void bringToFront() {}

    // Called every few tenths of a second while the external editor runs. The GUI may
    // repaint here but must not let the user change the notes meanwhile (the edited
    // note is written back when the editor ends).
    virtual void whileEditorRuns() {}
};

} // namespace brenmoor
