/*
 * Checks the Palm database container by writing images from a description, reading them back and
 * damaging single fields. Opening parses and validates the header, entry list and both optional
 * blocks, after which records are fetched one at a time through a view. Writing the header covers
 * everything before the first record, and it depends on state kept in the database object: a
 * writing mark that enables it and an error flag that, once set, makes later writes fail. Most
 * tests share one small sample whose fixed offsets let them patch exact bytes.
 */
#include "storage/pdb_file.h"

#include "pdb_test_util.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace brenmoor {
namespace {

using test::MakePdb;
using test::PutBe16;
using test::PutBe32;
using test::TestRecord;
using test::WriteImage;

// Each entry is data, attributes and unique id. The data lengths 12, 6 and 14 fix the offsets the
// tests rely on: records start at 116, 128 and 134, and the image ends at 148. The attributes mix
// flags in the high four bits with a category in the low four.
const std::vector<TestRecord> kRecords = {
    {"first record", 0x13, 0x000001},
    {"second", 0x00, 0xABCDEF},
    {"third and last", 0xF7, 0x000003},
};
const QByteArray kAppInfo = "APPINFO!";
const QByteArray kSortInfo = "SORT";

// 78-byte header, three 8-byte entries, gap: the blocks start at 104.
constexpr int kAppInfoAt = 104;
constexpr int kSortInfoAt = 112;
constexpr int kFirstRecordAt = 116;

// Returns a fresh image on each call, so a test can patch bytes without affecting the others.
QByteArray SampleImage()
{
    PdbFile pdb = MakePdb(kRecords, kAppInfo, kSortInfo);
    return WriteImage(pdb, kRecords);
}

TEST(PdbContainer, WrittenHeaderAndRecordsReadBack)
{
    PdbFile pdb = MakePdb(kRecords, kAppInfo, kSortInfo);
    pdb.info.attributes = 0x0008;
    pdb.info.version = 3;
    pdb.info.modificationNumber = 42;
    pdb.info.creationDate = 1000000000;
    pdb.uniqueIdSeed = 0x1234;
    const QByteArray image = WriteImage(pdb, kRecords);
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image.mid(52, 8).toHex(), "0000006800000070");
    // The two bytes between the entry list, which ends at 78 + 3 * 8 = 102, and the first block
    // must be written as zeros.
    EXPECT_EQ(image.mid(kAppInfoAt - 2, 2), QByteArray(2, '\0'));
    // The entries of the written object carry the final offsets, which the later record writes
    // have to match.
    EXPECT_EQ(pdb.entries[0].offset, kFirstRecordAt);
    EXPECT_EQ(pdb.entries[2].offset, kFirstRecordAt + 12 + 6);

    QString diagnostic;
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"), &diagnostic);
    ASSERT_TRUE(opened) << diagnostic.toStdString();
    EXPECT_EQ(opened->info.nameText(), "TestDB");
    EXPECT_EQ(opened->info.attributes, 0x0008);
    EXPECT_EQ(opened->info.version, 3);
    EXPECT_EQ(opened->info.modificationNumber, 42u);
    EXPECT_EQ(opened->info.creationDate, 1000000000u);
    EXPECT_EQ(opened->info.type, pdb.info.type);
    EXPECT_EQ(opened->info.creator, pdb.info.creator);
    EXPECT_EQ(opened->uniqueIdSeed, 0x1234u);
    EXPECT_EQ(opened->entrySize, 8);
    EXPECT_EQ(opened->appInfo, kAppInfo);
    EXPECT_EQ(opened->sortInfo, kSortInfo);
    ASSERT_EQ(opened->entryCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RecordView view;
        ASSERT_EQ(ReadPdbRecord(*opened, i, view), 0);
        EXPECT_EQ(QByteArray(view.data, view.size), kRecords[size_t(i)].data);
        EXPECT_EQ(view.index, i);
        EXPECT_EQ(view.uniqueId, kRecords[size_t(i)].uniqueId);
        // Flags and category are the two halves of one attribute byte: 0x13 splits into flags 0x10
        // and category 3. Together they must restore the byte, and the next check keeps category
        // bits out of the flags.
        EXPECT_EQ(quint32(view.flags | view.category), kRecords[size_t(i)].attributes);
        EXPECT_EQ(view.flags & 0x0F, 0);
    }
}

