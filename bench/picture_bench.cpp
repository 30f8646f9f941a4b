// Packing and unpacking an 800 x 500 picture (50,000 bytes), busy (random bytes, the
// worst case for the literal search), plain (a white page with a few lines of
// strokes) and drawing (strokes across the whole page, many short packets), each
// timed against copying the same bytes (both sides as in yardstick.h). Counters:
//   pack_vs_copy    PackPicture / a copy of the unpacked bytes (target <= 10)
//   unpack_vs_copy  UnpackPicture / a copy of the unpacked bytes (target <= 10)

#include "pictures/picture_codec.h"
#include "yardstick.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace brenmoor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kBytes = kWidth / 8 * kHeight;

QByteArray Busy()
{
    QRandomGenerator random(11);
    QByteArray rows(kBytes, '\0');
    for (auto& b : rows)
        b = char(random.bounded(256));
    return rows;
}

QByteArray Plain()
{
    // A white page with a few lines of handwriting-like strokes.
    QRandomGenerator random(13);
    QByteArray rows(kBytes, '\0');
    const int rowBytes = kWidth / 8;
    for (int line = 0; line < 6; ++line) {
        const int top = 40 + line * 70;
        for (int y = top; y < top + 14; ++y)
            for (int x = 4; x < 4 + random.bounded(20, 90); ++x)
                if (random.bounded(4) == 0)
                    rows[y * rowBytes + x] = char(random.bounded(256));
    }
    return rows;
}

QByteArray Drawing()
{
    // White, with horizontal and vertical strokes and a few dots, as a sketch has.
    QRandomGenerator random(12);
    QByteArray rows(kBytes, '\0');
    const int rowBytes = kWidth / 8;
    for (int line = 0; line < 40; ++line) {
        const int y = random.bounded(kHeight);
        const int from = random.bounded(rowBytes / 2);
        for (int x = from; x < from + random.bounded(rowBytes / 2); ++x)
            rows[y * rowBytes + x] = char(0xFF);
        const int column = random.bounded(rowBytes);
        for (int yy = random.bounded(kHeight / 2); yy < kHeight; yy += 1)
            rows[yy * rowBytes + column] = char(0x18);
    }
    for (int dot = 0; dot < 300; ++dot)
        rows[random.bounded(kBytes)] = char(1 << random.bounded(8));
    return rows;
}

const char* const kKinds[] = {"busy", "plain", "drawing"};

const QByteArray& Content(int kind)
{
    static const QByteArray contents[] = {Busy(), Plain(), Drawing()};
    return contents[kind];
}

// A copy of the bytes into a new block, as a picture changes hands.
void Copy(const QByteArray& bytes)
{
    QByteArray copy(bytes.size(), Qt::Uninitialized);
    std::memcpy(copy.data(), bytes.constData(), size_t(bytes.size()));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

template <typename Operation>
void TimedAgainstCopy(benchmark::State& state, const char* counter, Operation operation)
{
    const QByteArray& rows = Content(int(state.range(0)));
    bench::Fastest timed;
    for (auto _ : state) {
        const double seconds = bench::Seconds([&] { operation(rows); });
        timed.add(seconds);
        state.SetIterationTime(seconds);
    }
    const double copying = bench::StableSeconds([&] { Copy(rows); });
    state.counters[counter] = timed.seconds() / copying;
    state.SetBytesProcessed(state.iterations() * rows.size());
    state.SetLabel(kKinds[state.range(0)]);
}

void BM_CopyPictureBytes(benchmark::State& state)
{
    const QByteArray& rows = Content(int(state.range(0)));
    for (auto _ : state)
        Copy(rows);
    state.SetBytesProcessed(state.iterations() * rows.size());
    state.SetLabel(kKinds[state.range(0)]);
}
BENCHMARK(BM_CopyPictureBytes)->Arg(0)->Arg(1)->Arg(2);

void BM_PackPicture(benchmark::State& state)
{
    TimedAgainstCopy(state, "pack_vs_copy", [](const QByteArray& rows) {
        const QByteArray packed = PackPicture(rows);
        benchmark::DoNotOptimize(packed.constData());
    });
}
BENCHMARK(BM_PackPicture)->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

void BM_UnpackPicture(benchmark::State& state)
{
    const QByteArray packed = PackPicture(Content(int(state.range(0))));
    TimedAgainstCopy(state, "unpack_vs_copy", [&](const QByteArray&) {
        const QByteArray rows = UnpackPicture(packed, kWidth, kHeight, true);
        benchmark::DoNotOptimize(rows.constData());
    });
}
BENCHMARK(BM_UnpackPicture)->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

} // namespace
