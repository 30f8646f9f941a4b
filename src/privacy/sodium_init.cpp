#include "privacy/sodium_init.h"

#include <sodium.h>

namespace brenmoor {

bool EnsureSodium()
{
    // A function-local static is initialised exactly once, also across threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace brenmoor
