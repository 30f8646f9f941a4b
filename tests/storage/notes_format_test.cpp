/*
 * Checks the byte layout of the notes database: the template for a new file, the test that accepts
 * a file as a notes database, and the codec between a note and its record. A record is a flags
 * byte, a depth byte, the title and text up to a zero byte and, for a picture, two big-endian
 * 16-bit sizes and the picture bytes. Codec tests compare against literal bytes as well as reading
 * back, so an error made equally in both directions still shows.
 */
#include "storage/notes_format.h"

#include "storage/pdb_file.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

QByteArray Zeros(int n)
{
    return QByteArray(n, '\0');
}

// Zero-fills the text to a fixed width, as the category names are stored. The width must not be
// less than the text's length, or the resize would cut it.
QByteArray Padded(const char* text, int width)
{
    QByteArray field(text);
    field.resize(width, '\0');
    return field;
}

TEST(NotesTemplate, HoldsTheExactBytesAtEveryOffset)
{
    const QByteArray& bytes = EmptyDatabaseTemplate();
    ASSERT_EQ(bytes.size(), 404);
    struct Field {
        int offset;
        QByteArray value;
    };
    // The fields must stay sorted and touching, because the loop below starts each one where the
    // last ended. fromHex skips characters that are not hex digits, so the 46 digits of the second
    // field give 23 bytes, filling offsets 9 to 31.
    const Field fields[] = {
        {0, "CorvellDB"},
        {9, QByteArray::fromHex("0000004D0000A02C006800182B68000600010025000 0A0")},
        {32, QByteArray::fromHex("0008")},
        {34, QByteArray::fromHex("0000")},
        {36, QByteArray::fromHex("34E0DF3C")},
        {40, QByteArray::fromHex("34E0DF54")},
        {44, Zeros(4)},
        {48, QByteArray::fromHex("00000004")},
        {52, QByteArray::fromHex("00000050")},
        {56, Zeros(4)},
        {60, "CVD2"},
        {64, "CVA1"},
        {68, Zeros(4 + 4 + 2 + 2)},
        {80, QByteArray::fromHex("0006")},
        {82, Padded("Unfiled", 16)},
        {98, Padded("Business", 16)},
        {114, Padded("Personal", 16)},
        {130, Zeros(208)},
        {338, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")},
        {354, QByteArray::fromHex("0F00")},
        {356, Zeros(16)},
        {372, QByteArray::fromHex("044C010000FF")},
        {378, Zeros(18)},
        {396, QByteArray(8, '\xFF')},
    };
    // Holds the end of the bytes checked so far. For example, the name at 82 is 16 bytes wide, so
    // the next field must start at 98. Ending on 404 proves that no byte of the template went
    // unchecked.
    int covered = 0;
    for (const Field& field : fields) {
        EXPECT_EQ(field.offset, covered) << "gap before " << field.offset;
        EXPECT_EQ(bytes.mid(field.offset, field.value.size()).toHex(), field.value.toHex()) << field.offset;
        covered = field.offset + int(field.value.size());
    }
    EXPECT_EQ(covered, 404);
}

TEST(NotesTemplate, OpensAsAnEmptyNotesDatabaseWithItsDatesTakenAsIs)
{
    QString diagnostic;
    auto pdb = OpenPdbFromBytes(EmptyDatabaseTemplate(), QStringLiteral("new.pdb"), &diagnostic);
    ASSERT_TRUE(pdb) << diagnostic.toStdString();
    EXPECT_EQ(pdb->info.nameText(), kNewDatabaseName);
    // Both dates lie below the 0x40000000 threshold under which a stored date is read without
    // conversion, so they come out as the very numbers in the template.
    EXPECT_EQ(pdb->info.creationDate, 0x34E0DF3Cu);
    EXPECT_EQ(pdb->info.modificationDate, 0x34E0DF54u);
    EXPECT_EQ(pdb->entryCount, 0);
    // With no records and no sort block, the application information runs from offset 80 to the
    // end of the file: 404 - 80 = 324.
    EXPECT_EQ(pdb->appInfoSize(), 324);
    EXPECT_EQ(pdb->appInfo.right(8), QByteArray(8, '\xFF'));
}

TEST(NotesDatabase, CreateWritesTheTemplateAndValidationAcceptsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.pdb"));
    // The old file is longer than the 404-byte template, so leftover bytes would show if it were
    // overwritten without being truncated.
    ASSERT_TRUE(test::writeFile(path, QByteArray(5000, 'x'))); // replaced whole
    EXPECT_EQ(CreateEmptyDatabase(path), 0);
    EXPECT_EQ(test::readFile(path), EmptyDatabaseTemplate());
    EXPECT_EQ(ValidateNotesDatabase(path), 0);
    // Missing folders are not created; the call reports failure with 1.
    EXPECT_EQ(CreateEmptyDatabase(dir.filePath(QStringLiteral("no/such/folder/new.pdb"))), 1);
}

TEST(NotesDatabase, ValidationLooksOnlyAtTypeAndCreatorOfTheFirst100Bytes)
{
    QByteArray hundred = EmptyDatabaseTemplate().left(100);
    QByteArray otherName = EmptyDatabaseTemplate();
    // The new name has the same nine characters as the old one, so the type at 60 and the creator
    // at 64 stay in place.
    otherName.replace(0, 9, "OtherName");
    QByteArray otherType = EmptyDatabaseTemplate();
    otherType.replace(60, 4, "DATA");
    QByteArray otherCreator = EmptyDatabaseTemplate();
    otherCreator.replace(64, 4, "memo");
    QByteArray resource = EmptyDatabaseTemplate();
    // Offset 33 is the low byte of the attributes. This keeps the template's 0x08 and adds bit
    // 0x01, which marks a resource database; that is refused even though type and creator still
    // match.
    resource[33] = '\x09';
    struct Case {
        const char* what;
        QByteArray bytes;
        int expected;
    };
    const Case cases[] = {
        {"exactly 100 bytes", hundred, 0},    {"99 bytes", hundred.left(99), 1},
        {"another name", otherName, 0},       {"another type", otherType, 1},
        {"another creator", otherCreator, 1}, {"empty", QByteArray(), 1},
        {"resource database", resource, 1},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.what));
        ASSERT_TRUE(test::writeFile(path, c.bytes));
        EXPECT_EQ(ValidateNotesDatabase(path), c.expected) << c.what;
    }
    EXPECT_EQ(ValidateNotesDatabase(dir.filePath(QStringLiteral("missing"))), 1);
}

