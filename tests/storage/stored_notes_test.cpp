// Reading a database into the plain list of notes and writing one back: what the
// format refuses and what a failing device gives are returned, never shown.

#include "storage/notes_format.h"
#include "storage/sample_database.h"
#include "storage/stored_notes.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

std::unique_ptr<PdbFile> Open(const std::vector<NoteSpec>& notes)
{
    return OpenPdbFromBytes(BuildNotesDatabase(notes), QStringLiteral("/notes/test.pdb"));
}

TEST(StoredNotes, ReadingPlacesImpossibleDepthsAndKeepsTheRest)
{
    // B claims a level two below A; C a level below the deepest.
    const auto pdb = Open(
        {{0, kFlagExpanded, quint8(kAttrPrivate | 3), "A", "\r\ntext"}, {2, 0, 0, "B"}, {25, 0, 0, "C"}});
    ASSERT_TRUE(pdb);
    RecordingProgress progress;
    const ReadNotesResult read = ReadStoredNotes(*pdb, progress);
    ASSERT_EQ(read.records.size(), 3u);
    ASSERT_EQ(read.places.size(), 3u);
    EXPECT_TRUE(read.repairedDepths);
    EXPECT_EQ(read.places[0].depth, 0);
    EXPECT_TRUE(read.places[0].expanded);
    EXPECT_EQ(read.records[0].isPrivate, 1);
    EXPECT_EQ(read.records[0].category, 3);
    EXPECT_EQ(read.records[0].text(), "\r\ntext");
    EXPECT_EQ(read.places[1].depth, 1);
    EXPECT_EQ(read.places[2].depth, 2);
}

TEST(StoredNotes, ALargeLoadGivesEveryRecordAsItDecodes)
{
    // Thousands of records: the pages of their notes come in on a second thread while
    // the first notes are made.
    const auto pdb = OpenPdbFromBytes(GenerateDatabase(3000, 11), QStringLiteral("/notes/large.pdb"));
    ASSERT_TRUE(pdb);
    RecordingProgress progress;
    const ReadNotesResult read = ReadStoredNotes(*pdb, progress);
    ASSERT_EQ(read.records.size(), 3000u);
    ASSERT_EQ(read.places.size(), 3000u);
    EXPECT_EQ(progress.steps, 3000);
    EXPECT_FALSE(read.repairedDepths);
    int pictures = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        RecordView view;
        ASSERT_EQ(PeekPdbRecord(*pdb, i, view), 0);
        const DecodedRecord decoded = DecodeRecord(view.data, view.size);
        const NoteRecord& record = read.records[size_t(i)];
        EXPECT_EQ(record.title, decoded.title);
        EXPECT_EQ(record.text(), decoded.text);
        EXPECT_EQ(record.isPicture == 1, decoded.isPicture);
        EXPECT_EQ(record.pictureData, decoded.pictureData);
        EXPECT_EQ(record.category, view.category);
        EXPECT_EQ(read.places[size_t(i)].depth, decoded.depth);
        EXPECT_EQ(read.places[size_t(i)].expanded, decoded.isExpanded);
        pictures += record.isPicture;
    }
    EXPECT_GT(pictures, 0);
}

TEST(StoredNotes, TitlesReferToTheirBytesInTheFileImage)
{
    // A title alone, one before a text, a picture's, and an empty one.
    const auto pdb = Open({{0, 0, 0, "Alone"},
                           {0, 0, 0, "Before\ttext", "\r\nline"},
                           {0, kFlagPicture, 0, "Pic", {}, 8, 1, QByteArray(1, '\x55')},
                           {0, 0, 0, ""}});
    ASSERT_TRUE(pdb);
    RecordingProgress progress;
    const ReadNotesResult read = ReadStoredNotes(*pdb, progress);
    ASSERT_EQ(read.records.size(), 4u);
    const char* const begin = pdb->image.constData();
    const char* const end = begin + pdb->image.size();
    const QByteArray expected[] = {"Alone", "Before\ttext", "Pic", ""};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QByteArray& title = read.records[i].title;
        EXPECT_EQ(title, expected[i]);
        EXPECT_FALSE(title.isNull());
        if (!title.isEmpty()) {
            EXPECT_TRUE(title.constData() >= begin && title.constData() + title.size() <= end);
        }
    }
    EXPECT_EQ(read.records[1].text(), "\r\nline");
}

