#include "gui/qt_hotsync_ui.h"

#include "gui/install_error_dialog.h"
#include "gui/select_user_dialog.h"

namespace brenmoor {

int QtHotSyncUi::selectUser(const QStringList& names)
{
    return SelectUserDialog::Choose(names, owner_);
}

std::optional<bool> QtHotSyncUi::installError()
{
    // Start-up shows it before any window: it has no owner.
    return InstallErrorDialog::Ask(owner_);
}

} // namespace brenmoor
