// The outline exports and the OPML import on the generated 10,000-note database, each
// timed against the plain file operation on the same bytes (both sides as in
// yardstick.h; reported, no targets):
//   build_vs_write   the outline of every note written as OPML, Markdown or HTML in
//                    memory / writing the result to a file with QFile
//   read_vs_read     reading the OPML export back into an outline (and fitting it
//                    to the notes) / reading the file
//   import_vs_read   the whole import of that file into an empty database (checks,
//                    10,000 notes created and placed) / reading the file

#include "app/workspace.h"
#include "bench_session.h"
#include "exchange/html_writer.h"
#include "exchange/markdown_writer.h"
#include "exchange/opml_reader.h"
#include "exchange/opml_writer.h"
#include "exchange/outline_builder.h"
#include "exchange/outline_import.h"
#include "exchange/outline_split.h"
#include "storage/notes_format.h"
#include "storage/sample_database.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"
#include "yardstick.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace brenmoor;

namespace {

constexpr int kNotes = 10000;

using bench::Fastest;
using bench::Seconds;
using bench::StableSeconds;

// The file is closed on return, so a timed call covers opening, writing and closing. A short write
// ends the run.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A database file loaded as the program loads it, every note shown.
struct Session : bench::Session {
    // The order matters: showEveryNote refreshes the tree from the notes that load has just
    // brought in.
    explicit Session(const QString& path)
    {
        load(path);
        showEveryNote();
    }
};

// Shared by the three benchmarks: the generated database loaded in a session, an empty database
// and the OPML export of all the notes. dir comes first because the paths are initialised from it,
// and being destroyed last it outlives the session.
struct Fixture {
    QTemporaryDir dir;
    QString generated = dir.filePath(QStringLiteral("generated.pdb"));
    QString empty = dir.filePath(QStringLiteral("empty.pdb"));
    QString opml = dir.filePath(QStringLiteral("generated.opml"));
    std::unique_ptr<Session> session;
    Outline outline;

    Fixture()
    {
        WriteFile(generated, GenerateDatabase(kNotes, 1));
        WriteFile(empty, EmptyDatabaseTemplate());
        // The session is held by pointer because it can be made only now: load ends the run if the
        // generated file cannot be opened, so the file has to be written first.
        session = std::make_unique<Session>(generated);
        NoteTree& tree = session->workspace.document().visibleTree();
        ExportRange range;
        // The range takes in all notes, sub-notes and private ones included. The import benchmark
        // relies on this, as it expects exactly kNotes notes back from the file written below.
        range.scope = ExportScope::All;
        range.subNotes = true;
        range.privateNotes = true;
        outline = BuildOutline(tree, session->workspace.document().mainStore(), tree.root(), range);
        WriteFile(opml, WriteOpml(outline, OutlineHead()));
    }
    static Fixture& instance()
    {
        // The first benchmark to ask pays for the whole setup, before its timed loop begins.
        static Fixture fixture;
        return fixture;
    }
};

void BM_OutlineExport(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    Workspace& ws = fixture.session->workspace;
    NoteTree& tree = ws.document().visibleTree();
    ExportRange range;
    range.scope = ExportScope::All;
    range.subNotes = true;
    range.privateNotes = true;
    const QString plain = fixture.dir.filePath(QStringLiteral("plain.out"));
    Fastest building;
    // Declared outside the loop so that the last result is still there afterwards, to be written
    // to the plain file and counted.
    QByteArray bytes;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            // The outline is built anew inside the timing, so the figure covers walking the tree
            // as well as producing the text.
            const Outline outline = BuildOutline(tree, ws.document().mainStore(), tree.root(), range);
            switch (state.range(0)) {
            case 0:
                bytes = WriteOpml(outline, OutlineHead());
                break;
            case 1:
                bytes = WriteMarkdown(outline, OutlineHead());
                break;
            default:
                bytes = WriteHtml(outline, OutlineHead());
                break;
            }
        });
        building.add(seconds);
        state.SetIterationTime(seconds);
    }
    // The divisor is the time to write the very bytes just built: 30 ms of building against 10 ms
    // of writing gives 3. The three formats differ in length, so each one is measured against its
    // own output.
    state.counters["build_vs_write"] = building.seconds() / StableSeconds([&] { WriteFile(plain, bytes); });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_OpmlRead(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    // Read once before the loop, so the timed part parses from memory and holds no file access;
    // the file read is timed separately as the divisor.
    const QByteArray bytes = ReadFile(fixture.opml);
    Fastest parsing;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            OpmlReadResult read = ReadOpml(bytes, OpmlLimits());
            if (!read.ok)
                qFatal("the export does not read back");
            // Splitting is timed together with parsing. It changes the outline in place, which is
            // harmless to later iterations because each one parses a new outline from the same
            // bytes.
            SplitLongNotes(read.outline);
            benchmark::DoNotOptimize(read.outline.notes.size());
        });
        parsing.add(seconds);
        state.SetIterationTime(seconds);
    }
    const double reading = StableSeconds([&] { benchmark::DoNotOptimize(ReadFile(fixture.opml).size()); });
    state.counters["read_vs_read"] = parsing.seconds() / reading;
}

void BM_OpmlImportIntoEmptyDatabase(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    Fastest importing;
    for (auto _ : state) {
        // A new session for each iteration, loaded outside the timing. With a shared one, the
        // second import would go into a database already holding the 10,000 notes of the first.
        Session target(fixture.empty);
        const double seconds = Seconds([&] {
            // The count is checked inside the timed call, so an import that stops early ends the
            // run instead of passing for a fast one.
            if (ImportOutlineFile(target.workspace, fixture.opml, nullptr) != kNotes)
                qFatal("the import did not make every note");
        });
        importing.add(seconds);
        state.SetIterationTime(seconds);
    }
    const double reading = StableSeconds([&] { benchmark::DoNotOptimize(ReadFile(fixture.opml).size()); });
    state.counters["import_vs_read"] = importing.seconds() / reading;
}

} // namespace

BENCHMARK(BM_OutlineExport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("opml_md_html")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpmlRead)->UseManualTime()->Unit(benchmark::kMillisecond);
// The count is fixed at three instead of being left to the library, so the empty database is
// loaded three times and the ratio uses the fastest of three imports.
BENCHMARK(BM_OpmlImportIntoEmptyDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