TEST(StoredNotes, WritingRefusesWhatTheFormatCannotHoldBeforeAByte)
{
    PdbFile pending;
    NoteRecord note;
    note.title = "n";
    std::vector<NoteToWrite> many(size_t(kMaxRecords) + 1, NoteToWrite{&note, 0, 0});
    WriteNotesResult result = LayOutStoredNotes(pending, many);
    EXPECT_EQ(result.error, WriteNotesError::TooManyNotes);
    EXPECT_EQ(result.noteCount, kMaxRecords + 1);

    NoteRecord longNote;
    longNote.title = "Long";
    longNote.setText("\r\n" + QByteArray(MaxRecordTextCharacters(), 'x'));
    result = LayOutStoredNotes(pending, {{&note, 0, 0}, {&longNote, 0, 0}});
    EXPECT_EQ(result.error, WriteNotesError::NoteTooLong);
    EXPECT_EQ(result.noteTitle, "Long");
    EXPECT_EQ(result.characters, MaxRecordTextCharacters() + 5);
    // Neither may be written without measuring the notes first; nor a note whose
    // carriage returns only the layout leaves out, which fits.
    EXPECT_FALSE(FitWithoutLayout(pending, many));
    EXPECT_FALSE(FitWithoutLayout(pending, {{&note, 0, 0}, {&longNote, 0, 0}}));
    NoteRecord fullNote;
    fullNote.setText("\r\n" + QByteArray(MaxRecordTextCharacters() - 1, 'x'));
    EXPECT_TRUE(LayOutStoredNotes(pending, {{&fullNote, 0, 0}}).ok());
    EXPECT_FALSE(FitWithoutLayout(pending, {{&fullNote, 0, 0}}));
    EXPECT_TRUE(FitWithoutLayout(pending, {{&note, 0, 0}}));
}

// Writes the start of buffer again and goes on at its end, as the safe writer does.
bool RewriteStart(QBuffer& buffer, const QByteArray& bytes)
{
    const qint64 end = buffer.pos();
    return buffer.seek(0) && buffer.write(bytes) == bytes.size() && buffer.seek(end);
}

