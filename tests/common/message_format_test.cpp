/*
 * Checks FormatMessage, which replaces inserts such as %1!s! and %2!d! with the arguments at those
 * positions, counted from 1. The tests cover text and number conversions, repeated and reordered
 * positions, the range of integers, and text that merely resembles an insert and must come through
 * unchanged.
 */
#include "common/message_format.h"

#include <gtest/gtest.h>

using namespace brenmoor;

TEST(FormatMessage, InsertsTextAndNumbersByPosition)
{
    // Inserts may touch: %3!s!%4!s! joins "note" and "s" into "notes" with nothing between them.
    EXPECT_EQ(FormatMessage(u"%1!s! %2!d! %3!s!%4!s! %5!s!", {"Delete", 3, "note", "s", "?"}),
              QStringLiteral("Delete 3 notes ?"));
    EXPECT_EQ(FormatMessage(u"%1!s!  -  [%2!s!%3!s!]", {"Brenmoor", "notes.pdb", " *"}),
              QStringLiteral("Brenmoor  -  [notes.pdb *]"));
    EXPECT_EQ(FormatMessage(u"%1!d! x %2!d!", {160, 125}), QStringLiteral("160 x 125"));
    EXPECT_EQ(FormatMessage(u"%1!d!", {0}), QStringLiteral("0"));
}

TEST(FormatMessage, ArgumentsMayRepeatAndComeInAnyOrder)
{
    EXPECT_EQ(FormatMessage(u"%2!s! then %1!s!, again %2!s!", {"a", "b"}),
              QStringLiteral("b then a, again b"));
}

TEST(FormatMessage, NumbersKeepTheirSignAndFullRange)
{
    // The second and third values do not fit a signed 32-bit integer; narrowed to one, 4294967295
    // would print as -1.
    EXPECT_EQ(FormatMessage(u"%1!d!/%2!d!/%3!d!", {-12, 4294967295u, qint64(-9000000000)}),
              QStringLiteral("-12/4294967295/-9000000000"));
    // This is the largest unsigned 64-bit value, which a signed 64-bit path would also turn into
    // -1.
    EXPECT_EQ(FormatMessage(u"%1!d!", {quint64(18446744073709551615ull)}),
              QStringLiteral("18446744073709551615"));
    // A number as text and a text as a number show what they hold.
    EXPECT_EQ(FormatMessage(u"%1!s! %2!d!", {7, "seven"}), QStringLiteral("7 seven"));
}

TEST(FormatMessage, TwoDigitPositions)
{
    // Both digits of %10 must be read as one position, giving "j", the tenth argument, before "a",
    // the first.
    EXPECT_EQ(FormatMessage(u"%10!s!%1!s!", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}),
              QStringLiteral("ja"));
}

TEST(FormatMessage, EverythingElseIsLiteral)
{
    struct Case {
        const char16_t* format;
        const char* expected;
    };
    const Case cases[] = {
        {u"100% sure", "100% sure"},
        {u"%", "%"},
        {u"ends with %1", "ends with %1"}, // a bare %1 is not an insert here
        {u"%1!x!", "%1!x!"},               // unknown conversion
        {u"%1!s", "%1!s"},                 // incomplete
        {u"%0!s!", "%0!s!"},               // positions count from 1
        {u"%3!s!", "%3!s!"},               // no such argument
        {u"%%1!s!", "%A"},                 // no escape for %: the second % starts the insert
        {u"%123!s!", "%123!s!"},           // at most two digits
        {u"\\n %n !s!", "\\n %n !s!"},
        {u"", ""},
    };
    // Each format gets the same two arguments, which is why position 3 has nothing to insert and
    // stays as written.
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessage(c.format, {"A", "B"}), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.format).toStdString();
}

TEST(FormatMessage, InsertedTextIsNotScannedAgain)
{
    // The first argument itself looks like an insert. A second pass over the result would give "x
    // x".
    EXPECT_EQ(FormatMessage(u"%1!s! %2!s!", {"%2!s!", "x"}), QStringLiteral("%2!s! x"));
}
