#pragma once

namespace brenmoor {

// Initialises libsodium once for the whole program (later calls return the first
// answer). False when the library could not start; nothing of it may be used then.
bool EnsureSodium();

} // namespace brenmoor
