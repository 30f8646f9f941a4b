/*
 * Stores strings and integers in a QSettings object that the constructor creates and the class
 * owns. Reads and writes build their key through keyOf, so a value is found again under the same
 * section and key.
 */
#include "gui/settings_profile.h"
#include "common/program.h"

namespace brenmoor {

SettingsProfile::SettingsProfile()
    : settings_(std::make_unique<QSettings>(kSettingsOrganisation, kSettingsApplication))
{
}

SettingsProfile::SettingsProfile(const QString& fileName, QSettings::Format format)
    : settings_(std::make_unique<QSettings>(fileName, format))
{
}

// QSettings takes the slash as its group separator: section "View" and key "Width" give
// "View/Width".
QString SettingsProfile::keyOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

QString SettingsProfile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const QVariant value = settings_->value(keyOf(section, key));
    // An empty string that was stored is returned as it is; the fallback stands in for a missing
    // key only.
    return value.isValid() ? value.toString() : fallback;
}

void SettingsProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    settings_->setValue(keyOf(section, key), value);
}

int SettingsProfile::readInt(const QString& section, const QString& key, int fallback) const
{
    const QVariant value = settings_->value(keyOf(section, key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value that is not a number reads as missing, as a wrong registry type does.
    return ok ? number : fallback;
}

void SettingsProfile::writeInt(const QString& section, const QString& key, int value)
{
    settings_->setValue(keyOf(section, key), value);
}

} // namespace brenmoor
