// Replays the bitmap fuzzer's seed corpus and every crash input it found through the
// fuzz entry, so that a fixed crash stays fixed without running the fuzzer.

#include "../../fuzz/fuzz_bmp_entry.h"

#include "support/test_support.h"

#include <QDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

QStringList InputsIn(const char* folder)
{
    const QDir dir(QStringLiteral(BRENMOOR_SOURCE_DIR "/fuzz/") + QLatin1String(folder));
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) // hidden files are left out
        paths << dir.filePath(name);
    return paths;
}

TEST(BmpFuzzReplay, SeedCorpusAndCrashInputsKeepEveryInvariant)
{
    const QStringList seeds = InputsIn("corpus/bmp");
    EXPECT_FALSE(seeds.isEmpty());
    for (const QString& path : seeds + InputsIn("crashes/bmp"))
        EXPECT_TRUE(fuzz::FuzzOneBitmap(test::readFile(path))) << path.toStdString();
}

} // namespace
} // namespace brenmoor
