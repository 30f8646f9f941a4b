// Replays the users.dat fuzzer's seed corpus and every crash input it found.

#include "../../fuzz/users_fuzz_entry.h"

#include "support/fuzz_replay.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(UsersFuzzReplay, SeedCorpusAndCrashInputsKeepEveryInvariant)
{
    test::ReplayFuzzInputs(QStringLiteral("users"), fuzz::FuzzOneUsersFile);
}

} // namespace
} // namespace brenmoor
