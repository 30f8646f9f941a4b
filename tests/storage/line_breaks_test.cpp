/*
 * Compares the line feed and carriage return counters, the copy that puts a carriage return before
 * each line feed, and the scan of stored text with plain byte-by-byte results. The random texts
 * come from fixed seeds, so a failing text comes up again on the next run. A last test uses one
 * long body of line feeds alone.
 */
#include "storage/line_breaks.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <random>

namespace brenmoor {
namespace {

// Puts a carriage return before each line feed even where one already stands there, so "\r\n"
// becomes "\r\r\n". CopyWithCrBeforeLf has to match this.
QByteArray ExpandedByByte(const QByteArray& text)
{
    QByteArray out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Every short length, with line feeds from none to nothing else: empty runs, runs at
// either end and texts without a line feed all occur.
TEST(LineBreaks, CopyAndCountsAgreeWithAByteLoopForEveryLengthAndDensity)
{
    std::mt19937 random(7);
    for (const int percent : {0, 3, 30, 90, 100}) {
        for (int length = 0; length <= 120; ++length) {
            for (int round = 0; round < 4; ++round) {
                QByteArray text(length, Qt::Uninitialized);
                for (char& c : text) {
                    const int roll = int(random() % 100);
                    // At 30 percent, rolls 0 to 29 give a line feed, 35 is a multiple of 7 and
                    // gives a carriage return, and 36 gives 'k' (36 % 26 is 10).
                    c = roll < percent ? '\n' : (roll % 7 == 0 ? '\r' : char('a' + roll % 26));
                }
                const QByteArray expected = ExpandedByByte(text);
                const char* begin = text.constData();
                const char* end = begin + text.size();
                ASSERT_EQ(CountLineFeeds(begin, end), std::count(begin, end, '\n'));
                ASSERT_EQ(CountCarriageReturns(begin, end), std::count(begin, end, '\r'));

                // A guard byte after the exact room shows that nothing is written past it.
                QByteArray out(expected.size() + 1, '#');
                const char* written = CopyWithCrBeforeLf(begin, end, out.data());
                ASSERT_EQ(written - out.constData(), expected.size()) << percent << "% " << length;
                ASSERT_EQ(out.left(expected.size()), expected) << percent << "% " << length;
                ASSERT_EQ(out.back(), '#');
            }
        }
    }
}

TEST(LineBreaks, ScanFindsTerminatorAndFirstLineFeedBeforeIt)
{
    std::mt19937 random(11);
    for (int length = 0; length <= 100; ++length) {
        for (int round = 0; round < 12; ++round) {
            QByteArray text(length, Qt::Uninitialized);
            for (char& c : text) {
                const int roll = int(random() % 100);
                // Rolls 10 and 11 give a zero byte in rounds 0 to 3; rounds 8 to 11 add 12 and 13.
                // Many texts therefore have no terminator, and then the scan must return the end.
                c = roll < 10 ? '\n' : (roll < 12 + round / 4 ? '\0' : 'x');
            }
            const char* begin = text.constData();
            const char* end = begin + text.size();
            const char* terminator = std::find(begin, end, '\0');
            const StoredTextScan scan = ScanStoredText(begin, end);
            ASSERT_EQ(scan.terminator, terminator) << length;
            // The search stops at the terminator: a line feed behind it is not reported, and
            // without one before it the result is the terminator itself.
            ASSERT_EQ(scan.firstLineFeed, std::find(begin, terminator, '\n')) << length;
        }
    }
}

TEST(LineBreaks, LongBodiesCountPastTheByteCounters)
{
    // Far more line feeds than the byte-wide counters of a count block hold.
    const QByteArray text(16 * 300 + 5, '\n');
    EXPECT_EQ(CountLineFeeds(text.constData(), text.constData() + text.size()), text.size());
    // Each of the 4805 line feeds becomes two bytes, so 9610 bytes are exactly enough.
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    CopyWithCrBeforeLf(text.constData(), text.constData() + text.size(), out.data());
    EXPECT_EQ(out, QByteArray("\r\n").repeated(text.size()));
}

} // namespace
} // namespace brenmoor
