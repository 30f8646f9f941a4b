#pragma once

// What the HotSync part asks of the user and of the program's options, beyond
// message boxes. The GUI implements the dialogs, the CLI answers from its arguments,
// tests script both.

#include <QStringList>

#include <optional>

namespace brenmoor {

class HotSyncUi {
public:
    virtual ~HotSyncUi() = default;
    // SelectUserDialog (181): the names in file order with the first selected; the
    // index of the line chosen with "&OK", 0 when the dialog is closed otherwise.
    virtual int selectUser(const QStringList& names) = 0;
    // InstallErrorDialog (208): the state of "&Don't check on startup" when the user
    // pressed "&OK", nullopt when the dialog was closed otherwise.
    virtual std::optional<bool> installError() = 0;
};

// The program's own options the start-up check reads and writes.
class InstallSettings {
public:
    virtual ~InstallSettings() = default;
    // "Skip Check For PalmPilot" is 1.
    virtual bool skipCheck() const = 0;
    // Stores the options again with "Skip Check For PalmPilot" replaced.
    virtual void storeSkipCheck(bool skip) = 0;
};

} // namespace brenmoor
