// Times one ReadStoredNotes of a database file in a process of its own, as the program's
// load meets it: the image just opened (mapped where the program maps it), the memory
// of the notes fresh. Prints the milliseconds and the notes read:
//   read_notes_time FILE
// bench/read-notes-time runs it for several builds in turn.

#include "common/ports.h"
#include "storage/pdb_file.h"
#include "storage/stored_notes.h"

#include <chrono>
#include <cstdio>

using namespace brenmoor;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_notes_time FILE\n");
        return 2;
    }
    const std::unique_ptr<PdbFile> pdb = OpenPdb(QString::fromLocal8Bit(argv[1]));
    if (!pdb)
        return 1;
    NullProgress progress;
    const auto start = std::chrono::steady_clock::now();
    const ReadNotesResult read = ReadStoredNotes(*pdb, progress);
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(end - start).count(),
                read.records.size());
    return 0;
}
