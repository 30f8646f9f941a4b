#pragma once

// Replays a fuzzer's seed corpus and every crash input it found through its fuzz
// entry, so that a fixed crash stays fixed without running the fuzzer. Header-only,
// like the entries it drives.

#include "support/test_support.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace brenmoor::test {

// The input files of fuzz/<folder>, by name (hidden files are left out).
inline QStringList FuzzInputsIn(const QString& folder)
{
    const QDir dir(QStringLiteral(BRENMOOR_SOURCE_DIR "/fuzz/") + folder);
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Runs every input of fuzz/corpus/<target> (which must not be empty) and
// fuzz/crashes/<target> through entry, which returns whether its invariants held.
inline void ReplayFuzzInputs(const QString& target, const std::function<bool(const QByteArray&)>& entry)
{
    const QStringList seeds = FuzzInputsIn(QStringLiteral("corpus/") + target);
    EXPECT_FALSE(seeds.isEmpty()) << "no seed corpus for " << target.toStdString();
    for (const QString& path : seeds + FuzzInputsIn(QStringLiteral("crashes/") + target))
        EXPECT_TRUE(entry(readFile(path))) << path.toStdString();
}

} // namespace brenmoor::test
