#pragma once

// The program's name as every caption and message title shows it, and the names its
// settings are kept under.

#include <QString>

namespace brenmoor {

inline const QString kProgramName = QStringLiteral("Brenmoor");
// QSettings' organisation and application (the registry key
// HKEY_CURRENT_USER\Software\Marrowfield\Brenmoor on Windows).
inline const QString kSettingsOrganisation = QStringLiteral("Marrowfield");
inline const QString kSettingsApplication = kProgramName;

} // namespace brenmoor
