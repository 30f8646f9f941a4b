/*
 * Ties the HotSync installer to the open database and to three menu commands. The calls have a
 * fixed order: the constructor makes the installer, CheckPalmDesktop makes the session on a
 * workspace, and Bind connects both to the window. After that the installer's signal keeps the
 * menu states current.
 */
#include "gui/desktop_hotsync.h"

#include "gui/commands.h"
#include "gui/main_window.h"

#include <QAction>

namespace brenmoor {

DesktopHotSync::DesktopHotSync(Ui& ui, Profile& profile, std::unique_ptr<PalmDesktopSettings> desktop,
                               QString jpilotHome, HotSyncUi* dialogs)
    : profile_(profile), desktop_(std::move(desktop))
{
    // The installer refers to the dialogs and the settings, which are declared before it and so
    // outlive it; dialogs passed by the caller must live as long.
    installer_ = std::make_unique<HotSyncInstaller>(ui, dialogs ? *dialogs : qtDialogs_, *desktop_,
                                                    std::move(jpilotHome));
}

DesktopHotSync::~DesktopHotSync() = default;

bool DesktopHotSync::CheckPalmDesktop(Workspace& workspace)
{
    // Bind's handlers keep a reference to this session, so a new check must not follow Bind.
    session_ = std::make_unique<HotSyncSession>(*installer_, workspace, profile_);
    session_->FollowSaveQuestions();
    return session_->CheckPalmDesktop();
}

void DesktopHotSync::Bind(MainWindow& window)
{
    qtDialogs_.setOwner(&window);
    HotSyncSession& session = *session_;
    window.setCommandHandler(command::InstallOnHotSync, [&session] { session.InstallOnNextHotSync(); });
    window.setCommandHandler(command::DontInstall, [&session] { session.CancelInstall(); });
    window.setCommandHandler(command::SaveAndInstall, [&session] { session.SaveAndInstall(); });

    // The two install commands follow the start-up check once; the check mark and
    // "&Don't Install" follow what this run installed.
    HotSyncInstaller& installer = *installer_;
    QAction* install = window.action(command::InstallOnHotSync);
    QAction* dontInstall = window.action(command::DontInstall);
    // A click flips the mark of a checkable action by itself. The triggered handler below resets
    // it from the installer, and setChecked does not emit triggered, so this cannot loop.
    install->setCheckable(true);
    install->setChecked(installer.installed());
    install->setEnabled(installer.desktopFound());
    window.action(command::SaveAndInstall)->setEnabled(installer.desktopFound());
    dontInstall->setEnabled(installer.installed());
    QObject::connect(&installer, &HotSyncInstaller::installStateChanged, install,
                     [install, dontInstall](bool on) {
                         install->setChecked(on);
                         dontInstall->setEnabled(on);
                     });
    // Choosing the checked command installs again: the mark stays what the install made it.
    QObject::connect(install, &QAction::triggered, install,
                     [install, &installer](bool) { install->setChecked(installer.installed()); });
}

} // namespace brenmoor
