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
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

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

    // --help and --version answer and end here, before any setting is read or window shown;
    // every other word is the database to open (-- before a name that starts with a dash).
    QCommandLineParser commandLine;
    commandLine.setApplicationDescription(
        QStringLiteral("The desktop companion of the Corvell outliner for Palm OS handhelds."));
    commandLine.addHelpOption();
    commandLine.addVersionOption();
    commandLine.addPositionalArgument(QStringLiteral("FILE"),
                                      QStringLiteral("The notes database to open (.pdb)."),
                                      QStringLiteral("[FILE]"));
    commandLine.process(application);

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

    if (!app.start(commandLine.positionalArguments()))
        return 0;
    ui.setOwner(app.mainWindow());
    // For start-up timings and smoke tests: end as soon as the window has been painted,
    // saying so first, so that a timing can stop there rather than after the exit.
    if (exitWhenShown) {
        QTimer::singleShot(0, &app, [&app] {
            app.mainWindow()->repaint();
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
