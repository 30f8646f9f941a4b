#pragma once

// DesktopApp: the application object. It keeps the settings access and the HotSync
// state, owns the Workspace (the open database and its trees), opens the previous
// database or asks for one, and runs the main window.

#include "common/ports.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brenmoor {

class ClipboardCommands;
class DesktopHotSync;
class MainWindow;
class PrivacyCommands;
class SplashWindow;
class Workspace;

class DesktopApp : public QObject {
    Q_OBJECT
public:
    DesktopApp(Ui& ui, Profile& profile, ProgressSink& progress, QObject* parent = nullptr);
    ~DesktopApp() override;

    Ui& ui() const { return ui_; }
    Profile& profile() const { return profile_; }
    Workspace& workspace() const { return *workspace_; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    PrivacyCommands* privacyCommands() const { return privacyCommands_.get(); }
    ClipboardCommands* clipboardCommands() const { return clipboardCommands_.get(); }

    bool desktopFound = false; // set by the start-up check of the HotSync part
    quint32 productVersion[2] = {0, 0};
    bool showSplash = true;

    // The start-up: returns false when no database could be opened (the program
    // then ends without a main window). arguments are the command line without the
    // program name; a first argument names a database to open directly.
    bool start(const QStringList& arguments);

    // 1 when a database is current afterwards.
    int OpenPreviousDatabase();
    // 1 when the user chose a database and it became current.
    int ChooseDatabase();
    // The command line's database: the open-or-create check, then opened and made
    // the previous database, as a database chosen in the dialog is.
    int OpenGivenDatabase(const QString& path);

    // Runs the Open Database dialog for the previous database path; returns the
    // chosen path when it ended with "&Open". Tests replace it.
    using DatabaseDialog = std::function<std::optional<QString>(const QString& databasePath)>;
    void setDatabaseDialog(DatabaseDialog dialog) { databaseDialog_ = std::move(dialog); }

    // Later parts of the program connect to the hooks of workspace().session():
    // after load, before close, after save.

    // --- HotSync ---
    // The HotSync part, given before start(); without it (tests that do not care)
    // there is no start-up check and no desktop.
    void setHotSync(std::unique_ptr<DesktopHotSync> hotsync);
    DesktopHotSync* hotsync() const { return hotsync_.get(); }
    // --- end HotSync ---

    QString previousDatabase() const;
    void setPreviousDatabase(const QString& path);
    void destroySplash();
    // "Brenmoor  -  Version a.b.c"
    QString versionText() const;

private:
    Ui& ui_;
    Profile& profile_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<PrivacyCommands> privacyCommands_;
    std::unique_ptr<ClipboardCommands> clipboardCommands_;
    DatabaseDialog databaseDialog_;
    std::unique_ptr<DesktopHotSync> hotsync_;
};

} // namespace brenmoor
