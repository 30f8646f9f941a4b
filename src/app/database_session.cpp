/*
 * Takes the open database through its save question, opening, loading, saving and closing, and
 * emits a signal after a load, after a successful save and before a close. AskToSave leaves its
 * outcome in savedAtQuestion_, which CloseDatabase hands to beforeClose and then clears, so the
 * question has to come before the close it belongs to.
 */
#include "app/database_session.h"

#include "app/user_settings.h"
#include "app/workspace.h"
#include "common/message_format.h"
#include "common/program.h"

#include <QDir>

namespace brenmoor {

DatabaseSession::DatabaseSession(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace)
{
}

bool DatabaseSession::AskToSave(const QString& lastLine)
{
    // A question answered earlier may not have led to a close; its result must not reach the next
    // beforeClose.
    savedAtQuestion_ = false;
    NotesDocument& document = workspace_.document();
    if (!document.isModified())
        return true;
    const QString text =
        FormatMessage(u" %1!s!\n %2!s!\n\n %3!s!", {QStringLiteral("This database has been modified!"),
                                                    QDir::toNativeSeparators(document.path()), lastLine});
    switch (workspace_.ui().message(text, kProgramName, Ui::Icon::Warning, Ui::Buttons::YesNoCancel)) {
    case Ui::Answer::Yes:
        // A failed save keeps the database open: leaving now would lose the changes.
        savedAtQuestion_ = save(SaveReason::Question);
        return savedAtQuestion_;
    case Ui::Answer::No:
        return true;
    default:
        return false;
    }
}

int DatabaseSession::OpenDatabaseFile(const QString& path, bool remember, bool quiet)
{
    NotesDocument& document = workspace_.document();
    // The path and the stored previous database change only after this succeeds, so a failed open
    // leaves both as they were.
    if (path.isEmpty() || document.database().OpenCurrentDatabase(path) != 1) {
        if (!quiet)
            workspace_.ui().message(QStringLiteral("Couldn't open requested database file !"),
                                    QStringLiteral("File Open Error"), Ui::Icon::Information,
                                    Ui::Buttons::Ok);
        return 0;
    }
    document.setPath(path);
    if (remember)
        WritePreviousDatabase(workspace_.profile(), path);
    return 1;
}

void DatabaseSession::LoadOpenDatabase(LoadReason reason)
{
    workspace_.LoadCurrentDatabase();
    Q_EMIT afterLoad(reason);
}

void DatabaseSession::CloseDatabase(bool exiting)
{
    // Emitted before anything is released, so a directly connected listener can still read or
    // write out the whole database.
    Q_EMIT beforeClose(exiting, savedAtQuestion_);
    savedAtQuestion_ = false;
    NotesDocument& document = workspace_.document();
    if (exiting) {
        // The Display combo's entries go with their category entries.
        workspace_.categories.clear();
    }
    document.ReleasePictures(document.holdingTree());
    document.ReleasePictures(document.privateTree());
    document.ReleasePictures(document.visibleTree());
    // The clipboard tree keeps its pictures when another database is opened and gives them up on
    // exit.
    if (exiting) {
        document.ReleasePictures(document.clipboardTree());
        document.database().reset(nullptr);
    }
}

bool DatabaseSession::Save()
{
    return save(SaveReason::Command);
}

bool DatabaseSession::SaveAs()
{
    if (!workspace_.SaveAs())
        return false;
    Q_EMIT afterSave(SaveReason::Command);
    return true;
}

bool DatabaseSession::save(SaveReason reason)
{
    if (!workspace_.Save())
        return false;
    Q_EMIT afterSave(reason);
    return true;
}

} // namespace brenmoor
