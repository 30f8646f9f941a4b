/*
 * Reads and writes the program's stored settings through the Profile port and applies the rules of
 * the settings dialog. No values are cached here, so a read reflects what the profile holds at
 * that moment. For the dialog, OpenUserSettings turns the stored integers and editor path into a
 * form with usable values, and AcceptUserSettings writes the edited form back. The plain readers
 * return what is stored; making it valid is left to OpenUserSettings or to the caller.
 */
#include "app/user_settings.h"

#include "common/program.h"
#include "pictures/image_editor_settings.h"

#include <QFileInfo>

namespace brenmoor {

using namespace settings;

// A plain range test, so the install options must stay consecutive from kInstallAlwaysAsk to
// kInstallWhenSavedAndExiting; an option numbered outside that span would be taken for unknown.
bool IsInstallOption(int value)
{
    return value >= kInstallAlwaysAsk && value <= kInstallWhenSavedAndExiting;
}

UserOptions ReadOptions(const Profile& profile)
{
    // A default-constructed UserOptions supplies the fallbacks, so a default changed in the struct
    // also applies to keys that were never stored.
    const UserOptions defaults;
    UserOptions options;
    options.installOption = profile.readInt(kOptionsSection, kInstallOptionKey, defaults.installOption);
    options.skipCheck = profile.readInt(kOptionsSection, kSkipCheckKey, defaults.skipCheck);
    options.hidePrivateNotes =
        profile.readInt(kOptionsSection, kHidePrivateNotesKey, defaults.hidePrivateNotes);
    return options;
}

void WriteOptions(Profile& profile, int installOption, int skipCheck, int hidePrivateNotes)
{
    profile.writeInt(kOptionsSection, kInstallOptionKey, installOption);
    profile.writeInt(kOptionsSection, kSkipCheckKey, skipCheck);
    profile.writeInt(kOptionsSection, kHidePrivateNotesKey, hidePrivateNotes);
}

bool ReadKeepBackup(const Profile& profile)
{
    // Any stored value except 0 means on, and so does a missing key.
    return profile.readInt(kOptionsSection, kKeepBackupKey, 1) != 0;
}

void WriteKeepBackup(Profile& profile, bool keep)
{
    profile.writeInt(kOptionsSection, kKeepBackupKey, keep ? 1 : 0);
}

QString ReadPreviousDatabase(const Profile& profile)
{
    return profile.readString(kGeneralSection, kPreviousDatabaseKey, QString());
}

void WritePreviousDatabase(Profile& profile, const QString& path)
{
    profile.writeString(kGeneralSection, kPreviousDatabaseKey, path);
}

QString ReadHidePassword(const Profile& profile)
{
    return profile.readString(kGeneralSection, kHidePasswordKey, QString());
}

void WriteHidePassword(Profile& profile, const QString& digest)
{
    profile.writeString(kGeneralSection, kHidePasswordKey, digest);
}

WindowPlacement ReadWindowPlacement(const Profile& profile)
{
    // Each value falls back to -1 by itself, so a placement can be partly filled; a caller has to
    // test the fields it uses rather than just one.
    WindowPlacement placement;
    placement.left = profile.readInt(kWindowSection, kLeftKey, -1);
    placement.top = profile.readInt(kWindowSection, kTopKey, -1);
    placement.width = profile.readInt(kWindowSection, kWidthKey, -1);
    placement.height = profile.readInt(kWindowSection, kHeightKey, -1);
    placement.divider = profile.readInt(kWindowSection, kDividerKey, -1);
    return placement;
}

void WriteWindowPlacement(Profile& profile, const WindowPlacement& placement)
{
    profile.writeInt(kWindowSection, kLeftKey, placement.left);
    profile.writeInt(kWindowSection, kTopKey, placement.top);
    profile.writeInt(kWindowSection, kWidthKey, placement.width);
    profile.writeInt(kWindowSection, kHeightKey, placement.height);
    profile.writeInt(kWindowSection, kDividerKey, placement.divider);
}

ExportSettings ReadExportSettings(const Profile& profile)
{
    ExportSettings values;
    values.exportSubNotes = profile.readInt(kExportSection, kExportSubNotesKey, 0);
    values.deleteExportedNotes = profile.readInt(kExportSection, kDeleteExportedKey, 0);
    return values;
}

void WriteExportSettings(Profile& profile, int exportSubNotes, int combineSubNotes, int deleteExportedNotes)
{
    profile.writeInt(kExportSection, kExportSubNotesKey, exportSubNotes);
    profile.writeInt(kExportSection, kCombineSubNotesKey, combineSubNotes);
    profile.writeInt(kExportSection, kDeleteExportedKey, deleteExportedNotes);
}

bool FileExistsOnDisk(const QString& path)
{
    // A directory does not count as a file, and a relative path is resolved against the current
    // directory.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

UserSettingsForm OpenUserSettings(const Profile& profile, const FileExists& exists)
{
    UserSettingsForm form;
    const UserOptions options = ReadOptions(profile);
    // The replacement for an unknown option lives only in the form; the profile keeps the old
    // value until the dialog is accepted.
    form.installOption =
        IsInstallOption(options.installOption) ? options.installOption : int(kInstallNeverAsk);
    // Any nonzero integer becomes true: a stored 2 ticks the box and is written back as 1 on
    // acceptance.
    form.hidePrivateNotes = options.hidePrivateNotes != 0;
    form.skipCheck = options.skipCheck != 0;
    form.keepBackup = ReadKeepBackup(profile);

    QString path = ReadImageEditor(profile);
    // The stub is cleared before the existence test, so a stub that is present on disk still gives
    // way to the default editor. This needs exists to return false for an empty path; a
    // replacement that returned true would leave the field empty without trying the default.
    if (IsStubImageEditor(path))
        path.clear();
    if (!exists(path)) {
        path = defaultImageEditor();
        if (!exists(path))
            path.clear();
    }
    form.editorPath = path;
    return form;
}

void AcceptUserSettings(const UserSettingsForm& form, Profile& profile, Ui& ui, const FileExists& exists)
{
    // Written before the path is examined, so a mistyped editor path does not cost the user the
    // other changes.
    WriteOptions(profile, form.installOption, form.skipCheck ? 1 : 0, form.hidePrivateNotes ? 1 : 0);
    WriteKeepBackup(profile, form.keepBackup);
    QString path = form.editorPath.trimmed();
    // An empty path is accepted without asking exists, which lets the user clear the editor. A
    // stub that exists also enters here, but is emptied before the write; a stub path naming no
    // file gets the not-found message instead.
    if (path.isEmpty() || exists(path)) {
        if (IsStubImageEditor(path)) {
            ui.message(StubImageEditorMessage(path), kProgramName, Ui::Icon::Question, Ui::Buttons::Ok);
            path.clear();
        }
        WriteImageEditor(profile, path);
    } else {
        // The previously stored editor stays in the profile, since nothing is written on this
        // branch.
        ui.message(QStringLiteral("Error : Image Editor pathname not found"), QStringLiteral("Error"),
                   Ui::Icon::Warning, Ui::Buttons::Ok);
    }
}

std::optional<QString> BrowseImageEditor(Ui& ui)
{
    // Nothing is stored here: the returned text only reaches the profile once it is in the form
    // passed to AcceptUserSettings.
    const std::optional<QString> chosen = ui.chooseOpenFile(ImageEditorFileChoice());
    if (!chosen)
        return std::nullopt;
    if (IsStubImageEditor(*chosen)) {
        ui.message(StubImageEditorMessage(*chosen), kProgramName, Ui::Icon::Question, Ui::Buttons::Ok);
        return std::nullopt;
    }
    return chosen->trimmed();
}

} // namespace brenmoor
