// The texts of the Database Information dialog.

#include "app/database_info.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace brenmoor {
namespace {

// A time zone for the length of one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The text getenv returns may change with the next qputenv, so it is copied into saved_
        // before TZ is replaced.
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        hadZone_ = std::getenv("TZ") != nullptr;
        qputenv("TZ", zone);
        // Local time conversions use the zone read by tzset, so it has to follow each change of
        // TZ, here and in the destructor.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadZone_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    // Tells an unset TZ from an empty one: saved_ is empty for both, but only the empty one is put
    // back with qputenv.
    bool hadZone_ = false;
};

CurrentDatabase OpenBytes(const QByteArray& bytes)
{
    CurrentDatabase database;
    std::unique_ptr<PdbFile> pdb = OpenPdbFromBytes(bytes, QStringLiteral("/notes/CorvellDB.pdb"));
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. After
    // a failure the helper still returns, with an empty database.
    EXPECT_TRUE(pdb);
    database.reset(std::move(pdb));
    return database;
}

// The template with its application information replaced by appInfo (and the header
// offsets left pointing at it, so the block runs to the end of the file).
QByteArray TemplateWithAppInfo(const QByteArray& appInfo)
{
    QByteArray bytes = EmptyDatabaseTemplate().left(80) + appInfo;
    // Bytes 52 to 55 of a PDB header hold the offset of the application information; zero there
    // means the file has none.
    if (appInfo.isEmpty())
        bytes.replace(52, 4, QByteArray(4, '\0'));
    return bytes;
}

TEST(DatabaseInfo, TemplateDatabaseShowsItsHeaderAndCategories)
{
    // Must be a named object: a temporary would put the old zone back before the next line ran.
    const ScopedTimeZone utc("UTC");
    const CurrentDatabase database = OpenBytes(EmptyDatabaseTemplate());
    const DatabaseInfoTexts texts = DescribeDatabase(QStringLiteral("/notes/CorvellDB.pdb"), database);
    EXPECT_EQ(texts.fileName, "/notes/CorvellDB.pdb");
    EXPECT_EQ(texts.name, "CorvellDB");
    EXPECT_EQ(texts.totalRecords, "0");
    EXPECT_EQ(texts.creationTime, "23:14:04    10-02-1998");
    EXPECT_EQ(texts.modifiedTime, "23:14:28    10-02-1998");
    EXPECT_EQ(texts.backupTime, "00:00:00    01-01-1970");
    EXPECT_EQ(texts.modificationNumber, "4");
    EXPECT_EQ(texts.type, "CVD2");
    EXPECT_EQ(texts.creator, "CVA1");
    EXPECT_EQ(texts.appInfoSize, "324");
    EXPECT_EQ(texts.categoryMask, "0x0006");
    EXPECT_EQ(texts.categoryLines, QStringList({"[0x00] Unfiled", "[0x01] Business", "[0x02] Personal"}));
}

TEST(DatabaseInfo, TimesAreLocal)
{
    const ScopedTimeZone newYork("EST5EDT");
    // The value is 23:14:04 UTC, the template's creation time in the test above; five hours
    // earlier is 18:14:04 on the same day.
    EXPECT_EQ(DatabaseTimeText(0x34E0DF3C), "18:14:04    10-02-1998");
    // Zero falls before 1970 in local time here; it is still shown as that moment.
    EXPECT_EQ(DatabaseTimeText(0), "19:00:00    31-12-1969");
    // The largest 32-bit value is 06:28:15 UTC on that day. Taken as signed it would be -1 and
    // show a moment in 1969.
    EXPECT_EQ(DatabaseTimeText(0xFFFFFFFFu), "01:28:15    07-02-2106");
}

TEST(DatabaseInfo, CategoryLinesKeepSlotOrderAndTheLongestName)
{
    QByteArray appInfo = EmptyDatabaseTemplate().mid(80);
    const QByteArray longName = "Fifteen chars!!"; // the longest a slot holds
    ASSERT_EQ(longName.size(), 15);
    // The block starts with a two-byte mask, then 16 names of 16 bytes, then one ID byte per slot
    // from 258. Slot 5 therefore has its name at 82 and its ID at 263.
    appInfo.replace(2 + 5 * 16, 15, longName);
    appInfo[258 + 5] = char(0x1F);
    // A name filling all 16 bytes stops at its slot.
    appInfo.replace(2 + 9 * 16, 16, QByteArray("SixteenCharsLong"));
    // Only the mask's high byte changes; with the template's low byte 06 it reads 0xa506.
    appInfo[0] = char(0xA5);
    const CurrentDatabase database = OpenBytes(TemplateWithAppInfo(appInfo));
    const DatabaseInfoTexts texts = DescribeDatabase(QString(), database);
    EXPECT_EQ(texts.categoryMask, "0xa506");
    // Slot 5 comes before slot 9 although its ID 0x1f is the larger, so lines are not sorted by
    // ID. Slot 9's name loses its sixteenth character.
    EXPECT_EQ(texts.categoryLines, QStringList({"[0x00] Unfiled", "[0x01] Business", "[0x02] Personal",
                                                "[0x1f] Fifteen chars!!", "[0x09] SixteenCharsLon"}));
    EXPECT_EQ(texts.categoryLines[3].size(), kCategoryLineLength);
}

TEST(DatabaseInfo, MissingOrShortApplicationInformation)
{
    struct Case {
        const char* what;
        QByteArray appInfo;
        const char* size;
        const char* mask;
        QStringList lines;
    };
    const QByteArray full = EmptyDatabaseTemplate().mid(80);
    const Case cases[] = {
        {"none", QByteArray(), "0", "", {}},
        {"one byte", QByteArray(1, '\x01'), "1", "", {}},
        {"mask only", QByteArray("\x00\x06", 2), "2", "0x0006", {}},
        // Names present but the IDs cut off after slot 1.
        {"table cut short", full.left(258 + 2), "260", "0x0006", {"[0x00] Unfiled", "[0x01] Business"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CurrentDatabase database = OpenBytes(TemplateWithAppInfo(c.appInfo));
        const DatabaseInfoTexts texts = DescribeDatabase(QString(), database);
        EXPECT_EQ(texts.appInfoSize, c.size);
        EXPECT_EQ(texts.categoryMask, c.mask);
        EXPECT_EQ(texts.categoryLines, c.lines);
    }
}

TEST(DatabaseInfo, FollowsTheRecordCountKeptWhileEditing)
{
    CurrentDatabase database = OpenBytes(EmptyDatabaseTemplate());
    // The template holds no records, so 12 can only come from this field and not from counting
    // them.
    database->entryCount = 12;
    EXPECT_EQ(DescribeDatabase(QString(), database).totalRecords, "12");
}

TEST(DatabaseInfo, WithoutDatabaseOnlyThePathIsShown)
{
    const CurrentDatabase none;
    const DatabaseInfoTexts texts = DescribeDatabase(QStringLiteral("x.pdb"), none);
    EXPECT_EQ(texts.fileName, "x.pdb");
    EXPECT_TRUE(texts.name.isEmpty());
    EXPECT_TRUE(texts.categoryLines.isEmpty());
}

} // namespace
} // namespace brenmoor
