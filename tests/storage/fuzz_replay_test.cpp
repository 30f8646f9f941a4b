// Replays the container fuzzer's seed corpus and every crash input it ever found.

#include "../../fuzz/pdb_fuzz_entry.h"

#include "support/fuzz_replay.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(FuzzReplay, SeedCorpusAndCrashInputsKeepEveryInvariant)
{
    test::ReplayFuzzInputs(QStringLiteral("pdb"), fuzz::FuzzOneDatabase);
}

} // namespace
} // namespace brenmoor
