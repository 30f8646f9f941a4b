// How the main operations grow with the database: 1,000, 10,000 and 65,535 notes, in
// the three outline shapes the generator makes (mixed, flat: every note at the top,
// deep: branches of 20 levels). The counter us_per_note is the fastest run divided by
// the notes; it stays about the same from one size to the next when the cost grows
// linearly.
//   BM_GrowthLoadAndDistribute  open, LoadDatabase, LoadCategories, DistributeAfterLoad
//   BM_GrowthSaveIntoMemory     WriteDatabaseTo a QBuffer
//   BM_GrowthRefresh            RefreshTree after choosing another category

#include "app/workspace.h"
#include "bench_session.h"
#include "storage/sample_database.h"
#include "yardstick.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

using namespace brenmoor;

namespace {

constexpr quint32 kSeed = 1;

// Generated databases on disk, made once per size and shape.
class GeneratedFiles {
public:
    static const QString& path(int notes, OutlineShape shape)
    {
        static GeneratedFiles files;
        const auto key = std::make_pair(notes, int(shape));
        auto found = files.paths_.find(key);
        if (found == files.paths_.end()) {
            const QString path =
                files.dir_.filePath(QStringLiteral("generated-%1-%2.pdb").arg(notes).arg(int(shape)));
            const QByteArray bytes = GenerateDatabase(notes, kSeed, shape);
            QFile file(path);
            if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write the generated database");
            found = files.paths_.emplace(key, path).first;
        }
        return found->second;
    }

private:
    QTemporaryDir dir_;
    std::map<std::pair<int, int>, QString> paths_;
};

using bench::Session;

int Notes(const benchmark::State& state)
{
    return int(state.range(0));
}

OutlineShape Shape(const benchmark::State& state)
{
    return OutlineShape(state.range(1));
}

void Report(benchmark::State& state, const bench::Fastest& fastest)
{
    state.counters["us_per_note"] = fastest.seconds() / Notes(state) * 1e6;
    state.counters["fastest_ms"] = fastest.seconds() * 1000;
}

void BM_GrowthLoadAndDistribute(benchmark::State& state)
{
    const QString& path = GeneratedFiles::path(Notes(state), Shape(state));
    Session session;
    bench::Fastest fastest;
    for (auto _ : state) {
        const double seconds = bench::Seconds([&] { session.load(path); });
        fastest.add(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, fastest);
}

void BM_GrowthSaveIntoMemory(benchmark::State& state)
{
    const QString& path = GeneratedFiles::path(Notes(state), Shape(state));
    Session session;
    session.load(path);
    bench::Fastest fastest;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const double seconds = bench::Seconds([&] {
            if (!session.workspace.WriteDatabaseTo(buffer, path))
                qFatal("save failed");
        });
        fastest.add(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, fastest);
}

void BM_GrowthRefresh(benchmark::State& state)
{
    const QString& path = GeneratedFiles::path(Notes(state), Shape(state));
    Session session;
    session.load(path);
    Workspace& ws = session.workspace;
    const int entries = int(ws.categories.displayEntries().size());
    if (entries < 2)
        qFatal("no category to filter on");
    bench::Fastest fastest;
    int filter = 0;
    for (auto _ : state) {
        // Every category in turn and back to all notes, so that each refresh moves branches.
        filter = (filter + 1) % entries;
        const double seconds = bench::Seconds([&] {
            ws.display().filterIndex = filter;
            ws.RefreshTree();
        });
        fastest.add(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, fastest);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"notes", "shape"});
    for (const OutlineShape shape : {OutlineShape::Mixed, OutlineShape::Flat, OutlineShape::Deep})
        for (const int notes : {1000, 10000, 65535})
            benchmark->Args({notes, int(shape)});
}

} // namespace

BENCHMARK(BM_GrowthLoadAndDistribute)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthSaveIntoMemory)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthRefresh)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
