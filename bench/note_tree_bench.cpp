// The refresh pattern of the note trees: take the first top-level item of one tree
// again and again and re-create it as the last item of another. Must stay linear in
// the number of notes (10,000 top-level notes is the format's usual limit).

#include "tree/note_tree.h"

#include <benchmark/benchmark.h>

using namespace brenmoor;

namespace {

void fill(NoteTree& tree, int topLevel)
{
    for (int i = 0; i < topLevel; ++i) {
        TreeItem* item = tree.insertItem(nullptr, "Note title", 0, 1, i);
        tree.insertItem(item, "Sub-note", 0, 1, i);
    }
}

void BM_NoteTreeMoveEveryBranchAcross(benchmark::State& state)
{
    const int topLevel = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        NoteTree source;
        NoteTree destination;
        fill(source, topLevel);
        source.selectItem(source.root());
        state.ResumeTiming();
        while (TreeItem* item = source.root()) {
            TreeItem* copy = destination.insertItem(nullptr, item->text(), item->image(),
                                                    item->selectedImage(), item->data());
            while (TreeItem* child = source.firstChild(item)) {
                destination.insertItem(copy, child->text(), child->image(), child->selectedImage(),
                                       child->data());
                source.deleteItem(child);
            }
            source.deleteItem(item);
        }
        benchmark::DoNotOptimize(destination.count());
    }
    state.SetComplexityN(topLevel);
}

} // namespace

BENCHMARK(BM_NoteTreeMoveEveryBranchAcross)->Arg(1000)->Arg(10000)->Arg(40000)->Complexity(benchmark::oN);
