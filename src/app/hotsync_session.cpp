/*
 * Connects the installer to the workspace and the stored options, passing it a writer that
 * produces the database copy when called. FollowSaveQuestions ties the automatic step to the
 * database session's signals.
 */
#include "app/hotsync_session.h"

#include "app/database_session.h"
#include "app/workspace.h"

namespace brenmoor {

HotSyncSession::HotSyncSession(HotSyncInstaller& installer, Workspace& workspace, Profile& profile)
    : installer_(installer), workspace_(workspace), settings_(profile)
{
}

bool HotSyncSession::CheckPalmDesktop()
{
    return installer_.CheckPalmDesktop(settings_);
}

HotSyncInstaller::DatabaseWriter HotSyncSession::writer() const
{
    Workspace& ws = workspace_;
    // Captures the workspace by reference: the copy holds the notes as they are when the writer
    // runs, and the workspace must outlive it.
    return [&ws](QIODevice& out, const QString& path) { return ws.WriteDatabaseTo(out, path); };
}

bool HotSyncSession::InstallOnNextHotSync()
{
    return installer_.InstallOnNextHotSync(writer());
}

void HotSyncSession::CancelInstall()
{
    installer_.CancelInstall();
}

bool HotSyncSession::SaveAndInstall()
{
    Workspace& ws = workspace_;
    return installer_.SaveAndInstall([&ws] { return ws.Save(); }, writer());
}

int HotSyncSession::MaybeInstall(int exiting)
{
    return installer_.MaybeInstall(exiting, settings_.installOption(), workspace_.document().path(),
                                   writer());
}

// Call this once, since each call adds further connections. The lambdas use this object, so it
// must live as long as they can be called.
void HotSyncSession::FollowSaveQuestions()
{
    DatabaseSession& flow = workspace_.session();
    QObject::connect(&flow, &DatabaseSession::afterSave, &installer_,
                     [this](DatabaseSession::SaveReason reason) {
                         if (reason == DatabaseSession::SaveReason::Question)
                             MaybeInstall(0);
                     });
    QObject::connect(&flow, &DatabaseSession::beforeClose, &installer_,
                     [this](bool exiting, bool savedAtQuestion) {
                         // After Yes on exit, afterSave has already run MaybeInstall(0), so the
                         // step is not repeated here.
                         if (exiting && !savedAtQuestion)
                             MaybeInstall(1);
                     });
}

} // namespace brenmoor
