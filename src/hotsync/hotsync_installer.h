#pragma once

// Installing the open database for the next HotSync: the Palm Desktop and its users,
// the Install folder copy and the install flag, or, where there is no Palm Desktop
// but J-Pilot, a copy in J-Pilot's home named in its install list. Also the start-up
// check and the automatic step of the save questions and the exit. The database
// itself reaches this class only as a writer, so installing never touches the
// database's own file, path or modified mark.

#include "common/ports.h"
#include "hotsync/hotsync_ports.h"
#include "hotsync/users_file.h"

#include <QIODevice>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace brenmoor {

class PalmDesktopSettings;

class HotSyncInstaller : public QObject {
    Q_OBJECT
public:
    enum class Target { None, PalmDesktop, JPilot };

    // Writes the open database to out as a save does (path for its messages);
    // reports its own failures and returns false on them.
    using DatabaseWriter = std::function<bool(QIODevice& out, const QString& path)>;

    // jpilotHome: the ".jpilot" folder that counts as J-Pilot when it exists.
    HotSyncInstaller(Ui& ui, HotSyncUi& dialogs, PalmDesktopSettings& desktop, QString jpilotHome,
                     QObject* parent = nullptr);
    ~HotSyncInstaller() override;

    // --- State ---
    bool desktopFound() const { return desktopFound_; }                 // decided by CheckPalmDesktop
    const std::vector<PalmUser>& userList() const { return userList_; } // rebuilt by every GetUser
    // The chosen user's copy; kept when a later GetUser fails.
    const QString& installPath() const { return installPath_; }
    // "Install" + userId; emptied by every GetUser.
    const QString& installFlagName() const { return installFlagName_; }
    // The last install set its flag or its J-Pilot line.
    bool flagWritten() const { return flagWritten_; }
    Target target() const { return target_; }
    const QString& jpilotHome() const { return jpilotHome_; }
    // "Install &On Next HotSync" carries its check mark and "&Don't Install On Next
    // HotSync" is enabled: something was installed in this run and not withdrawn.
    bool installed() const { return !installedPath_.isEmpty(); }

    // The copy's path and the flag's name for a user of the Palm Desktop in desktopPath.
    static QString UserInstallPath(const QString& desktopPath, const PalmUser& user);
    static QString UserInstallFlagName(const PalmUser& user);

    // Where an install would go now: the Palm Desktop when its folder is set, else
    // J-Pilot when its home exists, else nothing.
    Target LocateTarget() const;

    // The start-up check: desktopFound, and the Installation Error dialog when neither
    // target exists (unless the settings skip it).
    bool CheckPalmDesktop(InstallSettings& settings);

    // The users of users.dat without choosing one; false after the message of
    // GetUser when the Palm Desktop or its users cannot be read.
    bool ReadUsers();
    // Chooses the user (asking when there are several) and sets installPath and
    // installFlagName; J-Pilot needs no user. False after a message.
    bool GetUser();
    // Marks the chosen user's install for HotSync Manager. False after a message.
    bool SetInstallFlag(int value);

    // "Install &On Next HotSync". True when the copy was written.
    bool InstallOnNextHotSync(const DatabaseWriter& writer);
    // "&Don't Install On Next HotSync": the copy this run installed goes, and on
    // J-Pilot its line in the install list.
    void CancelInstall();
    // "Save && &Install": save runs the database's own save; the install follows a
    // successful save.
    bool SaveAndInstall(const std::function<bool()>& save, const DatabaseWriter& writer);
    // The automatic step: exiting is 1 when the program exits without the user having
    // saved at the question, 0 right after such a save. 1 when it installed.
    int MaybeInstall(int exiting, int installOption, const QString& databasePath,
                     const DatabaseWriter& writer);

    // brenmoor-cli uninstall: after GetUser, removes the file at installPath when it
    // is a notes database (and the J-Pilot line). False after a message when the file
    // there is something else or cannot be removed.
    bool RemoveEarlierInstall();

Q_SIGNALS:
    // installed() changed: the check mark and "&Don't Install" follow it.
    void installStateChanged(bool installed);

private:
    bool WriteCopy(const DatabaseWriter& writer);
    bool AddJPilotLine();
    void SetInstalledPath(const QString& path);

    Ui& ui_;
    HotSyncUi& dialogs_;
    bool desktopFound_ = false;
    std::vector<PalmUser> userList_;
    QString installPath_;
    QString installFlagName_;
    bool flagWritten_ = false;
    PalmDesktopSettings& desktop_;
    QString jpilotHome_;
    Target target_ = Target::None; // of the last GetUser
    QString installedPath_;        // the copy installed in this run, until withdrawn
    Target installedTarget_ = Target::None;
};

} // namespace brenmoor
