#pragma once

// The Profile port on QSettings: organisation "Marrowfield", application "Brenmoor"
// (the registry key HKEY_CURRENT_USER\Software\Marrowfield\Brenmoor on Windows),
// one group per section.

#include "common/ports.h"

#include <QSettings>
#include <memory>

namespace brenmoor {

class SettingsProfile : public Profile {
public:
    // The program's own settings.
    SettingsProfile();
    // Settings in a file of the given format (tests, portable use).
    SettingsProfile(const QString& fileName, QSettings::Format format);

    QString readString(const QString& section, const QString& key, const QString& fallback) const override;
    void writeString(const QString& section, const QString& key, const QString& value) override;
    int readInt(const QString& section, const QString& key, int fallback) const override;
    void writeInt(const QString& section, const QString& key, int value) override;

    QSettings& settings() { return *settings_; }

private:
    static QString keyOf(const QString& section, const QString& key);
    std::unique_ptr<QSettings> settings_;
};

} // namespace brenmoor