TEST(StoredNotes, RecordsFirstAndTheHeaderLastGiveTheBytesOfALaidOutSave)
{
    // Stored forms a layout has to measure: a zero inside a text (it ends there),
    // carriage returns the file should not hold (left out), no terminator at all; a
    // picture, an empty note, and an edited text in the program's form.
    const QByteArray records[] = {QByteArray("\x40\x00Cut\nab\0cd\0", 13),
                                  QByteArray("\x00\x01T\ri\nx\r\ny\0", 12),
                                  QByteArray("\x00\x00Unended"),
                                  EncodeSpec({0, kFlagPicture, 0, "P", {}, 8, 1, "\x55"}),
                                  QByteArray("\x00\x00\0", 3),
                                  EncodeSpec({0, 0, 3, "Edited", "\r\nold"})};
    auto pdb = OpenPdbFromBytes(
        BuildRawDatabase({std::begin(records), std::end(records)}, {0, 0, 0, 0, 0, 3}, TemplateAppInfo()),
        QStringLiteral("/notes/test.pdb"));
    ASSERT_TRUE(pdb);
    NullProgress progress;
    ReadNotesResult read = ReadStoredNotes(*pdb, progress);
    ASSERT_EQ(read.records.size(), 6u);
    read.records[5].setText("\r\nnew\r\nlines");
    std::vector<NoteToWrite> notes;
    for (size_t i = 0; i < read.records.size(); ++i)
        notes.push_back({&read.records[i], i == 1 ? 1 : 0, quint8(i % 2 ? kFlagVisible : kFlagExpanded)});

    PdbFile laidOut = *pdb;
    laidOut.writing = true;
    PdbFile headerLast = laidOut;
    ASSERT_TRUE(LayOutStoredNotes(laidOut, notes).ok());
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteStoredNotes(expected, laidOut, notes, progress).ok());

    ASSERT_TRUE(FitWithoutLayout(headerLast, notes));
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(
        WriteStoredNotesHeaderLast(written, headerLast, notes, progress, [&](const QByteArray& bytes) {
            return RewriteStart(written, bytes);
        }).ok());
    EXPECT_EQ(written.data(), expected.data());
    // A title with a carriage return goes without it.
    EXPECT_TRUE(written.data().contains(QByteArray("\x01Ti\nx\ny\0", 8)));
    ASSERT_EQ(headerLast.entryCount, laidOut.entryCount);
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(headerLast.entries[i].offset, laidOut.entries[i].offset);
        EXPECT_EQ(headerLast.entries[i].size, laidOut.entries[i].size);
        EXPECT_EQ(headerLast.entries[i].attributes, laidOut.entries[i].attributes);
    }

    // A device that fails: in the room for the header, in a record, and in the header
    // written over the room.
    const qint64 room = PdbHeaderPartSize(laidOut);
    for (const auto& [failAfter, error] : {std::pair{qint64(0), WriteNotesError::HeaderFailed},
                                           std::pair{room, WriteNotesError::RecordFailed}}) {
        PdbFile attempt = *pdb;
        attempt.writing = true;
        FailingDevice device(failAfter);
        EXPECT_EQ(WriteStoredNotesHeaderLast(device, attempt, notes, progress,
                                             [](const QByteArray&) { return true; })
                      .error,
                  error);
    }
    PdbFile attempt = *pdb;
    attempt.writing = true;
    QBuffer refusing;
    refusing.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteStoredNotesHeaderLast(refusing, attempt, notes, progress,
                                         [](const QByteArray&) { return false; })
                  .error,
              WriteNotesError::HeaderFailed);
}

TEST(StoredNotes, AFailingDeviceIsReportedWithWhereItFailed)
{
    auto pdb = Open({{0, 0, 0, "A"}});
    ASSERT_TRUE(pdb);
    PdbFile pending = *pdb;
    pending.writing = true;
    NoteRecord picture;
    picture.title = "P";
    picture.isPicture = 1;
    picture.pictureWidth = 8;
    picture.pictureHeight = 1;
    picture.pictureData = QByteArray(1, '\x55');
    const std::vector<NoteToWrite> notes{{&picture, 0, kFlagVisible}};
    ASSERT_TRUE(LayOutStoredNotes(pending, notes).ok());
    EXPECT_EQ(pending.entryCount, 1);

    // Header and record list, then the record head "flags depth P \0" of four bytes.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    NullProgress progress;
    ASSERT_TRUE(WriteStoredNotes(whole, pending, notes, progress).ok());
    const qint64 headerBytes = whole.size() - 4 - 4 - 1;

    struct Case {
        qint64 failAfter;
        WriteNotesError error;
    };
    for (const Case& c :
         {Case{0, WriteNotesError::HeaderFailed}, Case{headerBytes, WriteNotesError::RecordFailed},
          Case{headerBytes + 4, WriteNotesError::PictureSizeFailed},
          Case{headerBytes + 8, WriteNotesError::PictureFailed}}) {
        // A failed header marks the container; each write starts from a clean one.
        PdbFile attempt = pending;
        FailingDevice device(c.failAfter);
        const WriteNotesResult result = WriteStoredNotes(device, attempt, notes, progress);
        EXPECT_EQ(result.error, c.error) << c.failAfter;
        if (c.error != WriteNotesError::HeaderFailed) {
            EXPECT_EQ(result.detail, "Injected write failure");
        }
    }
}

} // namespace
} // namespace brenmoor::test
