/*
 * Builds a throwaway Palm Desktop and J-Pilot home in a temporary folder and an installer wired to
 * scripted dialogs. SetUp only settles the paths; a test calls makeDesktop or makeJPilotHome to
 * put a target on disk, with users.dat bytes from UsersFileBuilder. The helpers and the
 * installer's PalmDesktopSettings meet in one INI file, which each opens for itself. The installer
 * is created on first use and kept for the test, and the dialogs and writers record what it asked
 * for and where it wrote.
 */
#pragma once

// A Palm Desktop made at test time: its settings in a file, its folder with users.dat
// and one Install folder per user; a J-Pilot home beside it; scripted dialogs.

#include "hotsync/hotsync_installer.h"
#include "hotsync/palm_desktop_settings.h"
#include "storage/notes_format.h"
#include "support/test_support.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace brenmoor::test {

// users.dat bytes: the count, 12 unused bytes, then each record followed by filler
// ending with 0x01 0x80 (none after the last).
struct UsersFileBuilder {
    // The lengths of name and directory are stored in one byte each, so neither may exceed 255
    // bytes.
    struct Record {
        quint16 userId;
        QByteArray name;
        QByteArray directory;
    };
    // The ID goes low byte first and each string follows its length. User 7, "Ann Jones", "JonesA"
    // becomes 07 00, 07 07, 09 and the name, 06 and the folder.
    static QByteArray record(const Record& user)
    {
        QByteArray bytes;
        bytes += char(user.userId & 0xFF);
        bytes += char(user.userId >> 8);
        bytes += QByteArray(2, '\x07');
        bytes += char(user.name.size());
        bytes += user.name;
        bytes += char(user.directory.size());
        bytes += user.directory;
        return bytes;
    }
    // A count of -1 writes the real number of records; another value makes a header that disagrees
    // with them. The filler's length is given because it contains a zero byte, at which a plain C
    // string would end.
    static QByteArray build(const std::vector<Record>& users, int count = -1,
                            const QByteArray& filler = QByteArray("\x05\x00\x01\x02\x01\x80", 6))
    {
        QByteArray bytes;
        bytes += char(count < 0 ? int(users.size()) : count);
        bytes += QByteArray(12, '\x00');
        for (size_t n = 0; n < users.size(); ++n) {
            if (n > 0)
                bytes += filler;
            bytes += record(users[n]);
        }
        return bytes;
    }
};

// The answers are returned unchecked, so a test can script an index beyond the list. An empty
// installErrorAnswer stands for a closed dialog, a value for the state of its check box.
class ScriptedHotSyncUi : public HotSyncUi {
public:
    int selectUser(const QStringList& names) override
    {
        offered.push_back(names);
        return chosenUser;
    }
    std::optional<bool> installError() override
    {
        ++installErrors;
        return installErrorAnswer;
    }
    std::vector<QStringList> offered;
    int chosenUser = 0;
    int installErrors = 0;
    std::optional<bool> installErrorAnswer;
};

class MemoryInstallSettings : public InstallSettings {
public:
    bool skipCheck() const override { return skip; }
    void storeSkipCheck(bool value) override
    {
        skip = value;
        ++stores;
    }
    bool skip = false;
    int stores = 0;
};

class HotSyncFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        desktopFolder = dir.filePath(QStringLiteral("Pilot"));
        jpilotHome = dir.filePath(QStringLiteral("home/.jpilot"));
        settingsFile = dir.filePath(QStringLiteral("Pilot Desktop.ini"));
        desktop = std::make_unique<PalmDesktopSettings>(settingsFile, QSettings::IniFormat);
    }

    // The Palm Desktop's folder with users.dat and the users' Install folders.
    void makeDesktop(const QByteArray& usersFile, const QStringList& userFolders)
    {
        ASSERT_TRUE(QDir().mkpath(desktopFolder));
        ASSERT_TRUE(writeFile(QDir(desktopFolder).filePath(QStringLiteral("users.dat")), usersFile));
        for (const QString& folder : userFolders)
            ASSERT_TRUE(QDir(desktopFolder).mkpath(folder + QStringLiteral("/Install")));
        setDesktopPath(QDir::toNativeSeparators(desktopFolder));
    }
    // The local QSettings writes its file when it is destroyed, so the path is on disk when this
    // returns.
    void setDesktopPath(const QString& path)
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Core/Path"), path);
    }
    QVariant installFlag(const QString& name) const
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        return settings.value(QStringLiteral("HotSync Manager/") + name);
    }
    void makeJPilotHome() { ASSERT_TRUE(QDir().mkpath(jpilotHome)); }

    // The same installer comes back throughout a test, so the chosen user and the installed mark
    // carry over from one call to the next.
    HotSyncInstaller& installer()
    {
        if (!installer_)
            installer_ = std::make_unique<HotSyncInstaller>(ui, dialogs, *desktop, jpilotHome);
        return *installer_;
    }

    // A writer that writes a notes database (the empty template plus a marker name).
    HotSyncInstaller::DatabaseWriter writer(const QByteArray& bytes = EmptyDatabaseTemplate())
    {
        // The bytes are captured by value because the lambda outlives this call and its default
        // argument.
        return [this, bytes](QIODevice& out, const QString& path) {
            writtenTo.push_back(path);
            return out.write(bytes) == bytes.size();
        };
    }
    HotSyncInstaller::DatabaseWriter failingWriter()
    {
        // Some bytes are written before the failure, so a half-written copy that replaced an
        // earlier one would be noticed.
        return [this](QIODevice& out, const QString& path) {
            writtenTo.push_back(path);
            out.write("partial");
            return false;
        };
    }

    QStringList titles() const
    {
        QStringList list;
        for (const ScriptedUi::Shown& shown : ui.shown)
            list << shown.title;
        return list;
    }
    QStringList texts() const
    {
        QStringList list;
        for (const ScriptedUi::Shown& shown : ui.shown)
            list << shown.text;
        return list;
    }

    QTemporaryDir dir;
    QString desktopFolder;
    QString jpilotHome;
    QString settingsFile;
    std::unique_ptr<PalmDesktopSettings> desktop;
    ScriptedUi ui;
    ScriptedHotSyncUi dialogs;
    std::vector<QString> writtenTo;

private:
    // Declared last and so destroyed first, while the settings and dialogs it was built with still
    // exist.
    std::unique_ptr<HotSyncInstaller> installer_;
};

} // namespace brenmoor::test
