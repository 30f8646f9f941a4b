// The GUI's share of its costs, on generated databases (each figure the fastest of the
// benchmark's runs, both sides of a ratio taken in the same run):
//   full_vs_empty  start-up of the program to the main window shown, 10,000 and 65,535
//                  notes / empty database (<= 3 at 65,535); BM_StartUpInProcess reports
//                  the same without the process start (no target)
//   gui_vs_core    a Display filter switch with the window showing it / the core's
//                  RefreshTree alone (<= 2, i.e. the GUI adds at most 100 %);
//                  refresh_ms is the GUI's switch up to its paint (the refresh with
//                  the view's reset, layout and selection), reported
//   gui_vs_core    (BM_SaveWithWindowShown) a save into memory with the window shown /
//                  the core's save alone (<= 1.2)
// The program starts with private notes hidden; the core's side hides them as well, so
// that both sides of a ratio do the same work on the same notes.
// Run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "app/workspace.h"
#include "bench_session.h"
#include "gui/desktop_app.h"
#include "gui/main_window.h"
#include "gui/progress_dialog.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"
#include "storage/sample_database.h"
#include "yardstick.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace brenmoor;

namespace {

using bench::NoProfile;
using bench::SilentUi;

struct Files {
    QTemporaryDir dir;
    QString generated = dir.filePath(QStringLiteral("generated.pdb"));
    QString largest = dir.filePath(QStringLiteral("largest.pdb"));
    QString empty = dir.filePath(QStringLiteral("empty.pdb"));
    Files()
    {
        write(generated, GenerateDatabase(10000, 1));
        if (CreateEmptyDatabase(empty) != 0)
            qFatal("cannot write the empty database");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        if (!SafeWriteFile(path, bytes))
            qFatal("cannot write the generated database");
    }
    // The database of a benchmark's argument: its number of notes (the largest one is
    // generated when first asked for).
    const QString& withNotes(int notes)
    {
        if (notes != kMaxRecords)
            return generated;
        if (!QFile::exists(largest))
            write(largest, GenerateDatabase(kMaxRecords, 1));
        return largest;
    }
    static Files& instance()
    {
        static Files files;
        return files;
    }
};

// The core alone on the generated database, private notes hidden as the program hides
// them after a load.
struct CoreAlone : bench::Session {
    explicit CoreAlone(const QString& path)
    {
        if (workspace.document().database().OpenCurrentDatabase(path) != 1)
            qFatal("cannot open the generated database");
        workspace.document().setPath(path);
        workspace.LoadCurrentDatabase();
        workspace.display().privateHidden = true;
        workspace.RefreshTree();
    }
};

struct Program {
    SilentUi ui;
    NoProfile profile;
    ProgressDialogSink progress;
    std::unique_ptr<DesktopApp> app;