TEST(PdbContainer, WithoutBlocksBothOffsetsAreZeroAndRecordsFollowTheGap)
{
    PdbFile pdb = MakePdb(kRecords);
    const QByteArray image = WriteImage(pdb, kRecords);
    // Zero in an offset field means that the block is absent, not that it starts at the beginning
    // of the file.
    EXPECT_EQ(image.mid(52, 8), QByteArray(8, '\0'));
    EXPECT_EQ(pdb.entries[0].offset, 80 + 3 * 8);
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->appInfo.isEmpty());
    EXPECT_TRUE(opened->sortInfo.isEmpty());
}

TEST(PdbContainer, WithoutRecordsApplicationInformationRunsToTheEnd)
{
    PdbFile pdb = MakePdb({}, kAppInfo);
    const QByteArray image = WriteImage(pdb, {});
    // With no entries the block starts at 80, after the 78-byte header and the gap, and with
    // neither sort block nor record to end it, the file's end does.
    ASSERT_EQ(image.size(), 80 + kAppInfo.size());
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->entryCount, 0);
    EXPECT_EQ(opened->appInfo, kAppInfo);
}

TEST(PdbContainer, DatesConvertWithTheThreshold)
{
    struct Case {
        quint32 stored;
        quint32 unix;
    };
    // Stored values up to and including 0x40000000 are taken as seconds since 1970. Larger ones
    // count from 1904 and lose 2082844800, the seconds between the two epochs. The subtraction is
    // unsigned, so 0x40000001 wraps round to 3285864321.
    const Case reads[] = {{0, 0},
                          {0x40000000u, 0x40000000u},
                          {0x40000001u, 0x40000001u - 2082844800u},
                          {0xB0000000u, 0xB0000000u - 2082844800u}};
    for (const Case& c : reads)
        EXPECT_EQ(PalmDateToUnix(c.stored), c.unix) << std::hex << c.stored;

    EXPECT_EQ(UnixDateToPalm(0), 2082844800u);
    EXPECT_EQ(UnixDateToPalm(0x40000000u), 0x40000000u + 2082844800u);
    EXPECT_EQ(UnixDateToPalm(0xFFFFFFFFu), 2082844800u - 1); // 32-bit wrap

    // A 1970-based stored date reads unchanged and is written back 1904-based.
    QByteArray image = SampleImage();
    PutBe32(image, 36, 0x40000000u);
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->info.creationDate, 0x40000000u);
    // An opened database is not marked for writing, and without the mark the header call would
    // return 0 and write nothing, leaving no date to compare.
    opened->writing = true;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(WritePdbHeader(*opened, out), 0);
    EXPECT_EQ(out.data().mid(36, 4).toHex(), QByteArray::number(0x40000000u + 2082844800u, 16));
}

TEST(PdbContainer, FullNameFieldReadsAsThirtyTwoCharacters)
{
    QByteArray image = SampleImage();
    // All 32 bytes of the name field are filled, so no zero ends the name and reading has to stop
    // at the field's width.
    image.replace(0, 32, QByteArray(32, 'N'));
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->info.nameText(), QByteArray(32, 'N'));
}

