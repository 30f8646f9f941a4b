#include "storage/line_breaks.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The shuffle path needs SSSE3, chosen at run time so that the program still runs on
// any x86-64 processor.
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define BRENMOOR_SHUFFLED_COPY 1
#endif

namespace brenmoor {

namespace {

qsizetype CountByte(const char* begin, const char* end, char wanted)
{
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(wanted);
    qsizetype total = 0;
    while (end - begin >= 16) {
        // Per-lane counts in bytes, summed before they can overflow.
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - begin >= 16; ++round, begin += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, pattern));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        total += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
    return total + std::count(begin, end, wanted);
#else
    return std::count(begin, end, wanted);
#endif
}

// A plain byte loop: the tail of the block loops, and everything elsewhere.

char* CopyByByte(const char* in, const char* end, char* out)
{
    for (; in != end; ++in) {
        if (*in == '\n')
            *out++ = '\r';
        *out++ = *in;
    }
    return out;
}

#if defined(__SSE2__)
constexpr qsizetype kBlock = 16;

// Stores a whole block even when a line feed cuts it short and steps past that line
// feed only; the rest of the block is stored again by the next round. The output
// always has at least as much room left as the input has bytes, so every store stays
// inside it.
char* CopyByBlock(const char* in, const char* end, char* out)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - in >= kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        if (found == 0) {
            in += kBlock;
            out += kBlock;
            continue;
        }
        const int before = std::countr_zero(found);
        out[before] = '\r';
        out[before + 1] = '\n';
        in += before + 1;
        out += before + 2;
    }
    return CopyByByte(in, end, out);
}
#endif

#if defined(BRENMOOR_SHUFFLED_COPY)
// For each pattern of line feeds in 8 bytes: where each output byte comes from (lane 8
// holds the carriage return) and how many bytes come out.
struct ExpansionTable {
    std::array<std::array<unsigned char, 16>, 256> shuffle{};
    std::array<unsigned char, 256> length{};
};

constexpr ExpansionTable MakeExpansionTable()
{
    ExpansionTable table;
    for (int pattern = 0; pattern < 256; ++pattern) {
        int out = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if (pattern & (1 << lane))
                table.shuffle[size_t(pattern)][size_t(out++)] = 8;
            table.shuffle[size_t(pattern)][size_t(out++)] = static_cast<unsigned char>(lane);
        }
        table.length[size_t(pattern)] = static_cast<unsigned char>(out);
        for (; out < 16; ++out)
            table.shuffle[size_t(pattern)][size_t(out)] = 0x80; // a zero byte
    }
    return table;
}

constexpr ExpansionTable kExpansion = MakeExpansionTable();

// No branch per line: each half block is widened by a table shuffle. The second store
// of a round reaches up to 24 bytes plus the first half's line feeds past out, which
// the output holds as long as 24 input bytes are left.
__attribute__((target("ssse3"))) char* CopyByShuffle(const char* in, const char* end, char* out)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set_epi8(0, 0, 0, 0, 0, 0, 0, '\r', 0, 0, 0, 0, 0, 0, 0, 0);
    while (end - in >= 24) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        const unsigned low = found & 0xFFu;
        const unsigned high = found >> 8;
        const __m128i lowHalf = _mm_or_si128(_mm_move_epi64(bytes), carriageReturn);
        const __m128i highHalf = _mm_or_si128(_mm_srli_si128(bytes, 8), carriageReturn);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(lowHalf, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                       kExpansion.shuffle[low].data()))));
        out += kExpansion.length[low];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(highHalf, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                        kExpansion.shuffle[high].data()))));
        out += kExpansion.length[high];
        in += kBlock;
    }
    return CopyByBlock(in, end, out);
}

bool HasShuffle()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

qsizetype CountLineFeeds(const char* begin, const char* end)
{
    return CountByte(begin, end, '\n');
}

qsizetype CountCarriageReturns(const char* begin, const char* end)
{
    return CountByte(begin, end, '\r');
}

StoredTextScan ScanStoredText(const char* begin, const char* end)
{
    StoredTextScan scan;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const auto sum = [&zero](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        return qsizetype(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    __m128i lanes = zero; // per-lane counts in bytes, summed before they can overflow
    int rounds = 0;
    for (; end - at >= kBlock; at += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i isLineFeed = _mm_cmpeq_epi8(bytes, lineFeed);
        unsigned lineFeeds = unsigned(_mm_movemask_epi8(isLineFeed));
        const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
        if (zeros != 0) {
            lineFeeds &= (zeros & (0u - zeros)) - 1; // those before the terminator
            if (!scan.firstLineFeed && lineFeeds != 0)
                scan.firstLineFeed = at + std::countr_zero(lineFeeds);
            scan.terminator = at + std::countr_zero(zeros);
            scan.lineFeeds += sum(lanes) + std::popcount(lineFeeds);
            if (!scan.firstLineFeed)
                scan.firstLineFeed = scan.terminator;
            return scan;
        }
        if (!scan.firstLineFeed && lineFeeds != 0)
            scan.firstLineFeed = at + std::countr_zero(lineFeeds);
        lanes = _mm_sub_epi8(lanes, isLineFeed);
        if (++rounds == 255) {
            scan.lineFeeds += sum(lanes);
            lanes = zero;
            rounds = 0;
        }
    }
    scan.lineFeeds += sum(lanes);
#endif
    for (; at != end && *at != '\0'; ++at) {
        if (*at == '\n') {
            if (!scan.firstLineFeed)
                scan.firstLineFeed = at;
            ++scan.lineFeeds;
        }
    }
    scan.terminator = at;
    if (!scan.firstLineFeed)
        scan.firstLineFeed = at;
    return scan;
}

char* CopyWithCrBeforeLf(const char* begin, const char* end, char* out)
{
#if defined(BRENMOOR_SHUFFLED_COPY)
    if (HasShuffle())
        return CopyByShuffle(begin, end, out);
#endif
#if defined(__SSE2__)
    return CopyByBlock(begin, end, out);
#else
    return CopyByByte(begin, end, out);
#endif
}

} // namespace brenmoor
