/*
 * Answers the HotSync side with a new ReadOptions call each time, so it holds no copy of the
 * options that could go stale.
 */
#include "app/install_settings.h"

#include "app/user_settings.h"

namespace brenmoor {

bool ProfileInstallSettings::skipCheck() const
{
    return ReadOptions(profile_).skipCheck == 1;
}

void ProfileInstallSettings::storeSkipCheck(bool skip)
{
    const UserOptions options = ReadOptions(profile_);
    WriteOptions(profile_, options.installOption, skip ? 1 : 0, options.hidePrivateNotes);
}

int ProfileInstallSettings::installOption() const
{
    return ReadOptions(profile_).installOption;
}

} // namespace brenmoor
