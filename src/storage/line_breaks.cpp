#include "storage/line_breaks.h"

#include <algorithm>
#include <cstring>

namespace brenmoor {

namespace {

// The first wanted byte in [begin, end), or end. memchr is the C library's
// vectorised search, which beats any byte loop of ours.
const char* Find(const char* begin, const char* end, char wanted)
{
    if (begin == end)
        return end;
    const void* found = std::memchr(begin, wanted, size_t(end - begin));
    return found ? static_cast<const char*>(found) : end;
}

// std::count adds every match to a 64-bit total; counting into a byte, at most 255
// bytes at a time, lets the compiler keep a whole vector register of counters.
qsizetype CountByte(const char* begin, const char* end, char wanted)
{
    qsizetype total = 0;
    while (begin != end) {
        const qsizetype block = std::min<qsizetype>(end - begin, 255);
        unsigned char found = 0;
        for (qsizetype i = 0; i < block; ++i)
            found += begin[i] == wanted ? 1 : 0;
        total += found;
        begin += block;
    }
    return total;
}

} // namespace

qsizetype CountLineFeeds(const char* begin, const char* end)
{
    return CountByte(begin, end, '\n');
}

qsizetype CountCarriageReturns(const char* begin, const char* end)
{
    // Most texts have none: the vectorised search for the first one, if any, is faster
    // than counting.
    return CountByte(Find(begin, end, '\r'), end, '\r');
}

StoredTextScan ScanStoredText(const char* begin, const char* end)
{
    StoredTextScan scan;
    scan.terminator = Find(begin, end, '\0');
    scan.firstLineFeed = Find(begin, scan.terminator, '\n');
    return scan;
}

char* CopyWithCrBeforeLf(const char* begin, const char* end, char* out)
{
    // A line at a time: the run up to the next line feed is copied whole.
    while (begin != end) {
        const char* lineFeed = Find(begin, end, '\n');
        const size_t run = size_t(lineFeed - begin);
        std::memcpy(out, begin, run);
        out += run;
        if (lineFeed == end)
            break;
        *out++ = '\r';
        *out++ = '\n';
        begin = lineFeed + 1;
    }
    return out;
}

} // namespace brenmoor