TEST(PdbContainer, MalformedFilesAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        const char* reason;
    };
    // Each case breaks one field of the 148-byte sample. The block offsets are at 52 and 56, the
    // next-list field at 72, the count at 76 and the entries from 78 in steps of 8. So 78 + 8 is
    // the second record's offset; setting it to 115, below the first one's 116, makes the list
    // descend. 0xFFFFFFF0 would pass an upper-bound check if it were read as a signed number.
    const Case cases[] = {
        {"empty file", [](QByteArray& b) { b.clear(); }, "can't read header"},
        {"77 bytes", [](QByteArray& b) { b.truncate(77); }, "can't read header"},
        {"next record list", [](QByteArray& b) { PutBe32(b, 72, 1); }, "extended format not supported"},
        {"record list cut", [](QByteArray& b) { b.truncate(78 + 3 * 8 - 1); }, "file too short"},
        {"count beyond file", [](QByteArray& b) { PutBe16(b, 76, 0xFFFF); }, "file too short"},
        {"descending", [](QByteArray& b) { PutBe32(b, 78 + 8, kFirstRecordAt - 1); },
         "record offsets not ascending"},
        {"past end", [](QByteArray& b) { PutBe32(b, 78 + 16, quint32(b.size() + 1)); },
         "record offset beyond end of file"},
        {"negative offset", [](QByteArray& b) { PutBe32(b, 78 + 16, 0xFFFFFFF0u); },
         "record offset beyond end of file"},
        {"app info past first record", [](QByteArray& b) { PutBe32(b, 52, kFirstRecordAt + 1); },
         "application information offset out of range"},
        {"app info after sort info", [](QByteArray& b) { PutBe32(b, 52, kSortInfoAt + 1); },
         "application information offset out of range"},
        {"sort info past first record", [](QByteArray& b) { PutBe32(b, 56, kFirstRecordAt + 1); },
         "sort information offset out of range"},
        {"sort info beyond file", [](QByteArray& b) { PutBe32(b, 56, 0xFFFFFFFFu); },
         "sort information offset out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from an undamaged image, so that each reason comes from one change only.
        QByteArray image = SampleImage();
        c.damage(image);
        QString diagnostic;
        EXPECT_FALSE(OpenPdbFromBytes(image, QStringLiteral("bad.pdb"), &diagnostic));
        EXPECT_EQ(diagnostic, QStringLiteral("bad.pdb: ") + QLatin1String(c.reason));
    }
}

TEST(PdbContainer, BoundaryOffsetsAreAccepted)
{
    // Offsets may be equal to their neighbour or to the file size; a size is the distance to the
    // next offset. Here the first record is 116 - 116 = 0 bytes, the second takes 116 to 148 and
    // the third starts at the end, 148.
    QByteArray image = SampleImage();
    PutBe32(image, 52, kSortInfoAt);                // empty application information
    PutBe32(image, 78 + 8, kFirstRecordAt);         // first record empty: equal offsets
    PutBe32(image, 78 + 16, quint32(image.size())); // empty last record
    auto opened = OpenPdbFromBytes(image, QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->appInfo.isEmpty());
    EXPECT_EQ(opened->entries[0].size, 0);
    EXPECT_EQ(opened->entries[2].size, 0);
    RecordView view;
    EXPECT_EQ(ReadPdbRecord(*opened, 2, view), 0);
    EXPECT_EQ(view.size, 0);
}

TEST(PdbContainer, OpenPdbWritesTheDiagnosticLineToStandardError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.pdb"));
    ASSERT_TRUE(test::writeFile(path, "too short for a header"));
    // Each capture must be ended by its matching get call before the next one starts. The expected
    // text includes the path and a line feed, and a successful open must print nothing.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenPdb(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path.toStdString() + ": can't read header\n");

    ASSERT_TRUE(test::writeFile(path, SampleImage()));
    testing::internal::CaptureStderr();
    auto opened = OpenPdb(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->image, SampleImage());

    const QString missing = dir.filePath(QStringLiteral("missing.pdb"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenPdb(missing));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), missing.toStdString() + ": can't open file\n");
}

TEST(PdbContainer, ResourceDatabaseOpensButItsRecordsAreRefused)
{
    const std::vector<TestRecord> resources = {{"code0"}, {"data"}};
    PdbFile pdb = MakePdb(resources);
    pdb.resource = true;
    // Resource entries take 10 bytes rather than 8, so the first record moves to 80 + 2 * 10 =
    // 100. The resource mark, entry size and attribute bit must agree.
    pdb.entrySize = 10;
    pdb.info.attributes = 0x0001;
    pdb.entries[0].resourceType = 0x636F6465; // code
    pdb.entries[0].resourceId = 0;
    pdb.entries[1].resourceType = 0x64617461; // data
    pdb.entries[1].resourceId = 0x1234;
    const QByteArray image = WriteImage(pdb, resources);
    EXPECT_EQ(pdb.entries[0].offset, 80 + 2 * 10);

    auto opened = OpenPdbFromBytes(image, QStringLiteral("r.prc"));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->resource);
    EXPECT_EQ(opened->entrySize, 10);
    ASSERT_EQ(opened->entries.size(), 2u);
    EXPECT_EQ(opened->entries[1].resourceType, 0x64617461u);
    EXPECT_EQ(opened->entries[1].resourceId, 0x1234);
    // The last entry has no successor, so its size comes from the end of the file: the four bytes
    // of "data".
    EXPECT_EQ(opened->entries[1].size, 4);
    RecordView view;
    EXPECT_EQ(ReadPdbRecord(*opened, 0, view), -1);
    EXPECT_EQ(view.data, nullptr);
}

