#pragma once

// The open-and-close flow of the database file: the save question, opening a file,
// loading it, closing it, saving. The main window and the start-up bind their
// commands to it; later parts of the program connect to its hooks (the signals)
// instead of being called from the window.

#include <QObject>
#include <QString>

namespace brenmoor {

class Workspace;

class DatabaseSession : public QObject {
    Q_OBJECT
public:
    enum class LoadReason { Startup, Open };
    enum class SaveReason { Command, Question };

    explicit DatabaseSession(Workspace& workspace, QObject* parent = nullptr);

    // The question before the modified database goes ("This database has been
    // modified!"): Yes saves (a failed save keeps the database: false), No drops the
    // changes, Cancel keeps the database (false). True when the database may go, also
    // when it was not modified.
    bool AskToSave(const QString& lastLine);

    // Makes path the open database and, when remember is set, the previous database
    // of the settings. On failure tells the user ("Couldn't open requested database
    // file !") unless quiet, and the database that was open stays. 1 on success.
    int OpenDatabaseFile(const QString& path, bool remember, bool quiet = false);

    // Loads the open database into the trees, then runs the after-load hooks.
    void LoadOpenDatabase(LoadReason reason);

    // Runs the before-close hooks and lets go of the notes' pictures; on exit the
    // open database goes too.
    void CloseDatabase(bool exiting);

    // "&Save" and "Save &As...", with the after-save hooks on success.
    bool Save();
    bool SaveAs();

Q_SIGNALS:
    // The hooks. afterLoad: the open database is in the trees (start-up, "&Open...").
    void afterLoad(brenmoor::DatabaseSession::LoadReason reason);
    // beforeClose: the database is about to go (another one opens, or the program
    // ends); savedAtQuestion tells whether the save question just saved it.
    void beforeClose(bool exiting, bool savedAtQuestion);
    // afterSave: the database was written to its file.
    void afterSave(brenmoor::DatabaseSession::SaveReason reason);

private:
    bool save(SaveReason reason);

    Workspace& workspace_;
    bool savedAtQuestion_ = false;
};

} // namespace brenmoor
