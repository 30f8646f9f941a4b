// Replays the bitmap fuzzer's seed corpus and every crash input it found.

#include "../../fuzz/fuzz_bmp_entry.h"

#include "support/fuzz_replay.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(BmpFuzzReplay, SeedCorpusAndCrashInputsKeepEveryInvariant)
{
    test::ReplayFuzzInputs(QStringLiteral("bmp"), fuzz::FuzzOneBitmap);
}

} // namespace
} // namespace brenmoor
