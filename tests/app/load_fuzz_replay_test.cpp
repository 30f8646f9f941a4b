// Replays the load-path fuzzer's seed corpus and every crash input it ever found.

#include "../../fuzz/load_fuzz_entry.h"

#include "support/fuzz_replay.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(LoadFuzzReplay, SeedCorpusAndCrashInputsLoadShowAndSaveAgain)
{
    test::ReplayFuzzInputs(QStringLiteral("load"), fuzz::FuzzOneLoad);
}

} // namespace
} // namespace brenmoor
