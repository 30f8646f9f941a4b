#include "gui/privacy_commands.h"

#include "app/database_session.h"
#include "app/workspace.h"
#include "gui/commands.h"
#include "gui/desktop_app.h"
#include "gui/main_window.h"
#include "gui/qt_privacy_ui.h"

#include <QAction>

namespace brenmoor {

PrivacyCommands::PrivacyCommands(DesktopApp& app, MainWindow& window)
    : window_(window), workspace_(app.workspace()), state_(app.workspace().display()),
      passwords_(app.profile()),
      privacyUi_(std::make_unique<QtPrivacyUi>(
          &window, [&window](int context) { Q_EMIT window.HelpRequested(context); })),
      hiding_(state_, passwords_, app.ui(), *privacyUi_, workspace_.document().visibleTree(),
              [this] { workspace_.displayRefresh().RefreshTree(); }),
      change_(passwords_, app.ui(), *privacyUi_)
{
    if (QAction* toggle = window.action(command::HidePrivate))
        toggle->setCheckable(true);
    QObject::connect(&state_, &PrivacyState::privateHiddenChanged, &window, [this] { showState(); });
    window.setCommandHandler(command::HidePrivate, [this] {
        hiding_.OnHidePrivateNotes();
        // The action ticks itself when chosen; a refused show leaves it as it was.
        showState();
    });
    window.setCommandHandler(command::ChangePassword, [this] { change_.Run(); });
    // Every load ends with private notes hidden, and shown again when the settings
    // say so and the password allows it.
    Profile& profile = app.profile();
    QObject::connect(&workspace_.session(), &DatabaseSession::afterLoad, &window,
                     [this, &profile] { hiding_.HideAfterLoad(profile); });
    showState();
}

PrivacyCommands::~PrivacyCommands() = default;

void PrivacyCommands::showState()
{
    if (QAction* toggle = window_.action(command::HidePrivate))
        toggle->setChecked(state_.checkMarked());
    for (int id : {1070, 1136}) // the indicator and its frame
        if (QWidget* indicator = window_.control(id))
            indicator->setVisible(state_.indicatorVisible());
}

} // namespace brenmoor
