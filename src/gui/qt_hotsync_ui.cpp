#include "gui/qt_hotsync_ui.h"

#include "gui/install_error_dialog.h"
#include "gui/main_window.h"
#include "gui/select_user_dialog.h"

namespace brenmoor {

int QtHotSyncUi::selectUser(const QStringList& names)
{
    SelectUserDialog dialog(names, owner_);
    dialog.setWindowModality(Qt::WindowModal);
    // F1 reaches the main window's help.
    if (auto* window = qobject_cast<MainWindow*>(owner_.data()))
        QObject::connect(&dialog, &HelpDialog::helpRequested, window, &MainWindow::HelpRequested);
    dialog.exec();
    return dialog.chosenIndex();
}

std::optional<bool> QtHotSyncUi::installError()
{
    // Start-up shows it before any window: it has no owner.
    return InstallErrorDialog::Ask(owner_);
}

} // namespace brenmoor