TEST(PdbContainer, RecordReadsOutOfRangeOrWhileWritingFail)
{
    auto opened = OpenPdbFromBytes(SampleImage(), QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    RecordView view;
    ASSERT_EQ(ReadPdbRecord(*opened, 0, view), 0);

    opened->entryCount = 4; // a note created since the open has no entry yet
    // Index 3 is inside the raised entryCount but has no entry, so checking against the count
    // alone would read past the entry list.
    for (int index : {-1, 3, 4}) {
        // Puts a wrong value in the view, so the zero below can only come from the failed read
        // clearing it. The first pass also has to clear the id, flags and category left by the
        // good read of record 0.
        view.size = 99;
        EXPECT_EQ(ReadPdbRecord(*opened, index, view), -1) << index;
        EXPECT_EQ(view.index, 0);
        EXPECT_EQ(view.size, 0);
        EXPECT_EQ(view.uniqueId, 0u);
        EXPECT_EQ(view.flags, 0);
        EXPECT_EQ(view.category, 0);
        EXPECT_EQ(view.data, nullptr);
    }
    opened->writing = true;
    EXPECT_EQ(ReadPdbRecord(*opened, 0, view), -1);
    EXPECT_EQ(view.data, nullptr);
}

TEST(PdbContainer, ReadBufferStartsAt64KiBGrowsAndNeverShrinks)
{
    const std::vector<TestRecord> records = {{"small"}, {QByteArray(70000, 'L')}, {"tiny"}};
    PdbFile pdb = MakePdb(records);
    auto opened = OpenPdbFromBytes(WriteImage(pdb, records), QStringLiteral("x.pdb"));
    ASSERT_TRUE(opened);
    RecordView view;
    ASSERT_EQ(ReadPdbRecord(*opened, 0, view), 0);
    // A 5-byte record still gets the 64 KiB minimum, so later small reads need no new allocation.
    EXPECT_EQ(opened->readBuffer.size(), 65536);
    ASSERT_EQ(ReadPdbRecord(*opened, 1, view), 0);
    // Growth goes to the exact size needed, not to a multiple of 64 KiB, and the tiny record read
    // next must not shrink it.
    EXPECT_EQ(opened->readBuffer.size(), 70000);
    EXPECT_EQ(QByteArray(view.data, view.size), records[1].data);
    ASSERT_EQ(ReadPdbRecord(*opened, 2, view), 0);
    EXPECT_EQ(opened->readBuffer.size(), 70000);
    EXPECT_EQ(QByteArray(view.data, view.size), "tiny");

    // A first read of a large record allocates just that.
    auto again = OpenPdbFromBytes(opened->image, QStringLiteral("x.pdb"));
    ASSERT_EQ(ReadPdbRecord(*again, 1, view), 0);
    EXPECT_EQ(again->readBuffer.size(), 70000);
}

TEST(PdbContainer, TooManyEntriesFailTheWriteWithALineOnStandardOutput)
{
    // One more than the header's 16-bit count field can hold. Written unchecked, 65536 would be
    // stored as 0.
    std::vector<TestRecord> records(65536);
    PdbFile pdb = MakePdb(records);
    pdb.path = QStringLiteral("big.pdb");
    // The limit is far above what a header needs, so the device cannot cause the failure. It
    // serves to show that the count is checked before the first byte goes out.
    test::FailingDevice out(1 << 30);
    testing::internal::CaptureStdout();
    EXPECT_EQ(WritePdbHeader(pdb, out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "big.pdb: too many records to write: 65536 (at most 65535)\n");
    EXPECT_TRUE(pdb.errorFlag);
    EXPECT_TRUE(out.written.isEmpty());

    PdbFile mismatched = MakePdb(kRecords);
    mismatched.path = QStringLiteral("odd.pdb");
    // Makes the count disagree with the three entries. That has to stop the write too, as the
    // header would announce a record with no entry.
    mismatched.entryCount = 4;
    testing::internal::CaptureStdout();
    EXPECT_EQ(WritePdbHeader(mismatched, out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "odd.pdb: record count 4 does not match the 3 record entries\n");
    EXPECT_TRUE(out.written.isEmpty());

    // 65535 is the largest count that fits, stored as ffff.
    records.pop_back();
    PdbFile fits = MakePdb(records);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WritePdbHeader(fits, buffer), 0);
    EXPECT_EQ(buffer.data().mid(76, 2).toHex(), "ffff");
}

TEST(PdbContainer, ShortWritesSetTheStickyErrorFlag)
{
    const int headerPart = kFirstRecordAt;
    // The device accepts this many bytes and then fails. The values stop the write at the very
    // start, inside the header, right before the entry list, inside the list and one byte short of
    // the end, so a short write is noticed in each part.
    for (qint64 failAfter : {0, 10, 78, 100, headerPart - 1}) {
        SCOPED_TRACE(failAfter);
        PdbFile pdb = MakePdb(kRecords, kAppInfo, kSortInfo);
        test::FailingDevice failing(failAfter);
        EXPECT_EQ(WritePdbHeader(pdb, failing), -1);
        EXPECT_TRUE(pdb.errorFlag);
        QBuffer good;
        good.open(QIODevice::WriteOnly);
        // Even a working device gets -1 now. A save made of several writes can therefore check
        // once at the end and still learn of an early failure.
        EXPECT_EQ(WritePdbHeader(pdb, good), -1); // stays set
    }
    PdbFile pdb = MakePdb(kRecords, kAppInfo, kSortInfo);
    // Exactly 116 bytes are enough, which shows that the header call writes no record data.
    test::FailingDevice exact(headerPart);
    EXPECT_EQ(WritePdbHeader(pdb, exact), 0);
    EXPECT_EQ(exact.written.size(), headerPart);
}

TEST(PdbContainer, WritesNothingUnlessMarkedForWriting)
{
    PdbFile pdb = MakePdb(kRecords);
    pdb.writing = false;
    test::FailingDevice out(1000);
    // This counts as success, so a result of 0 alone does not prove that anything was written.
    EXPECT_EQ(WritePdbHeader(pdb, out), 0);
    EXPECT_TRUE(out.written.isEmpty());
}

TEST(PdbContainer, CodeToTextGivesTheFourCharacters)
{
    // The highest byte gives the first character: 0x43 is C. Zero bytes at the end are left out,
    // as the second case shows.
    EXPECT_EQ(CodeToText(0x43564432), "CVD2");
    EXPECT_EQ(CodeToText(0x41420000), "AB");
}

TEST(PdbContainer, CurrentDatabaseKeepsThePreviousOneWhenAnOpenFails)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.pdb"));
    ASSERT_TRUE(test::writeFile(good, SampleImage()));
    CurrentDatabase current;
    // Here 1 means success and 0 failure, the reverse of the header and record calls, which return
    // 0 on success.
    EXPECT_EQ(current.OpenCurrentDatabase(QString()), 0);
    EXPECT_FALSE(current);
    ASSERT_EQ(current.OpenCurrentDatabase(good), 1);
    EXPECT_EQ(current.currentInfo().nameText(), "TestDB");
    PdbFile* first = current.get();

    // The capture keeps the expected diagnostic line out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(current.OpenCurrentDatabase(dir.filePath(QStringLiteral("missing.pdb"))), 0);
    testing::internal::GetCapturedStderr();
    // The same pointer shows that the old database was neither closed nor reopened, so pointers
    // held by callers survive a failed open.
    EXPECT_EQ(current.get(), first);
    EXPECT_EQ(current.currentInfo().nameText(), "TestDB");
}

} // namespace
} // namespace brenmoor
