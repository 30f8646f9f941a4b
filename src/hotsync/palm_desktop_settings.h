#pragma once

// The Palm Desktop's own settings, organisation "U.S. Robotics", application
// "Pilot Desktop": the registry key HKEY_CURRENT_USER\Software\U.S. Robotics\Pilot
// Desktop on Windows, the matching QSettings file elsewhere. The program reads the
// Palm Desktop folder from "Core" / "Path" and writes a user's install flag into
// "HotSync Manager"; nothing else.

#include <QSettings>
#include <QString>

#include <memory>

namespace brenmoor {

class PalmDesktopSettings {
public:
    // The Palm Desktop's real settings.
    PalmDesktopSettings();
    // Settings in a file of the given format (tests).
    PalmDesktopSettings(const QString& fileName, QSettings::Format format);
    virtual ~PalmDesktopSettings();

    // "Core" / "Path", empty when it is not set.
    virtual QString desktopPath() const;
    // Writes value as an integer under "HotSync Manager" / name, creating the keys.
    // False when the settings could not be written.
    virtual bool writeInstallFlag(const QString& name, int value);

private:
    std::unique_ptr<QSettings> settings_;
};

// The Palm Desktop folder, or an empty string.
QString ReadDesktopPath(const PalmDesktopSettings& settings);

} // namespace brenmoor
