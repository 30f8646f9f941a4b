/*
 * Puts a copy of the open database where the next HotSync picks it up, and can take it away again.
 * GetUser settles the target, the copy's path and the flag name; WriteCopy then writes the file,
 * and the install flag or J-Pilot's list line follows. What was installed is kept apart from what
 * was last located, so a later lookup does not disturb CancelInstall. CheckPalmDesktop has to run
 * before MaybeInstall, which does nothing until a target was found.
 */
#include "hotsync/hotsync_installer.h"

#include "common/message_format.h"
#include "common/program.h"
#include "hotsync/install_option.h"
#include "hotsync/jpilot_list.h"
#include "hotsync/palm_desktop_settings.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"
#include "storage/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brenmoor {

namespace {

const QString kErrorTitle = QStringLiteral("Error");
const QString kNoDesktop = QStringLiteral("Couldn't locate Pilot Desktop directory");
const QString kNoUsersFile = QStringLiteral("Couldn't find/open PalmPilot user data file ('users.data')");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

HotSyncInstaller::HotSyncInstaller(Ui& ui, HotSyncUi& dialogs, PalmDesktopSettings& desktop,
                                   QString jpilotHome, QObject* parent)
    : QObject(parent), ui_(ui), dialogs_(dialogs), desktop_(desktop), jpilotHome_(std::move(jpilotHome))
{
}

HotSyncInstaller::~HotSyncInstaller() = default;

// Palm Desktop wins when both are present. The J-Pilot home has to be an existing folder; a plain
// file of that name does not count.
HotSyncInstaller::Target HotSyncInstaller::LocateTarget() const
{
    if (!ReadDesktopPath(desktop_).isEmpty())
        return Target::PalmDesktop;
    if (!jpilotHome_.isEmpty() && QFileInfo(jpilotHome_).isDir())
        return Target::JPilot;
    return Target::None;
}

// Despite its name, desktopFound_ also becomes true for J-Pilot. MaybeInstall relies on the value
// stored here.
bool HotSyncInstaller::CheckPalmDesktop(InstallSettings& settings)
{
    desktopFound_ = LocateTarget() != Target::None;
    if (desktopFound_)
        return true;
    if (!settings.skipCheck()) {
        // "&OK" stores the check box; closing the dialog otherwise stores nothing.
        if (const std::optional<bool> skip = dialogs_.installError())
            settings.storeSkipCheck(*skip);
    }
    return false;
}

// The list is emptied before anything can fail, so a failed read leaves no users from an earlier
// one. J-Pilot succeeds with an empty list, which is why GetUser looks at target_ before it looks
// at the list.
bool HotSyncInstaller::ReadUsers()
{
    target_ = LocateTarget();
    userList_.clear();
    if (target_ == Target::JPilot)
        return true;
    const QString desktopPath = ReadDesktopPath(desktop_);
    if (desktopPath.isEmpty()) {
        ui_.message(kNoDesktop, kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    // Only a regular file: a pipe or a device in its place could block the read.
    const QString usersPath =
        QDir(QDir::fromNativeSeparators(desktopPath)).filePath(QStringLiteral("users.dat"));
    QFile file(usersPath);
    if (!QFileInfo(usersPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        ui_.message(kNoUsersFile, kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    // At most kUsersFileReadLimit bytes are taken. read() returns a byte array even when it fails,
    // so the error state has to be asked separately.
    const QByteArray bytes = file.read(kUsersFileReadLimit);
    if (file.error() != QFileDevice::NoError) {
        ui_.message(kNoUsersFile, kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    userList_ = ReadUsersFile(bytes);
    return true;
}

// The flag name is cleared first and set last, so after a failure or on J-Pilot it is empty.
// installPath_ is replaced only once a target or user has been accepted.
bool HotSyncInstaller::GetUser()
{
    installFlagName_.clear();
    if (!ReadUsers())
        return false;
    if (target_ == Target::JPilot) {
        // J-Pilot syncs one handheld from its home: no user to choose, no flag.
        installPath_ = JPilotInstallPath(jpilotHome_);
        return true;
    }
    if (userList_.empty())
        return false;

    int chosen = 0;
    // A single user is taken without a question. With several, an index outside the list falls
    // back to the first user, so the access below stays in range.
    if (userList_.size() > 1) {
        QStringList names;
        for (const PalmUser& user : userList_)
            names << FromWindows1252(user.name);
        chosen = dialogs_.selectUser(names);
        if (chosen < 0 || chosen >= int(userList_.size()))
            chosen = 0;
    }
    const PalmUser& user = userList_[size_t(chosen)];
    // The copy must stay inside the Palm Desktop folder: a folder name that would
    // lead elsewhere makes the user file as good as unreadable.
    if (!IsSafeUserDirectory(user.directory)) {
        ui_.message(kNoUsersFile, kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    installPath_ = UserInstallPath(ReadDesktopPath(desktop_), user);
    installFlagName_ = UserInstallFlagName(user);
    return true;
}

// The user's folder name is decoded from Windows-1252. On Windows, "C:\Palm" and the folder
// "UserA" give "C:/Palm/UserA/Install/CorvellDB.PDB".
QString HotSyncInstaller::UserInstallPath(const QString& desktopPath, const PalmUser& user)
{
    return QDir::fromNativeSeparators(desktopPath) + QLatin1Char('/') + FromWindows1252(user.directory) +
           QStringLiteral("/Install/CorvellDB.PDB");
}

// A userId of 1234 gives "Install1234".
QString HotSyncInstaller::UserInstallFlagName(const PalmUser& user)
{
    return FormatMessage(u"%1!s!%2!d!", {QStringLiteral("Install"), unsigned(user.userId)});
}

// An empty name means GetUser has not chosen a Palm Desktop user, so there is no entry to write.
bool HotSyncInstaller::SetInstallFlag(int value)
{
    if (installFlagName_.isEmpty()) {
        ui_.message(QStringLiteral("Installation may fail - couldn't locate user information."), kErrorTitle,
                    Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    if (!desktop_.writeInstallFlag(installFlagName_, value)) {
        ui_.message(QStringLiteral("Installation may fail - HotSync Registry not set correctly"), kErrorTitle,
                    Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    return true;
}

// Writes the copy to installPath_ for the target that GetUser found. commit() is reached only when
// the writer has returned true; a writer that fails leads to cancel() instead.
bool HotSyncInstaller::WriteCopy(const DatabaseWriter& writer)
{
    // Returns false after its message, so that a failing step can show the reason and leave in one
    // statement.
    const auto report = [this](const QString& reason) {
        ui_.message(FormatMessage(u"The database could not be installed to\n%1!s!\n\n%2!s!",
                                  {Native(installPath_), reason}),
                    kErrorTitle, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    };
    // Our folder in J-Pilot's home is ours to make; a Palm user's Install folder is not.
    const QString folder = QFileInfo(installPath_).absolutePath();
    if (target_ == Target::JPilot && !QDir().mkpath(folder))
        return report(FormatMessage(u"The folder %1!s! could not be made.", {Native(folder)}));
    SafeFileWriter file(installPath_);
    if (!file.open())
        return report(file.errorString());
    // The writer reports its own failures.
    if (!writer(file.device(), installPath_)) {
        file.cancel();
        return false;
    }
    if (!file.commit())
        return report(file.errorString());
    return true;
}

// The list path comes from J-Pilot's home and the line from installPath_, so GetUser must have set
// that path first.
bool HotSyncInstaller::AddJPilotLine()
{
    QString error;
    if (AddToInstallList(JPilotListPath(jpilotHome_), JPilotListLine(installPath_), &error))
        return true;
    ui_.message(
        FormatMessage(u"Installation may fail - J-Pilot's install list not set correctly\n%1!s!\n\n%2!s!",
                      {Native(JPilotListPath(jpilotHome_)), error}),
        kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
    return false;
}

// The target is recorded with the path because target_ changes with every ReadUsers, while
// CancelInstall needs the one the copy went to. The signal comes after both fields are set, so a
// slot that calls installed() sees the new state.
void HotSyncInstaller::SetInstalledPath(const QString& path)
{
    installedPath_ = path;
    installedTarget_ = path.isEmpty() ? Target::None : target_;
    Q_EMIT installStateChanged(installed());
}

bool HotSyncInstaller::InstallOnNextHotSync(const DatabaseWriter& writer)
{
    // Reset before the first step that can fail, so a failed attempt does not show the flag of an
    // earlier install. installedPath_ is left alone until the new copy is written.
    flagWritten_ = false;
    if (!GetUser()) {
        ui_.message(QStringLiteral("Couldn't GetUser data"), QStringLiteral("Error #1"),
                    Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    if (installPath_.isEmpty()) {
        ui_.message(QStringLiteral("Couldn't get install path"), QStringLiteral("Error #2"),
                    Ui::Icon::Information, Ui::Buttons::Ok);
        return false;
    }
    // Only the copy is written: the database's own file, path and modified mark stay.
    if (!WriteCopy(writer))
        return false;
    // A flag that could not be set has its own message; the copy stays and counts.
    flagWritten_ = target_ == Target::JPilot ? AddJPilotLine() : SetInstallFlag(1);
    SetInstalledPath(installPath_);
    return true;
}

// Works from installedPath_ and installedTarget_, not from the last lookup. A list line that
// cannot be removed gives a message, but the file is still deleted and the state cleared. With
// nothing installed, only the signal is sent.
void HotSyncInstaller::CancelInstall()
{
    if (installedTarget_ == Target::JPilot) {
        QString error;
        if (!RemoveFromInstallList(JPilotListPath(jpilotHome_), JPilotListLine(installedPath_), &error))
            ui_.message(
                FormatMessage(u"Couldn't remove the database from J-Pilot's install list\n%1!s!\n\n%2!s!",
                              {Native(JPilotListPath(jpilotHome_)), error}),
                kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
    }
    // A copy that is gone already, or cannot go, is not worth a message.
    if (!installedPath_.isEmpty())
        QFile::remove(installedPath_);
    SetInstalledPath(QString());
}

bool HotSyncInstaller::SaveAndInstall(const std::function<bool()>& save, const DatabaseWriter& writer)
{
    // A save that failed has told the user why; installing now would hide that.
    if (!save())
        return false;
    return InstallOnNextHotSync(writer);
}

int HotSyncInstaller::MaybeInstall(int exiting, int installOption, const QString& databasePath,
                                   const DatabaseWriter& writer)
{
    if (!desktopFound_)
        return 0;
    // Decides whether to act without asking. With kInstallWhenSaved, exiting 0 installs at once
    // and exiting 1 returns 0; with kInstallWhenSavedAndExiting, exiting 1 installs at once. Cases
    // that break out reach the question below, as does any option value not listed here.
    switch (installOption) {
    case kInstallNeverAsk:
        return 0;
    case kInstallWhenSaved:
        if (exiting != 0)
            return 0;
        InstallOnNextHotSync(writer);
        return 1;
    case kInstallWhenSavedAndExiting:
        if (exiting != 0) {
            InstallOnNextHotSync(writer);
            return 1;
        }
        break;
    default:
        break;
    }
    const QString question =
        FormatMessage(u" %1!s!\n %2!s!\n",
                      {QStringLiteral("Do you wish to install this database now??"), Native(databasePath)});
    if (ui_.message(question, kProgramName, Ui::Icon::Warning, Ui::Buttons::YesNo) != Ui::Answer::Yes)
        return 0;
    InstallOnNextHotSync(writer);
    return 1;
}

// Uses installPath_ and target_ as GetUser left them, so it must follow a successful GetUser.
bool HotSyncInstaller::RemoveEarlierInstall()
{
    const QFileInfo copy(installPath_);
    // A missing copy is no failure: the J-Pilot line may still be there and is handled below.
    if (copy.exists()) {
        // Anything but a regular file is refused before its content is looked at, and
        // ValidateNotesDatabase must return 0 for the file to be deleted.
        if (!copy.isFile() || ValidateNotesDatabase(installPath_) != 0) {
            ui_.message(FormatMessage(u"%1!s!\nis not a notes database; it was left in place.",
                                      {Native(installPath_)}),
                        kErrorTitle, Ui::Icon::Error, Ui::Buttons::Ok);
            return false;
        }
        if (!QFile::remove(installPath_)) {
            ui_.message(FormatMessage(u"Couldn't remove\n%1!s!", {Native(installPath_)}), kErrorTitle,
                        Ui::Icon::Error, Ui::Buttons::Ok);
            return false;
        }
    }
    // The file goes first: if it had to stay, the function has already returned and the list line
    // stays with it.
    if (target_ == Target::JPilot) {
        QString error;
        if (!RemoveFromInstallList(JPilotListPath(jpilotHome_), JPilotListLine(installPath_), &error)) {
            ui_.message(
                FormatMessage(u"Couldn't remove the database from J-Pilot's install list\n%1!s!\n\n%2!s!",
                              {Native(JPilotListPath(jpilotHome_)), error}),
                kErrorTitle, Ui::Icon::Information, Ui::Buttons::Ok);
            return false;
        }
    }
    // If this was the copy installed in this run, the installed state is cleared too, which sends
    // the signal. A copy at another path, such as another user's, keeps its state.
    if (installedPath_ == installPath_)
        SetInstalledPath(QString());
    return true;
}

} // namespace brenmoor
