// Search, text export and text import on the generated 10,000-note database, each
// timed against the plain operation on the same bytes (both sides as in yardstick.h):
//   search_vs_scan   SearchBranch over every note / a plain substring scan of the
//                    same titles and texts in memory                  (<= 3)
//   export_vs_write  the export of every note to a file / writing the same bytes
//                    to a file with QFile                             (<= 3)
//   export_vs_safe   the same against writing them through QSaveFile  (reported)
//   build_vs_write   building the file's bytes in memory / the QFile write (reported)
//   import_vs_read   preparing and splitting a 262,144-byte file / reading it (reported)

#include "app/workspace.h"
#include "bench_session.h"
#include "exchange/text_export.h"
#include "exchange/text_import.h"
#include "search/tree_search.h"
#include "storage/sample_database.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"
#include "yardstick.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string_view>

using namespace brenmoor;

namespace {

constexpr int kNotes = 10000;
constexpr quint32 kSeed = 1;
const QByteArray kRarePattern = "Quetzal lantern";

using bench::Fastest;
using bench::Seconds;
using bench::StableSeconds;

// The generated database loaded once, all notes shown, a few of them holding the
// rare pattern (in different letter case).
struct Loaded : bench::Session {
    QTemporaryDir dir;

    Loaded()
    {
        const QByteArray bytes = GenerateDatabase(kNotes, kSeed);
        const QString path = dir.filePath(QStringLiteral("generated.pdb"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the sample database");
        file.close();
        load(path);
        showEveryNote();
        NotesDocument& document = workspace.document();
        std::vector<TreeItem*> chosen;
        document.visibleTree().forEach([&](TreeItem* item) {
            if (item->data() % 1999 == 7 && document.mainStore().at(item->data()).isPicture != 1)
                chosen.push_back(item);
            return true;
        });
        for (size_t i = 0; i < chosen.size(); ++i) {
            const QByteArray text = document.mainStore().at(chosen[i]->data()).text();
            document.SetText(document.visibleTree(), chosen[i],
                             text + (i % 2 ? "\r\nA " + kRarePattern.toUpper() : "\r\nthe " + kRarePattern));
        }
    }
    static Loaded& instance()
    {
        static Loaded loaded;
        return loaded;
    }
};

// The plain scan: every title and text of the tree looked through for the pattern.
int PlainScan(const Workspace& ws, const QByteArray& pattern)
{
    const std::string_view needle(pattern.constData(), size_t(pattern.size()));
    int hits = 0;
    ws.document().visibleTree().forEach([&](TreeItem* item) {
        const NoteRecord& note = ws.document().mainStore().at(item->data());
        const std::string_view title(note.title.constData(), size_t(note.title.size()));
        const std::string_view text(note.text().constData(), size_t(note.text().size()));
        if (title.find(needle) != std::string_view::npos || text.find(needle) != std::string_view::npos)
            ++hits;
        return true;
    });
    return hits;
}

void BM_SearchAllNotes(benchmark::State& state)
{
    Loaded& loaded = Loaded::instance();
    const bool matchCase = state.range(0) != 0;
    TreeSearch search(loaded.workspace.document().visibleTree(), loaded.workspace.document().mainStore());
    Fastest searching;
    size_t hits = 0;
    for (auto _ : state) {
        const double seconds =
            Seconds([&] { hits = search.Search(SearchArea::AllTrees, kRarePattern, matchCase).size(); });
        searching.add(seconds);
        state.SetIterationTime(seconds);
    }
    const double scanning =
        StableSeconds([&] { benchmark::DoNotOptimize(PlainScan(loaded.workspace, kRarePattern)); });
    state.counters["search_vs_scan"] = searching.seconds() / scanning;
    state.counters["hits"] = double(hits);
}

void BM_ExportAllNotes(benchmark::State& state)
{
    Loaded& loaded = Loaded::instance();
    Workspace& ws = loaded.workspace;
    const QString target = loaded.dir.filePath(QStringLiteral("export.txt"));
    const QString plain = loaded.dir.filePath(QStringLiteral("plain.txt"));
    const TextExport exporter(ws.document().visibleTree(), ws.document().mainStore(), ws.ui());
    const int options = kExportSubNotes | kExportPrivate | kExportAllTopLevel;
    Fastest exporting, building;
    qint64 size = 0;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            const ExportOutcome outcome =
                exporter.ExportNotes(nullptr, options, target, ws.document().path());
            if (outcome.status != ExportOutcome::Status::Written)
                qFatal("export failed");
            size = outcome.bytesWritten;
        });
        exporting.add(seconds);
        building.add(Seconds([&] {
            QByteArray bytes = ExportHeader(ws.document().path(), QDateTime::currentDateTime());
            benchmark::DoNotOptimize(exporter.ExportItems(nullptr, bytes, options));
        }));
        state.SetIterationTime(seconds);
    }
    QFile written(target);
    if (!written.open(QIODevice::ReadOnly))
        qFatal("cannot read the export");
    const QByteArray bytes = written.readAll();
    const double writing = StableSeconds([&] {
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write");
    });
    const double safe = StableSeconds([&] {
        QSaveFile file(plain);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("cannot write safely");
    });
    state.counters["export_vs_write"] = exporting.seconds() / writing;
    state.counters["export_vs_safe"] = exporting.seconds() / safe;
    state.counters["build_vs_write"] = building.seconds() / writing;
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_PrepareAndSplitImport(benchmark::State& state)
{
    Loaded& loaded = Loaded::instance();
    const QString path = loaded.dir.filePath(QStringLiteral("import.txt"));
    QByteArray source;
    while (source.size() < kImportReadLimit)
        source += "A line of a long text file, as an editor on Linux writes it.\n";
    source.truncate(kImportReadLimit);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
            qFatal("cannot write the text file");
    }
    QByteArray bytes;
    const auto read = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the text file");
        bytes = file.read(kImportReadLimit);
    };
    read();
    Fastest importing;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            const ImportText text = PrepareImportText(bytes, false);
            benchmark::DoNotOptimize(SplitImportText(text.bytes, ImportBaseTitle(path)).size());
        });
        importing.add(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["import_vs_read"] = importing.seconds() / StableSeconds(read);
}

} // namespace

BENCHMARK(BM_SearchAllNotes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("match_case")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A sync to a shared disk now and then waits for seconds: the fastest of a dozen runs
// rather than whatever the first run took.
BENCHMARK(BM_ExportAllNotes)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareAndSplitImport)->UseManualTime()->Unit(benchmark::kMillisecond);
