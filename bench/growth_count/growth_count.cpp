// A driver for counting instructions and cache misses of the core operations under
// callgrind, one operation on one generated database per run:
//   growth_count NOTES SHAPE OPERATION      SHAPE mixed|flat|deep,
//                                           OPERATION load|save|refresh|generate|loaded
// Each operation runs in a function of its own, so that callgrind counts it alone:
//   valgrind --tool=callgrind --cache-sim=yes --toggle-collect='CountedRefresh*'
//     growth_count 65535 flat refresh
// The refresh runs once for every Display filter and once more back to all notes, as
// BM_GrowthRefresh cycles them.

#include "bench_session.h"
#include "storage/sample_database.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace brenmoor;

namespace {

constexpr quint32 kSeed = 1;

bool ShapeFromName(const char* name, OutlineShape& shape)
{
    if (std::strcmp(name, "mixed") == 0)
        shape = OutlineShape::Mixed;
    else if (std::strcmp(name, "flat") == 0)
        shape = OutlineShape::Flat;
    else if (std::strcmp(name, "deep") == 0)
        shape = OutlineShape::Deep;
    else
        return false;
    return true;
}

} // namespace

// Outside the anonymous namespace and never inlined, so that --toggle-collect finds them.
[[gnu::noinline]] void CountedLoad(bench::Session& session, const QString& path)
{
    session.load(path);
}

[[gnu::noinline]] void CountedSave(bench::Session& session, QBuffer& buffer, const QString& path)
{
    if (!session.workspace.WriteDatabaseTo(buffer, path))
        qFatal("save failed");
}

[[gnu::noinline]] void CountedRefresh(Workspace& ws, int filter)
{
    ws.display().filterIndex = filter;
    ws.RefreshTree();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OutlineShape shape{};
    if (argc != 4 || !ShapeFromName(argv[2], shape)) {
        std::fprintf(stderr, "usage: growth_count NOTES mixed|flat|deep load|save|refresh|generate|loaded\n");
        return 2;
    }
    const int notes = std::atoi(argv[1]);
    const char* operation = argv[3];

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.pdb"));
    {
        const QByteArray bytes = GenerateDatabase(notes, kSeed, shape);
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the generated database");
    }

    auto session = std::make_unique<bench::Session>();
    if (std::strcmp(operation, "generate") == 0) {
        // The database file only: what a load adds to it, for page faults counted
        // over the whole process.
    } else if (std::strcmp(operation, "loaded") == 0) {
        session->load(path); // what a save or a refresh adds to it
    } else if (std::strcmp(operation, "load") == 0) {
        CountedLoad(*session, path);
    } else if (std::strcmp(operation, "save") == 0) {
        session->load(path);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        CountedSave(*session, buffer, path);
        std::printf("saved %lld bytes\n", static_cast<long long>(buffer.size()));
    } else if (std::strcmp(operation, "refresh") == 0) {
        session->load(path);
        Workspace& ws = session->workspace;
        const int entries = int(ws.categories.displayEntries().size());
        for (int filter = 1; filter <= entries; ++filter)
            CountedRefresh(ws, filter % entries);
        std::printf("refreshed %d times\n", entries);
    } else {
        std::fprintf(stderr, "unknown operation %s\n", operation);
        return 2;
    }
    return 0;
}