// The text is given in the program's form and starts with the CR LF that parts it from the title.
// Without that line break, title and text would run together in the record.
NoteRecord TextNote(const QByteArray& title, const QByteArray& text)
{
    NoteRecord note;
    note.title = title;
    note.setText(text);
    return note;
}

TEST(RecordCodec, TextNotesStoreLineFeedsAndReadBackWithCrLf)
{
    struct Case {
        QByteArray title;
        QByteArray text;
        QByteArray stored; // after flags and depth
    };
    // The title ends at the first line feed, and that line feed belongs to the text. So "A" with
    // "\r\nB\r\n" is stored as "A\nB\n" and a zero, 5 bytes after flags and depth. An empty note
    // still stores its zero byte.
    const Case cases[] = {
        {"One line", "", QByteArray("One line\0", 9)},
        {"A", "\r\nB\r\n", QByteArray("A\nB\n\0", 5)},
        {"T", "\r\n", QByteArray("T\n\0", 3)},
        {"", "", QByteArray(1, '\0')},
        {"Gaps", "\r\n\r\n\r\nend", QByteArray("Gaps\n\n\nend\0", 11)},
        {"\xE9t\xE9", "\r\n\x80\xFF", QByteArray("\xE9t\xE9\n\x80\xFF\0", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const NoteRecord note = TextNote(c.title, c.text);
        const QByteArray record = EncodeRecord(note, 0, 4);
        EXPECT_EQ(record, QByteArray("\x00\x04", 2) + c.stored);
        // The size is computed without encoding, so it has to follow the same rules as the
        // encoder: for "A" it is 2 + 5 = 7.
        EXPECT_EQ(EncodedRecordSize(note), record.size());
        const DecodedRecord decoded = DecodeRecord(record.constData(), int(record.size()));
        EXPECT_EQ(decoded.title, c.title);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_FALSE(decoded.isPicture);
        EXPECT_EQ(decoded.depth, 4);
    }
}

TEST(RecordCodec, StrayCarriageReturnsAreNotStored)
{
    const NoteRecord note = TextNote("Ti\rtle", "\r\nbare\rcr\r\n");
    // The title shrinks from 6 bytes to 5 and the text from 11 to 8, so the record has 2 + 5 + 8 +
    // 1 = 16 bytes. Both functions must leave out the same carriage returns.
    EXPECT_EQ(EncodeRecord(note, 0, 0), QByteArray("\0\0Title\nbarecr\n\0", 16));
    EXPECT_EQ(EncodedRecordSize(note), 16);
    EXPECT_EQ(CountNonCrBytes("\r\na\rb\r"), 3);
}

TEST(RecordCodec, TextEndsAtTheFirstZeroByteOrTheRecordEnd)
{
    const QByteArray withTail("\x40\x01Title\nBody\0junk\nmore", 21);
    DecodedRecord decoded = DecodeRecord(withTail.constData(), int(withTail.size()));
    EXPECT_EQ(decoded.title, "Title");
    EXPECT_EQ(decoded.text, "\r\nBody");

    // The length of 12 leaves out the literal's own closing zero, so the decoder has to stop at
    // the record's end.
    const QByteArray unterminated("\x00\x00Title\nBody", 12);
    decoded = DecodeRecord(unterminated.constData(), int(unterminated.size()));
    EXPECT_EQ(decoded.title, "Title");
    EXPECT_EQ(decoded.text, "\r\nBody");

    // Up to two bytes there is room for flags and depth at most, so title and text must come out
    // empty without a read past the given size.
    for (int size : {0, 1, 2}) {
        decoded = DecodeRecord("\xFF\xFF", size);
        EXPECT_TRUE(decoded.title.isEmpty()) << size;
        EXPECT_TRUE(decoded.text.isEmpty()) << size;
    }
    decoded = DecodeRecord(nullptr, 0);
    EXPECT_EQ(decoded.flags, 0);
}

TEST(RecordCodec, FlagsComeFromTheNoteAndTheCaller)
{
    NoteRecord note = TextNote("t", "");
    // Only the top two bits, 0xC0, are taken from the caller. Picture (0x20) and read-only (0x10)
    // come from the note itself, so a stale caller value cannot contradict it.
    EXPECT_EQ(quint8(EncodeRecord(note, 0xFF, 0)[0]), 0xC0); // reserved and note bits dropped
    note.isReadOnly = 1;
    EXPECT_EQ(quint8(EncodeRecord(note, kFlagExpanded, 0)[0]), 0x90);

    const QByteArray record("\x9F\xFFt\0", 4);
    const DecodedRecord decoded = DecodeRecord(record.constData(), 4);
    // Decoding keeps the flags byte whole, including the reserved low bits that encoding would
    // drop.
    EXPECT_EQ(decoded.flags, 0x9F);
    EXPECT_EQ(decoded.depth, -1); // signed
    EXPECT_TRUE(decoded.isExpanded);
    EXPECT_TRUE(decoded.isReadOnly);
    EXPECT_FALSE(decoded.isPicture);
}

TEST(RecordCodec, PictureRecordHoldsTitleTerminatorSizeAndBytes)
{
    NoteRecord note;
    note.isPicture = 1;
    note.title = "Sketch";
    // A picture note's text is left out of the record, so it also must not count in the encoded
    // size.
    note.setText("\r\nignored");
    note.pictureWidth = 160;
    note.pictureHeight = 125;
    // The data ends in a zero byte on purpose: picture bytes run to the end of the record and are
    // not cut at a zero.
    note.pictureData = QByteArray::fromHex("8100FF7E00");
    const QByteArray record = EncodeRecord(note, kFlagVisible, 1);
    EXPECT_EQ(record.toHex(),
              QByteArray("6001") + QByteArray("Sketch").toHex() + "00" + "00a0007d" + "8100ff7e00");
    // 2 bytes of flags and depth, 6 of title, 1 terminator, 4 of sizes and 5 of picture data give
    // 18.
    EXPECT_EQ(EncodedRecordSize(note), record.size());

    const DecodedRecord decoded = DecodeRecord(record.constData(), int(record.size()));
    EXPECT_TRUE(decoded.isPicture);
    EXPECT_FALSE(decoded.truncatedPicture);
    EXPECT_EQ(decoded.title, "Sketch");
    EXPECT_TRUE(decoded.text.isEmpty());
    EXPECT_EQ(decoded.pictureWidth, 160);
    EXPECT_EQ(decoded.pictureHeight, 125);
    EXPECT_EQ(decoded.pictureData, note.pictureData);
}

TEST(RecordCodec, PictureSizeFieldsFollowTheTerminatorNotTheLineFeed)
{
    // The line feed is at index 5 and the zero at index 10, so the sizes are at 11 to 14: 0x0140
    // is 320 and 0x007D is 125. Looking for them after the line feed would read the letters of
    // "rest" as numbers.
    const QByteArray record("\x20\x00Top\nrest\0\x01\x40\x00\x7D\xAA\xBB", 17);
    const DecodedRecord decoded = DecodeRecord(record.constData(), int(record.size()));
    EXPECT_TRUE(decoded.isPicture);
    EXPECT_EQ(decoded.title, "Top");
    EXPECT_EQ(decoded.pictureWidth, 320);
    EXPECT_EQ(decoded.pictureHeight, 125);
    EXPECT_EQ(decoded.pictureData, "\xAA\xBB");
}

TEST(RecordCodec, PictureRecordTooShortForItsSizeBecomesATextNoteKeepingItsText)
{
    // Flags 0x30 mean picture and read-only. A picture needs the terminator and four size bytes
    // after this 12-byte head, so 17 bytes is the shortest record that stays a picture, and it has
    // empty data.
    const QByteArray head("\x30\x02Title\nline", 12);
    struct Case {
        const char* what;
        QByteArray record;
        bool truncated;
    };
    const Case cases[] = {
        {"no terminator", head, true},
        {"terminator only", head + QByteArray(1, '\0'), true},
        {"half the size fields", head + QByteArray("\0\x00\xA0\x00", 4), true},
        {"size fields, no bytes", head + QByteArray("\0\x00\xA0\x00\x7D", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedRecord decoded = DecodeRecord(c.record.constData(), int(c.record.size()));
        EXPECT_EQ(decoded.truncatedPicture, c.truncated);
        EXPECT_EQ(decoded.isPicture, !c.truncated);
        EXPECT_EQ(decoded.title, "Title");
        // On the fallback the text is kept, so opening a damaged record does not lose what can
        // still be read. A proper picture gives no text.
        EXPECT_EQ(decoded.text, c.truncated ? QByteArray("\r\nline") : QByteArray());
        EXPECT_TRUE(decoded.pictureData.isEmpty());
        EXPECT_TRUE(decoded.isReadOnly);
        EXPECT_EQ(decoded.depth, 2);
    }
}

TEST(RecordCodec, RecordAttributesCarryPrivateAndCategory)
{
    NoteRecord note;
    note.isPrivate = 1;
    note.category = 3;
    // Private is bit 0x10 and the category takes the low four bits: 0x10 | 3 = 0x13.
    EXPECT_EQ(RecordAttributes(note), 0x13u);
    note.isPrivate = 0;
    // The category is masked to four bits. Unmasked, bit 0x10 of 0x1F would mark a public note as
    // private.
    note.category = 0x1F;
    EXPECT_EQ(RecordAttributes(note), 0x0Fu);
}

} // namespace
} // namespace brenmoor
