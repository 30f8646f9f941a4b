#pragma once

// The sections and keys of every value the program keeps in its settings. They are
// defined once here so that every layer reads and writes the same names; the values
// live behind the Profile port (QSettings: the registry on Windows, ~/.config elsewhere).

#include <QString>

namespace brenmoor {

namespace settings {

inline const QString kGeneralSection = QStringLiteral("General Settings");
inline const QString kPreviousDatabaseKey = QStringLiteral("Previous Database File");
inline const QString kHidePasswordKey = QStringLiteral("HidePassword");

inline const QString kOptionsSection = QStringLiteral("Options");
inline const QString kInstallOptionKey = QStringLiteral("Install Option");
inline const QString kSkipCheckKey = QStringLiteral("Skip Check For PalmPilot");
inline const QString kHidePrivateNotesKey = QStringLiteral("Hide Private Notes");
inline const QString kKeepBackupKey = QStringLiteral("Keep Backup"); // 1: a save keeps NAME.bak
inline const QString kImageEditorKey = QStringLiteral("Image Editor");

// "&Recent Databases": File1 (the most recent) to File8.
inline const QString kRecentSection = QStringLiteral("Recent Databases");
inline const QString kRecentFileKey = QStringLiteral("File");

inline const QString kWindowSection = QStringLiteral("Window");
inline const QString kLeftKey = QStringLiteral("Left");
inline const QString kTopKey = QStringLiteral("Top");
inline const QString kWidthKey = QStringLiteral("Width");
inline const QString kHeightKey = QStringLiteral("Height");
inline const QString kDividerKey = QStringLiteral("Divider");

inline const QString kExportSection = QStringLiteral("Export Settings");
inline const QString kExportSubNotesKey = QStringLiteral("Export Sub-notes");
inline const QString kCombineSubNotesKey = QStringLiteral("Combine Sub-notes");
inline const QString kDeleteExportedKey = QStringLiteral("Delete Exported Notes");

} // namespace settings

} // namespace brenmoor
