#pragma once

// "Install Option": what happens at exit and at the save questions. The stored value
// is the id of the User Settings radio button that stands for it.

namespace brenmoor {

enum InstallOption : int {
    kInstallAlwaysAsk = 1124,
    kInstallNeverAsk = 1125,
    kInstallWhenSaved = 1126,
    kInstallWhenSavedAndExiting = 1127,
};

} // namespace brenmoor
