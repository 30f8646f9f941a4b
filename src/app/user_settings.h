#pragma once

// Every value the program keeps in its settings, with its section, key and default,
// and the rules of the User Settings dialog (dialog 205) that do not need a window.
// The values live behind the Profile port: the registry key
// HKEY_CURRENT_USER\Software\Marrowfield\Brenmoor on Windows, QSettings elsewhere.

#include "common/ports.h"
#include "common/settings_keys.h"
#include "hotsync/install_option.h"
#include "pictures/image_editor_settings.h"

#include <QString>

#include <functional>
#include <optional>

namespace brenmoor {

// "Install Option": InstallOption (hotsync/install_option.h).
bool IsInstallOption(int value);

struct UserOptions {
    int installOption = kInstallNeverAsk;
    int skipCheck = 0;        // 1: no Installation Error dialog without a Palm Desktop
    int hidePrivateNotes = 1; // 1: private notes hidden after a load
};

// The three options as stored (an unknown install option is returned as it is).
UserOptions ReadOptions(const Profile& profile);
void WriteOptions(Profile& profile, int installOption, int skipCheck, int hidePrivateNotes);

// "Keep Backup": whether a save keeps the file it replaces as NAME.bak (default on).
bool ReadKeepBackup(const Profile& profile);
void WriteKeepBackup(Profile& profile, bool keep);

QString ReadPreviousDatabase(const Profile& profile);
void WritePreviousDatabase(Profile& profile, const QString& path);

// Digest of the private-notes password; empty means no password.
QString ReadHidePassword(const Profile& profile);
void WriteHidePassword(Profile& profile, const QString& digest);

// The main window's placement at the last exit; -1 where nothing is stored.
struct WindowPlacement {
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
    int divider = -1; // thousandths of the client width
};
WindowPlacement ReadWindowPlacement(const Profile& profile);
void WriteWindowPlacement(Profile& profile, const WindowPlacement& placement);

struct ExportSettings {
    int exportSubNotes = 0;
    int deleteExportedNotes = 0;
};
ExportSettings ReadExportSettings(const Profile& profile);
// "Combine Sub-notes" is only ever written.
void WriteExportSettings(Profile& profile, int exportSubNotes, int combineSubNotes, int deleteExportedNotes);

// --- The User Settings dialog ---

// Whether a file exists at a path; replaceable so that tests need no real editor.
using FileExists = std::function<bool(const QString&)>;
bool FileExistsOnDisk(const QString& path);

// The dialog's members. A dialog that has not been opened holds these values.
struct UserSettingsForm {
    int installOption = kInstallNeverAsk; // id of the selected radio button
    bool hidePrivateNotes = true;         // 1132
    bool skipCheck = false;               // 1134
    QString editorPath;                   // 1137
    bool keepBackup = true;               // "Keep a backup of the previous file"
};

// The members when the dialog opens: the stored options (an unknown install option
// selects "&Never prompt to install") and the stored editor, which falls back to the
// default editor and then to nothing when it names no file or the stub program.
UserSettingsForm OpenUserSettings(const Profile& profile, const FileExists& exists = FileExistsOnDisk);

// "&OK" with the controls' states in form: stores the options at once, then the editor
// path (trimmed) when it is empty or names a file; the stub program is refused with a
// message and stored as empty; a path naming no file is reported and not stored.
void AcceptUserSettings(const UserSettingsForm& form, Profile& profile, Ui& ui,
                        const FileExists& exists = FileExistsOnDisk);

// "&Browse...": the new text of the editor path, or nullopt when it stays as it was
// (cancelled, or the stub program chosen, which is refused with a message).
std::optional<QString> BrowseImageEditor(Ui& ui);

} // namespace brenmoor
