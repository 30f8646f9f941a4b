#pragma once

// A workspace for benchmarks: the silent ports, and a database file loaded the way the
// program loads one.

#include "app/workspace.h"
#include "silent_ports.h"

#include <QString>

namespace brenmoor::bench {

struct Session {
    SilentUi ui;
    NoProfile profile;
    NullProgress progress;
    Workspace workspace{ui, profile, progress};

    // Open, LoadDatabase, LoadCategories, DistributeAfterLoad; ends the run when the
    // file cannot be opened.
    void load(const QString& path)
    {
        if (workspace.document().database().OpenCurrentDatabase(path) != 1)
            qFatal("cannot open %s", qPrintable(path));
        workspace.document().setPath(path);
        workspace.LoadDatabase();
        workspace.LoadCategories();
        workspace.DistributeAfterLoad();
    }

    // Every note in the visible tree: no Display filter, no private note hidden.
    void showEveryNote()
    {
        workspace.display().privateHidden = false;
        workspace.display().filterIndex = 0;
        workspace.RefreshTree();
    }
};

} // namespace brenmoor::bench
