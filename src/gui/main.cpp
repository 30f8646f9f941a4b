// brenmoor: the desktop companion of the Corvell outliner.

#include "common/program.h"
#include "gui/art.h"
#include "gui/desktop_app.h"
#include "gui/desktop_hotsync.h"
#include "gui/main_window.h"
#include "gui/progress_dialog.h"
#include "gui/qt_ui.h"
#include "gui/settings_profile.h"
#include "hotsync/jpilot_list.h"

#include <QApplication>
#include <QTimer>

namespace {

// The HotSync dialogs of a run without a user: both closed at once.
class UnattendedHotSyncUi final : public brenmoor::HotSyncUi {
public:
    int selectUser(const QStringList&) override { return 0; }
    std::optional<bool> installError() override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(brenmoor::kSettingsOrganisation);
    QApplication::setApplicationName(brenmoor::kProgramName);
    QApplication::setApplicationVersion(QStringLiteral(BRENMOOR_VERSION));
    // The desktop entry (brenmoor.desktop) gives the window its name and icon in the shell.
    QGuiApplication::setDesktopFileName(QStringLiteral("brenmoor"));
    QApplication::setWindowIcon(brenmoor::art::Icon(brenmoor::art::kProgramIcon));
    // The main window ends the program itself, through "&Exit".
    QApplication::setQuitOnLastWindowClosed(true);

    brenmoor::QtUi ui;
    brenmoor::SettingsProfile profile;
    brenmoor::ProgressDialogSink progress;
    brenmoor::DesktopApp app(ui, profile, progress);
    // Smoke runs and start-up timings end by themselves: no dialog may wait for a user there.
    const bool exitWhenShown = qEnvironmentVariableIsSet("BRENMOOR_EXIT_WHEN_SHOWN");
    UnattendedHotSyncUi unattended;
    app.setHotSync(std::make_unique<brenmoor::DesktopHotSync>(
        ui, profile, std::make_unique<brenmoor::PalmDesktopSettings>(), brenmoor::JPilotHomeFromEnvironment(),
        exitWhenShown ? &unattended : nullptr));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.start(arguments))
        return 0;
    ui.setOwner(app.mainWindow());
    // For start-up timings and smoke tests: end as soon as the window has been painted.
    if (exitWhenShown) {
        QTimer::singleShot(0, &app, [&app] {
            app.mainWindow()->repaint();
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
