/*
 * Checks the conversions between Windows-1252 bytes and QString, and the alphanumeric and
 * upper-case functions that work on single bytes. The round trip and the two byte functions are
 * run over all 256 values, so a wrong entry anywhere in their tables shows up. A table of chosen
 * pairs then pins which character a byte stands for, which a round trip alone cannot tell. The
 * tests share only AllBytes() and can run in any order.
 */
#include "storage/windows1252.h"

#include <gtest/gtest.h>

using namespace brenmoor;

namespace {

// The byte at index b has the value b. Appending char by char keeps the zero byte, which a C
// string would end at.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

} // namespace

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    const QString text = FromWindows1252(AllBytes());
    ASSERT_EQ(text.size(), 256);
    // Starts as the opposite of the expected result, so the check below passes only if the call
    // sets it.
    bool lossless = false;
    EXPECT_EQ(ToWindows1252(text, &lossless), AllBytes());
    EXPECT_TRUE(lossless);
    // Distinct bytes give distinct characters.
    for (int a = 0; a < 256; ++a) {
        EXPECT_TRUE(IsWindows1252(text[a])) << a;
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(text[a], text[b]) << a << " " << b;
    }
}

TEST(Windows1252, MapsTheCodePage)
{
    struct Case {
        quint8 byte;
        char16_t unicode;
    };
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the control characters of the same value, which is
    // what lets every byte come back from a round trip.
    const Case cases[] = {
        {0x41, u'A'},   {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x83, 0x0192}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x91, 0x2018}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromWindows1252(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(ToWindows1252(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    // The literal is split because a hex escape takes all the hex digits that follow: "\x805"
    // would be one escape, not the euro byte and a 5.
    EXPECT_EQ(FromWindows1252("Caf\xe9 \x80"
                              "5"),
              QStringLiteral(u"Café €5"));
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks)
{
    bool lossless = true;
    // U+0080 is a C1 control that the code page has no byte for (0x80 is the euro);
    // the emoji is one character made of two UTF-16 units.
    EXPECT_EQ(ToWindows1252(QStringLiteral(u"a\u0080b\u4E2Dc\U0001F600d"), &lossless), QByteArray("a?b?c?d"));
    EXPECT_FALSE(lossless);
    // The x must survive: a high surrogate without its partner costs one question mark and takes
    // nothing after it along.
    EXPECT_EQ(ToWindows1252(QString(QChar(0xD800)) + u'x', &lossless), QByteArray("?x")); // lone surrogate
    EXPECT_FALSE(lossless);
    EXPECT_EQ(ToWindows1252(QStringLiteral(u"plain €"), &lossless), QByteArray("plain \x80"));
    EXPECT_TRUE(lossless);
    EXPECT_FALSE(IsWindows1252(QChar(0x0080)));
    EXPECT_FALSE(IsWindows1252(QChar(0x4E2D)));
    // The first UTF-16 unit of the emoji above; half a pair has no byte of its own.
    EXPECT_FALSE(IsWindows1252(QChar(0xD83D)));
    EXPECT_TRUE(IsWindows1252(QChar(0x20AC)));
}

TEST(Windows1252, AlphaNumericTest)
{
    QByteArray expected;
    expected += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    expected += "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F"; // ƒ Š Œ Ž š œ ž Ÿ
    expected += "\xAA\xB2\xB3\xB5\xB9\xBA";         // ª ² ³ µ ¹ º
    for (int b = 0xC0; b <= 0xFF; ++b) {
        if (b != 0xD7 && b != 0xF7) // × and ÷ are symbols
            expected += char(b);
    }
    QByteArray actual;
    for (int b = 0; b < 256; ++b) {
        if (IsCharAlphaNumeric1252(quint8(b)))
            actual += char(b);
    }
    // Both sides must be in ascending byte order, since actual is collected that way. As hex, a
    // failure shows the byte values readably.
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

TEST(Windows1252, UpperCase)
{
    // Every byte that changes, and what it becomes.
    QByteArray from = "abcdefghijklmnopqrstuvwxyz\x9A\x9C\x9E\xFF";
    QByteArray to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8A\x8C\x8E\x9F";
    // These letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is left out, as the
    // same step would turn ÷ into ×.
    for (int b = 0xE0; b <= 0xFE; ++b) {
        if (b != 0xF7) {
            from += char(b);
            to += char(b - 0x20);
        }
    }
    for (int b = 0; b < 256; ++b) {
        const qsizetype at = from.indexOf(char(b));
        // from and to run in parallel, so a position in one is valid in the other; a byte missing
        // from from must come back unchanged.
        const quint8 expected = at >= 0 ? quint8(to[at]) : quint8(b);
        EXPECT_EQ(ToUpper1252(quint8(b)), expected) << "byte " << b;
    }
    EXPECT_EQ(ToUpper1252(0xB5), 0xB5); // µ
    EXPECT_EQ(ToUpper1252(0xDF), 0xDF); // ß
    EXPECT_EQ(ToUpper1252(0xF7), 0xF7); // ÷
}
