#include "gui/desktop_hotsync.h"

#include "app/workspace.h"
#include "gui/commands.h"
#include "gui/main_window.h"

#include <QAction>

namespace brenmoor {

DesktopHotSync::DesktopHotSync(Ui& ui, Profile& profile, std::unique_ptr<PalmDesktopSettings> desktop,
                               QString jpilotHome, HotSyncUi* dialogs)
    : desktop_(std::move(desktop)), settings_(profile)
{
    installer_ = std::make_unique<HotSyncInstaller>(ui, dialogs ? *dialogs : qtDialogs_, *desktop_,
                                                    std::move(jpilotHome));
}

DesktopHotSync::~DesktopHotSync() = default;

bool DesktopHotSync::CheckPalmDesktop()
{
    return installer_->CheckPalmDesktop(settings_);
}

void DesktopHotSync::Bind(MainWindow& window, Workspace& ws, std::function<void(int atExit)>& maybeInstall)
{
    qtDialogs_.setOwner(&window);
    HotSyncInstaller& installer = *installer_;
    // The copy is written from the open database as a save would write it; the
    // database's own file, path and modified mark stay as they are.
    const HotSyncInstaller::DatabaseWriter writer = [&ws](QIODevice& out, const QString& path) {
        return ws.WriteDatabaseTo(out, path);
    };
    window.setCommandHandler(command::InstallOnHotSync,
                             [&installer, writer] { installer.InstallOnNextHotSync(writer); });
    window.setCommandHandler(command::DontInstall, [&installer] { installer.CancelInstall(); });
    window.setCommandHandler(command::SaveAndInstall, [&installer, &ws, writer] {
        installer.SaveAndInstall([&ws] { return ws.Save(); }, writer);
    });
    maybeInstall = [this, &ws, writer](int atExit) {
        installer_->MaybeInstall(atExit, settings_.installOption(), ws.document().path(), writer);
    };

    // States: the two install commands follow the start-up check once; the check
    // mark and "&Don't Install" follow what this run installed.
    QAction* install = window.action(command::InstallOnHotSync);
    QAction* dontInstall = window.action(command::DontInstall);
    QAction* saveAndInstall = window.action(command::SaveAndInstall);
    install->setCheckable(true);
    install->setChecked(installer.installed());
    install->setEnabled(installer.desktopFound);
    saveAndInstall->setEnabled(installer.desktopFound);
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
