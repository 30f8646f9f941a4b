// The outline exports and the OPML import on the generated 10,000-note database, each
// timed against the plain file operation on the same bytes (reported, no targets):
//   build_vs_write   the outline of every note written as OPML, Markdown or HTML in
//                    memory / writing the result to a file with QFile
//   read_vs_read     reading the OPML export back into an outline (and fitting it
//                    to the notes) / reading the file
//   import_vs_read   the whole import of that file into an empty database (checks,
//                    10,000 notes created and placed) / reading the file

#include "app/workspace.h"
#include "exchange/html_writer.h"
#include "exchange/markdown_writer.h"
#include "exchange/opml_reader.h"
#include "exchange/opml_writer.h"
#include "exchange/outline_builder.h"
#include "exchange/outline_import.h"
#include "exchange/outline_split.h"
#include "silent_ports.h"
#include "storage/notes_format.h"
#include "storage/sample_database.h"
#include "tree/display_state.h"
#include "tree/notes_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace brenmoor;

namespace {

constexpr int kNotes = 10000;

template <typename Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
struct Session {
    bench::SilentUi ui;
    bench::NoProfile profile;
    NullProgress progress;
    Workspace workspace{ui, profile, progress};

    explicit Session(const QString& path)
    {
        if (workspace.document().database().OpenCurrentDatabase(path) != 1)
            qFatal("cannot open %s", qPrintable(path));
        workspace.document().setPath(path);
        workspace.LoadDatabase();
        workspace.LoadCategories();
        workspace.DistributeAfterLoad();
        workspace.display().privateHidden = false;
        workspace.display().filterIndex = 0;
        workspace.RefreshTree();
    }
};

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
        session = std::make_unique<Session>(generated);
        NoteTree& tree = session->workspace.document().visibleTree();
        ExportRange range;
        range.scope = ExportScope::All;
        range.subNotes = true;
        range.privateNotes = true;
        outline = BuildOutline(tree, session->workspace.document().mainStore(), tree.root(), range);
        WriteFile(opml, WriteOpml(outline, OutlineHead()));
    }
    static Fixture& instance()
    {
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
    double building = 0, writing = 0;
    qint64 size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        const double seconds = Seconds([&] {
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
        building += seconds;
        writing += Seconds([&] { WriteFile(plain, bytes); });
        size = bytes.size();
        state.SetIterationTime(seconds);
    }
    state.counters["build_vs_write"] = building / writing;
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_OpmlRead(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    double parsing = 0, reading = 0;
    for (auto _ : state) {
        QByteArray bytes;
        reading += Seconds([&] { bytes = ReadFile(fixture.opml); });
        const double seconds = Seconds([&] {
            OpmlReadResult read = ReadOpml(bytes, OpmlLimits());
            if (!read.ok)
                qFatal("the export does not read back");
            SplitLongNotes(read.outline);
            benchmark::DoNotOptimize(read.outline.notes.size());
        });
        parsing += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["read_vs_read"] = parsing / reading;
}

void BM_OpmlImportIntoEmptyDatabase(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    double importing = 0, reading = 0;
    for (auto _ : state) {
        Session target(fixture.empty);
        reading += Seconds([&] { benchmark::DoNotOptimize(ReadFile(fixture.opml).size()); });
        const double seconds = Seconds([&] {
            if (ImportOutlineFile(target.workspace, fixture.opml, nullptr) != kNotes)
                qFatal("the import did not make every note");
        });
        importing += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["import_vs_read"] = importing / reading;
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
BENCHMARK(BM_OpmlImportIntoEmptyDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
