/*
 * Wraps one QSettings object, opened on the Palm Desktop's own settings or on a given file. Both
 * directions go through sync(), since the settings are shared with another program: reading picks
 * up its changes, and writing stores the flag at once.
 */
#include "hotsync/palm_desktop_settings.h"

namespace brenmoor {

namespace {

const QString kOrganisation = QStringLiteral("U.S. Robotics");
const QString kApplication = QStringLiteral("Pilot Desktop");
// The slash separates group and key in QSettings, here and in writeInstallFlag.
const QString kPathKey = QStringLiteral("Core/Path");
const QString kHotSyncManagerGroup = QStringLiteral("HotSync Manager");

} // namespace

PalmDesktopSettings::PalmDesktopSettings()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                            kApplication))
{
}

PalmDesktopSettings::PalmDesktopSettings(const QString& fileName, QSettings::Format format)
    : settings_(std::make_unique<QSettings>(fileName, format))
{
}

PalmDesktopSettings::~PalmDesktopSettings() = default;

QString PalmDesktopSettings::desktopPath() const
{
    settings_->sync(); // another program may have changed it since
    return settings_->value(kPathKey).toString();
}

bool PalmDesktopSettings::writeInstallFlag(const QString& name, int value)
{
    if (!settings_->isWritable())
        return false;
    settings_->setValue(kHotSyncManagerGroup + QLatin1Char('/') + name, value);
    // setValue only changes the copy in memory; status() can report a failed store only after this
    // sync.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString ReadDesktopPath(const PalmDesktopSettings& settings)
{
    return settings.desktopPath();
}

} // namespace brenmoor
