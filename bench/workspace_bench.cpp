// The document operations on a generated 10,000-note database, each timed against
// the plain file operation on the same bytes. The counters are the ratios the
// program's targets are stated in, each the fastest run of the operation against the
// yardstick's (see StableSeconds):
//   load_vs_read     load plus distribution / plain read of the file     (<= 3)
//   refresh_vs_load  refresh for a filter change / load plus distribution (<= 1)
//   save_vs_write    save into memory / plain write of the bytes to a file (<= 2)
//   flush_vs_write   the safe replace of the file / plain write            (reported)
//   whole_vs_write   SaveDatabase to the file / plain write                (reported)

#include "app/workspace.h"
#include "bench_session.h"
#include "storage/safe_write.h"
#include "storage/sample_database.h"
#include "yardstick.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace brenmoor;

namespace {

constexpr int kNotes = 10000;
constexpr quint32 kSeed = 1;

using bench::kUnbounded;
using bench::Seconds;
using bench::StableSeconds;

// The generated database on disk, made once for every benchmark.
struct SampleFile {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    SampleFile() : path(dir.filePath(QStringLiteral("generated.pdb"))), bytes(GenerateDatabase(kNotes, kSeed))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the sample database");
    }

    static SampleFile& instance()
    {
        static SampleFile sample;
        return sample;
    }
};

using bench::Session;

void ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the sample database");
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write");
}

double PlainRead(const QString& path)
{
    return StableSeconds([&] { ReadFile(path); });
}

double PlainWrite(const QString& path, const QByteArray& bytes)
{
    return StableSeconds([&] { WriteFile(path, bytes); });
}

void BM_LoadAndDistribute(benchmark::State& state)
{
    SampleFile& sample = SampleFile::instance();
    Session session;
    const double read = PlainRead(sample.path);
    double load = kUnbounded;
    for (auto _ : state) {
        const double seconds = Seconds([&] { session.load(sample.path); });
        load = std::min(load, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["load_vs_read"] = load / read;
    state.counters["read_ms"] = read * 1000;
    state.counters["file_MB"] = double(sample.bytes.size()) / 1e6;
}

void BM_RefreshForFilterChange(benchmark::State& state)
{
    SampleFile& sample = SampleFile::instance();
    Session session;
    Workspace& ws = session.workspace;
    double load = kUnbounded, refresh = kUnbounded;
    int filter = 1;
    for (auto _ : state) {
        load = std::min(load, Seconds([&] { session.load(sample.path); }));
        const int entries = int(ws.categories.displayEntries().size());
        if (entries < 2)
            qFatal("no category to filter on");
        filter = filter % (entries - 1) + 1;
        const double seconds = Seconds([&] {
            ws.display().filterIndex = filter;
            ws.RefreshTree();
        });
        refresh = std::min(refresh, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["refresh_vs_load"] = refresh / load;
}

void BM_SaveIntoMemory(benchmark::State& state)
{
    SampleFile& sample = SampleFile::instance();
    Session session;
    session.load(sample.path);
    const QString target = sample.dir.filePath(QStringLiteral("plain.pdb"));
    double save = kUnbounded;
    QByteArray saved;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const double seconds = Seconds([&] {
            if (!session.workspace.WriteDatabaseTo(buffer, sample.path))
                qFatal("save failed");
        });
        save = std::min(save, seconds);
        saved = buffer.data();
        state.SetIterationTime(seconds);
    }
    const qint64 size = saved.size();
    const double write = PlainWrite(target, saved);
    state.counters["save_vs_write"] = save / write;
    state.counters["write_ms"] = write * 1000;
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_SafeReplaceOfTheFile(benchmark::State& state)
{
    SampleFile& sample = SampleFile::instance();
    const QString target = sample.dir.filePath(QStringLiteral("replaced.pdb"));
    const QString plain = sample.dir.filePath(QStringLiteral("plain.pdb"));
    WriteFile(target, sample.bytes);
    double flush = kUnbounded;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            if (!SafeWriteFile(target, sample.bytes))
                qFatal("safe replace failed");
        });
        flush = std::min(flush, seconds);
        state.SetIterationTime(seconds);
    }
    const double write = PlainWrite(plain, sample.bytes);
    state.counters["flush_vs_write"] = flush / write;
}

void BM_SaveDatabase(benchmark::State& state)
{
    SampleFile& sample = SampleFile::instance();
    Session session;
    session.load(sample.path);
    const QString target = sample.dir.filePath(QStringLiteral("saved.pdb"));
    const QString plain = sample.dir.filePath(QStringLiteral("plain.pdb"));
    double whole = kUnbounded;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            if (!session.workspace.SaveDatabase(target))
                qFatal("save failed");
        });
        whole = std::min(whole, seconds);
        state.SetIterationTime(seconds);
    }
    const double write = PlainWrite(plain, sample.bytes);
    state.counters["whole_vs_write"] = whole / write;
}

} // namespace

BENCHMARK(BM_LoadAndDistribute)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshForFilterChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveIntoMemory)->UseManualTime()->Unit(benchmark::kMillisecond);
// A sync to a shared disk now and then waits for seconds: the fastest of a dozen runs
// rather than whatever the first run took.
BENCHMARK(BM_SafeReplaceOfTheFile)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDatabase)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
