#pragma once

// The picture commands over the notes document: importing a bitmap as a new picture note,
// and handing a picture to the external editor and taking the edit back.

#include "pictures/bitmap_importer.h"
#include "pictures/picture_ports.h"

#include <QString>

namespace brenmoor {

class TreeItem;
class CoreContext;

// How long one step of the wait for the external editor lasts; the GUI's
// whileEditorRuns() is called between steps.
constexpr int kEditorWaitStepMs = 100;

// "&Picture..." (Tools, Import): chooses a bitmap, its size, converts it and adds the
// picture note after the selected note. The new item, or null when nothing was added.
TreeItem* ImportPicture(CoreContext& workspace, PictureUi& pictureUi);

// Adds a converted picture as a new note after anchor, at its level, or first at the
// top level without an anchor; then starts nothing else. Used by ImportPicture and
// by the command line. Null when the database is full.
TreeItem* AddImportedPicture(CoreContext& workspace, const PictureInfo& info, TreeItem* anchor);

// Creates the picture note as the last child of parent (null: top level), selects it
// and marks the database modified. Null when the tree refused the item.
TreeItem* InsertPictureNote(CoreContext& workspace, TreeItem* parent, const PictureInfo& info);

enum class ExternalEditResult {
    NoSelection,
    NotAPicture,
    ReadOnly,
    NoEditor,     // the user gave up choosing one
    WriteFailed,  // the temporary bitmap could not be written
    StartFailed,  // the editor could not be started
    Unchanged,    // the editor ended without changing the file
    Reloaded,     // the edited picture replaced the note's
    ReloadFailed, // the edited file could not be read or converted (status shown)
};

// Double-click or Insert on the picture: edits the selected picture note's picture in
// the external editor and takes the result back when the file was changed. The
// editor gets the temporary file's path as one argument (no shell), so paths with
// spaces reach it whole; the temporary file is removed in every case.
ExternalEditResult EditPictureExternally(CoreContext& workspace, PictureUi& pictureUi);

// The editor to use: the setting, the default, or one the user browses for (the
// setting is updated). Empty when the user cancels.
QString ChooseImageEditor(CoreContext& workspace);

// Replaces the picture of the selected note (or of the note at storeIndex) with the
// bitmap at path, converted at its own size. Shows the import status on failure; the
// note then keeps its picture. true when the picture was replaced.
bool ReloadEditedPicture(CoreContext& workspace, const QString& path);
bool ReloadEditedPicture(CoreContext& workspace, const QString& path, int storeIndex);

} // namespace brenmoor
