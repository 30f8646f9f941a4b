/*
 * Takes the program from its command line to a main window with an open database, and takes it
 * down again. start() runs the HotSync check, shows the splash window, opens a database and only
 * then builds the window and the features bound to it. Opening falls back in steps: the given
 * path, then the previous database, then the dialog. These steps report through an int, where 1
 * alone means success.
 */
#include "gui/desktop_app.h"

#include "app/user_settings.h"
#include "app/workspace.h"
#include "gui/clipboard_commands.h"
#include "gui/desktop_hotsync.h"
#include "gui/main_window.h"
#include "gui/open_database_dialog.h"
#include "gui/privacy_commands.h"
#include "gui/splash_window.h"

#include <QFileInfo>
#include <QVersionNumber>

namespace brenmoor {

namespace {

// The product version as the two words of a version resource: major.minor, patch.0.
void readProductVersion(quint32 (&version)[2])
{
    const QVersionNumber number = QVersionNumber::fromString(QStringLiteral(BRENMOOR_VERSION));
    // Version 2.1.3 becomes 0x00020001 and 0x00030000; versionText() takes the words apart the
    // same way.
    version[0] = (quint32(number.majorVersion() & 0xFFFF) << 16) | quint32(number.minorVersion() & 0xFFFF);
    version[1] = quint32(number.microVersion() & 0xFFFF) << 16;
}

} // namespace

DesktopApp::DesktopApp(Ui& ui, Profile& profile, ProgressSink& progress, QObject* parent)
    : QObject(parent), ui_(ui), profile_(profile),
      workspace_(std::make_unique<Workspace>(ui, profile, progress))
{
    // The main window is looked up at each call, so during start-up the dialog has no parent and
    // later it has the window.
    databaseDialog_ = [this](const QString& databasePath) -> std::optional<QString> {
        OpenDatabaseDialog dialog(ui_, databasePath, mainWindow_.get());
        if (dialog.exec() != OpenDatabaseDialog::kOpenResult)
            return std::nullopt;
        return dialog.path();
    };
}

DesktopApp::~DesktopApp()
{
    // The window shows the workspace's trees: it goes first, after the features bound to it.
    clipboardCommands_.reset();
    // The clipboard commands hold a callback that uses the privacy commands, so they are destroyed
    // first.
    privacyCommands_.reset();
    mainWindow_.reset();
}

void DesktopApp::setHotSync(std::unique_ptr<DesktopHotSync> hotsync)
{
    hotsync_ = std::move(hotsync);
}

QString DesktopApp::previousDatabase() const
{
    return ReadPreviousDatabase(profile_);
}

void DesktopApp::setPreviousDatabase(const QString& path)
{
    WritePreviousDatabase(profile_, path);
}

QString DesktopApp::versionText() const
{
    // Reads 0.0.0 until start() has filled in the version words.
    return QStringLiteral("Brenmoor  -  Version %1.%2.%3")
        .arg(productVersion[0] >> 16)
        .arg(productVersion[0] & 0xFFFF)
        .arg(productVersion[1] >> 16);
}

bool DesktopApp::start(const QStringList& arguments)
{
    // The settings key is the Profile's (organisation "Marrowfield").
    desktopFound = hotsync_ && hotsync_->CheckPalmDesktop(*workspace_);
    if (showSplash) {
        splash_ = std::make_unique<SplashWindow>();
        splash_->showNow();
    }
    readProductVersion(productVersion);
    workspace_->document().ClearStores();

    // The previous database is tried only when the given one did not open, and the dialog may
    // follow from there.
    const bool opened = !arguments.isEmpty() && !arguments.constFirst().isEmpty()
                            ? OpenGivenDatabase(arguments.constFirst()) == 1 || OpenPreviousDatabase() == 1
                            : OpenPreviousDatabase() == 1;
    if (!opened) {
        destroySplash();
        return false;
    }
    if (splash_)
        splash_->showNow();
    mainWindow_ = std::make_unique<MainWindow>(*this);
    // Features bound to the window; they fill in the steps after a load.
    privacyCommands_ = std::make_unique<PrivacyCommands>(*this, *mainWindow_);
    clipboardCommands_ = std::make_unique<ClipboardCommands>(
        *this, *mainWindow_, [this] { privacyCommands_->hiding().ReapplyHiding(); });
    mainWindow_->initialise();
    // Bind uses the session made by the check at the top of start(), so it cannot come earlier.
    if (hotsync_)
        hotsync_->Bind(*mainWindow_);
    return true;
}

int DesktopApp::OpenPreviousDatabase()
{
    Workspace& ws = *workspace_;
    const QString previous = previousDatabase();
    // The document gets the path before the attempt, even when it is empty.
    ws.document().setPath(previous);
    if (!previous.isEmpty() && ws.session().OpenDatabaseFile(previous, false, true) == 1)
        return 1;
    return ChooseDatabase();
}

int DesktopApp::ChooseDatabase()
{
    // The dialog offers the previous database; a failed choice leaves the open one.
    const std::optional<QString> chosen = databaseDialog_(previousDatabase());
    // A cancelled dialog returns 0, which start() treats like a failed opening.
    if (!chosen)
        return 0;
    return workspace_->session().OpenDatabaseFile(*chosen, true);
}

int DesktopApp::OpenGivenDatabase(const QString& path)
{
    // A relative argument is resolved against the current directory, so the path no longer depends
    // on it.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!OpenOrCreateCheck(ui_, full))
        return 0;
    return workspace_->session().OpenDatabaseFile(full, true);
}

void DesktopApp::destroySplash()
{
    splash_.reset();
}

} // namespace brenmoor
