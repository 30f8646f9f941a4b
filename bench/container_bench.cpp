// Opening a generated 10,000-note database and reading every record, timed against a
// plain read of the same file into memory (both sides as in yardstick.h). Counter:
//   open_vs_read  OpenPdb plus ReadPdbRecord of every record / plain read (<= 3)

#include "storage/pdb_file.h"
#include "storage/sample_database.h"
#include "yardstick.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace brenmoor;

namespace {

constexpr int kNotes = 10000;
constexpr quint32 kSeed = 7;

// The file lives as long as this object, because QTemporaryDir removes its directory when
// destroyed. dir must stay declared before path, whose initialiser uses it.
struct GeneratedFile {
    QTemporaryDir dir;
    QString path;

    GeneratedFile() : path(dir.filePath(QStringLiteral("generated.pdb")))
    {
        QFile file(path);
        const QByteArray image = GenerateDatabase(kNotes, kSeed);
        // An empty image, a failed open or a short write leaves path empty instead of ending the
        // run; PlainRead then cannot open it and returns -1, which its benchmark reports as an
        // error.
        if (image.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            path.clear();
    }
};

const GeneratedFile& File()
{
    // Built on the first call. Both benchmarks call this before their loops, so generating the
    // database is never timed.
    static const GeneratedFile file;
    return file;
}

qint64 PlainRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    return bytes.size();
}

// Bytes of record data read, or -1.
qint64 OpenAndReadAll(const QString& path)
{
    std::unique_ptr<PdbFile> pdb = OpenPdb(path);
    if (!pdb)
        return -1;
    qint64 total = 0;
    for (int i = 0; i < pdb->entryCount; ++i) {
        RecordView view;
        // Zero means success here. One unreadable record gives up the whole pass, so a partial
        // total is never returned as a result.
        if (ReadPdbRecord(*pdb, i, view) != 0)
            return -1;
        benchmark::DoNotOptimize(view.data);
        total += view.size;
    }
    return total;
}

void BM_PlainRead(benchmark::State& state)
{
    const QString& path = File().path;
    for (auto _ : state)
        if (PlainRead(path) < 0)
            state.SkipWithError("cannot read the generated database");
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadAllRecords(benchmark::State& state)
{
    const QString& path = File().path;
    bench::Fastest opening;
    qint64 bytes = 0;
    for (auto _ : state) {
        const double seconds = bench::Seconds([&] { bytes = OpenAndReadAll(path); });
        opening.add(seconds);
        // The same measurement goes to the library and to opening, so the reported time and the
        // ratio rest on the same runs.
        state.SetIterationTime(seconds);
        if (bytes < 0) {
            state.SkipWithError("cannot open the generated database");
            return;
        }
    }
    const double reading = bench::StableSeconds([&] { PlainRead(path); });
    // With a fastest opening run of 6 ms and a plain read of 2 ms this gives 3, just within the
    // target.
    state.counters["open_vs_read"] = opening.seconds() / reading;
    state.counters["read_ms"] = reading * 1000;
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_OpenAndReadAllRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
