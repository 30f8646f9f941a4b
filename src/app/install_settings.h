#pragma once

// The HotSync part's view of the program's options, kept in the Profile.

#include "common/ports.h"
#include "hotsync/hotsync_ports.h"

namespace brenmoor {

class ProfileInstallSettings final : public InstallSettings {
public:
    explicit ProfileInstallSettings(Profile& profile) : profile_(profile) {}
    bool skipCheck() const override;
    // The three "Options" values are read and written back with only the skip changed.
    void storeSkipCheck(bool skip) override;
    // "Install Option" as stored (an unknown value stays what it is).
    int installOption() const;

private:
    Profile& profile_;
};

} // namespace brenmoor
