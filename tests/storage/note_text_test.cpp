/*
 * Checks a note text that is held as stored bytes with bare line feeds and converted to CR LF form
 * on demand. Sizes, comparisons, copies and saves have to give the same result before and after
 * that conversion, so the main test runs them on both sides of the first decoded() call.
 */
#include "storage/note_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace brenmoor {
namespace {

// The array length N counts the literal's closing zero, hence N - 1. Building from a plain char
// pointer would stop at the first embedded zero and lose the tail that one case depends on.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// Writes the text through both output overloads and requires equal bytes and a matching
// storedSize(), so each use of this helper also checks that the three agree.
QByteArray StoredForm(const NoteText& text)
{
    std::vector<char> out;
    text.appendStoredTo(out);
    QByteArray asArray;
    text.appendStoredTo(asArray);
    EXPECT_EQ(QByteArray(out.data(), qsizetype(out.size())), asArray);
    EXPECT_EQ(text.storedSize(), asArray.size());
    return asArray;
}

TEST(NoteText, StoredBytesReadAsTheProgramsFormAndWriteBackWithoutCarriageReturns)
{
    struct Case {
        QByteArray stored;
        bool endsAtFirstZero;
        QByteArray decoded; // the program's form
        QByteArray written; // the stored form a save writes
    };
    // Decoding puts a carriage return before each line feed, even where one is already stored, so
    // CR LF becomes CR CR LF. Writing drops every carriage return, so a lone one is lost on save.
    const Case cases[] = {
        {"\nline\nnext", false, "\r\nline\r\nnext", "\nline\nnext"},
        {"\nline\n", false, "\r\nline\r\n", "\nline\n"},
        {"\ncr\ralone", false, "\r\ncr\ralone", "\ncralone"},
        {"\ncrlf\r\nstored", false, "\r\ncrlf\r\r\nstored", "\ncrlf\nstored"},
        {Bytes("\nbody\0tail\nmore"), true, "\r\nbody", "\nbody"},
        {"\nno zero", true, "\r\nno zero", "\nno zero"},
    };
    for (const Case& c : cases) {
        const NoteText text = NoteText::FromStored(c.stored, c.endsAtFirstZero);
        const NoteText copy = text;
        EXPECT_FALSE(text.isDecoded());
        EXPECT_EQ(text.decodedSize(), c.decoded.size()) << c.stored.constData();
        EXPECT_EQ(StoredForm(text), c.written) << c.stored.constData();
        EXPECT_EQ(text.decodedCopy(), c.decoded);
        // Asking for the size, the stored form or a decoded copy must leave the text unconverted.
        EXPECT_FALSE(text.isDecoded());
        EXPECT_TRUE(text == copy);
        EXPECT_TRUE(text == NoteText(c.decoded));

        EXPECT_EQ(text.decoded(), c.decoded);
        EXPECT_TRUE(text.isDecoded());
        EXPECT_FALSE(copy.isDecoded()); // a copy converts on its own
        EXPECT_EQ(StoredForm(text), c.written);
        EXPECT_TRUE(text == copy);
        QByteArray appended = "x";
        copy.appendDecodedTo(appended);
        EXPECT_EQ(appended, "x" + c.decoded);
    }
    EXPECT_FALSE(NoteText::FromStored("\na") == NoteText::FromStored("\nb"));
    // Equality goes by the decoded form. Both sides would be stored as the same bytes, but the
    // left one decodes with a carriage return before its last line feed and the right one has none
    // there.
    EXPECT_FALSE(NoteText::FromStored("\na\n") == NoteText("\r\na\n"));
    // An empty stored text reads as an empty one, not a null one.
    EXPECT_FALSE(NoteText::FromStored(QByteArray()).decoded().isNull());
    EXPECT_TRUE(NoteText().decoded().isNull());
}

} // namespace
} // namespace brenmoor
