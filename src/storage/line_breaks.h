#pragma once

// Line-break conversion of note bodies between the stored form (a line feed alone)
// and the program's (carriage return plus line feed). Loading runs it over every
// body of a database, so it leans on the C library's vectorised memchr and memcpy.

#include <QtGlobal>

namespace brenmoor {

// The number of line feeds, or carriage returns, in [begin, end).
qsizetype CountLineFeeds(const char* begin, const char* end);
qsizetype CountCarriageReturns(const char* begin, const char* end);

// Where a stored text ends (its zero terminator, or end when it has none) and its
// first line feed (the terminator when it has none).
struct StoredTextScan {
    const char* terminator = nullptr;
    const char* firstLineFeed = nullptr;
};
StoredTextScan ScanStoredText(const char* begin, const char* end);

// Copies [begin, end) to out with a carriage return put before every line feed and
// returns the end of what was written. out must have room for exactly
// (end - begin) + CountLineFeeds(begin, end) bytes; nothing is written past them.
char* CopyWithCrBeforeLf(const char* begin, const char* end, char* out);

} // namespace brenmoor
