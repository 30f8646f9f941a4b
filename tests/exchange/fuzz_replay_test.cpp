// Replays the outline fuzzer's seed corpus and every crash input it found.

#include "../../fuzz/opml_fuzz_entry.h"

#include "support/fuzz_replay.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(OpmlFuzzReplay, SeedCorpusAndCrashInputsKeepEveryInvariant)
{
    test::ReplayFuzzInputs(QStringLiteral("opml"), fuzz::FuzzOneOutline);
}

} // namespace
} // namespace brenmoor
