// Loading the open database into the main store and holdingTree, and the sequence
// the main window runs around it.

#include "app/workspace.h"
#include "common/program.h"
#include "storage/stored_notes.h"
#include "tree/note_tree.h"

#include <QDir>

#include <utility>

namespace brenmoor {

void Workspace::LoadDatabase()
{
    const PdbFile* pdb = document_.database().get();
    const int entryCount = pdb ? qMax(0, pdb->entryCount) : 0;

    progress_.open(QStringLiteral("Loading database\n") + QDir::toNativeSeparators(document_.path()));
    progress_.setRange(0, entryCount);
    progress_.setStep(1);
    progress_.setPosition(0);
    ReadNotesResult read;
    {
        // The room of the tree's items is made ready while the records are read: fresh
        // pages can cost a millisecond a megabyte before the first item is made.
        const LargeBufferPreparation itemRoom = NoteTree::reserveItemsAhead(entryCount);
        if (pdb)
            read = ReadStoredNotes(*pdb, progress_);
    }
    loadRepairedDepths_ = read.repairedDepths;
    document_.AdoptStoredNotes(std::move(read));
    progress_.close();
}

void Workspace::LoadCurrentDatabase()
{
    display_.privateHidden = false;
    display_.treeBusy = true;
    ResetTitle();
    display_.filterIndex = 0;

    LoadDatabase();
    // The bytes just read, so that a change by another program shows before a save.
    if (const PdbFile* pdb = document_.database().get())
        diskWatch_.Remember(document_.path(), StampOfBytes(document_.path(), pdb->image));
    LoadCategories();
    // Told after the combo entries exist, so that a view can select "ALL".
    Q_EMIT displayFilterChanged(display_.filterIndex);
    DistributeAfterLoad();

    display_.treeBusy = false;
    ShowFirstNote();

    if (loadRepairedDepths_) {
        ui_.message(QStringLiteral("Some notes of this database were stored at a level their place in the "
                                   "outline cannot have.\nThey have been placed under the nearest possible "
                                   "parent note."),
                    kProgramName, Ui::Icon::Information, Ui::Buttons::Ok);
    }
    // The after-load hiding of private notes follows here once privacy is in.
}

} // namespace brenmoor