    // From the start to the main window shown and painted.
    void start(const QString& path)
    {
        app = std::make_unique<DesktopApp>(ui, profile, progress);
        if (!app->start({path}))
            qFatal("the program did not start");
        if (!QTest::qWaitForWindowExposed(app->mainWindow()))
            qFatal("the main window was not shown");
        QCoreApplication::processEvents();
    }
    void stop()
    {
        app->workspace().document().SetModified(false);
        app.reset();
        QCoreApplication::processEvents();
    }
};

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The program itself, from exec to its main window painted (it says so on its output)
// and to its end after that.
struct ProgramRun {
    double shown = 0;
    double ended = 0;
};
ProgramRun runProgram(const QString& database, const QString& configHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("BRENMOOR_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ProgramRun run;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(BRENMOOR_GUI_BINARY), {database});
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(60000))
            qFatal("the program did not show its window");
    }
    run.shown = double(timer.nsecsElapsed()) / 1e9;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("the program did not end");
    run.ended = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

// Start-up as a process: to the window shown (the target) and to the end of the run.
void BM_StartUpToMainWindow(benchmark::State& state)
{
    Files& files = Files::instance();
    const QString& generated = files.withNotes(int(state.range(0)));
    const QString configHome = files.dir.filePath(QStringLiteral("config"));
    bench::Fastest empty, full, emptyEnded, fullEnded;
    for (auto _ : state) {
        const ProgramRun e = runProgram(files.empty, configHome);
        const ProgramRun f = runProgram(generated, configHome);
        empty.add(e.shown);
        full.add(f.shown);
        emptyEnded.add(e.ended);
        fullEnded.add(f.ended);
        state.SetIterationTime(f.shown);
    }
    state.counters["empty_ms"] = empty.seconds() * 1000;
    state.counters["full_ms"] = full.seconds() * 1000;
    state.counters["full_vs_empty"] = full.seconds() / empty.seconds();
    state.counters["ended_vs_empty"] = fullEnded.seconds() / emptyEnded.seconds();
}
BENCHMARK(BM_StartUpToMainWindow)
    ->Arg(10000)
    ->Arg(kMaxRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void BM_StartUpInProcess(benchmark::State& state)
{
    Files& files = Files::instance();
    const QString& generated = files.withNotes(int(state.range(0)));
    bench::Fastest empty, full;
    for (auto _ : state) {
        Program program;
        const double e = secondsOf([&] { program.start(files.empty); });
        program.stop();
        const double f = secondsOf([&] { program.start(generated); });
        program.stop();
        empty.add(e);
        full.add(f);
        state.SetIterationTime(f);
    }
    state.counters["empty_ms"] = empty.seconds() * 1000;
    state.counters["full_ms"] = full.seconds() * 1000;
    state.counters["full_vs_empty"] = full.seconds() / empty.seconds();
}
BENCHMARK(BM_StartUpInProcess)
    ->Arg(10000)
    ->Arg(kMaxRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void BM_DisplayFilterSwitch(benchmark::State& state)
{
    Files& files = Files::instance();
    Program program;
    program.start(files.generated);
    Workspace& shown = program.app->workspace();

    if (!shown.display().privateHidden)
        qFatal("the program did not hide the private notes");
    CoreAlone coreAlone(files.generated);
    Workspace& core = coreAlone.workspace;

    bench::Fastest gui, refresh, alone;
    for (auto _ : state) {
        // "Business" and back to "ALL": both directions rebuild the whole tree.
        double guiBoth = 0, aloneBoth = 0, refreshBoth = 0;
        for (int index : {1, 0}) {
            QElapsedTimer split; // up to the paint
            guiBoth += secondsOf([&] {
                split.start();
                shown.SetDisplayFilter(index);
                refreshBoth += double(split.nsecsElapsed()) / 1e9;
                QCoreApplication::processEvents(); // the view lays out and paints
            });
            aloneBoth += secondsOf([&] { core.SetDisplayFilter(index); });
        }
        gui.add(guiBoth / 2);
        refresh.add(refreshBoth / 2);
        alone.add(aloneBoth / 2);
        state.SetIterationTime(guiBoth);
    }
    state.counters["gui_ms"] = gui.seconds() * 1000;
    state.counters["core_ms"] = alone.seconds() * 1000;
    state.counters["refresh_ms"] = refresh.seconds() * 1000;
    state.counters["gui_vs_core"] = gui.seconds() / alone.seconds();
    program.stop();
}
BENCHMARK(BM_DisplayFilterSwitch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// A save into memory with the main window showing the database against the same save
// of the core alone (<= 1.2).
void BM_SaveWithWindowShown(benchmark::State& state)
{
    Files& files = Files::instance();
    Program program;
    program.start(files.generated);
    Workspace& shown = program.app->workspace();

    if (!shown.display().privateHidden)
        qFatal("the program did not hide the private notes");
    CoreAlone coreAlone(files.generated);
    Workspace& core = coreAlone.workspace;

    const auto saveOf = [](Workspace& workspace) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        return secondsOf([&] {
            if (!workspace.WriteDatabaseTo(buffer, workspace.document().path()))
                qFatal("the save failed");
            QCoreApplication::processEvents(); // whatever the window does after it
        });
    };
    bench::Fastest gui, alone;
    for (auto _ : state) {
        const double g = saveOf(shown);
        alone.add(saveOf(core));
        gui.add(g);
        state.SetIterationTime(g);
    }
    state.counters["gui_ms"] = gui.seconds() * 1000;
    state.counters["core_ms"] = alone.seconds() * 1000;
    state.counters["gui_vs_core"] = gui.seconds() / alone.seconds();
    program.stop();
}
BENCHMARK(BM_SaveWithWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
