// Interoperation with an independent reader and writer of Palm databases: Debian's
// libpalm-perl (Palm::PDB with the Palm::Raw handler).

#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include "pdb_test_util.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

// Seconds from the start of 1904 to the start of 1970. The dump gives dates as stored, so tests
// add this to the Unix dates they set. It is 64-bit because the sums, such as 3082844800, do not
// fit in a signed 32-bit int.
constexpr qint64 kEpoch1904 = 2082844800;

// The source folder is a string literal joined at compile time, so the scripts are found whatever
// folder the tests run from.
QString ScriptPath(const char* name)
{
    return QStringLiteral(BRENMOOR_SOURCE_DIR "/tests/storage/") + QLatin1String(name);
}

// Succeeds only if perl ends by itself within 30 seconds with exit code 0; a perl that cannot be
// started fails the wait as well. A failure is recorded with perl's own error text and returned as
// false, so the caller decides whether to go on. The output is set only on success.
bool RunPerl(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), arguments);
    if (!perl.waitForFinished(30000) || perl.exitStatus() != QProcess::NormalExit || perl.exitCode() != 0) {
        ADD_FAILURE() << "perl " << arguments.join(' ').toStdString() << ": "
                      << perl.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = perl.readAllStandardOutput();
    return true;
}

// Loads the modules and runs an empty program; perl exits with an error if one of them is missing.
// It records no test failure, unlike RunPerl, because a missing package should lead to a skip.
bool PalmPerlAvailable()
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), {"-MPalm::PDB", "-MPalm::Raw", "-MJSON::PP", "-e", "1"});
    return perl.waitForFinished(30000) && perl.exitStatus() == QProcess::NormalExit && perl.exitCode() == 0;
}

class PalmPerlInterop : public testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running at all, so the tests need no check of
    // their own.
    void SetUp() override
    {
        if (!PalmPerlAvailable())
            GTEST_SKIP() << "perl with Palm::PDB (libpalm-perl) is not installed";
    }

    // What Palm::PDB reads from the file.
    QJsonObject Dump(const QString& path)
    {
        QByteArray json;
        if (!RunPerl({ScriptPath("pdb_dump.pl"), path}, &json))
            return {};
        // Output that is not valid JSON gives an empty object. Its missing keys read as 0, false
        // or an empty string, so expectations of such values pass on it and the others have to
        // reveal the failure.
        return QJsonDocument::fromJson(json).object();
    }

    // Each test gets its own folder, which is deleted with the fixture, so the file names cannot
    // clash.
    QTemporaryDir dir;
};

TEST_F(PalmPerlInterop, ReadsTheNewDatabaseTemplate)
{
    const QString path = dir.filePath(QStringLiteral("new.pdb"));
    ASSERT_EQ(CreateEmptyDatabase(path), 0);
    const QJsonObject dump = Dump(path);
    EXPECT_EQ(dump["name"].toString(), "CorvellDB");
    EXPECT_EQ(dump["type"].toString(), "CVD2");
    EXPECT_EQ(dump["creator"].toString(), "CVA1");
    EXPECT_EQ(dump["version"].toInt(), 0);
    EXPECT_TRUE(dump["backup"].toBool());
    // The dates are the raw template values, with no epoch added, because the template is written
    // byte for byte and not through the header writer.
    EXPECT_EQ(dump["ctime"].toInteger(), 0x34E0DF3C);
    EXPECT_EQ(dump["mtime"].toInteger(), 0x34E0DF54);
    EXPECT_EQ(dump["baktime"].toInteger(), 0);
    EXPECT_EQ(dump["modnum"].toInt(), 4);
    // The application information starts at offset 80 and fills the rest of the template. Hex
    // keeps zero and high bytes intact on their way through JSON.
    EXPECT_EQ(dump["appinfo"].toString().toLatin1(), EmptyDatabaseTemplate().mid(80).toHex());
    EXPECT_EQ(dump["sort"].toString(), "");
    EXPECT_TRUE(dump["records"].toArray().isEmpty());
}

TEST_F(PalmPerlInterop, ReadsAContainerWeWrite)
{
    // The records cover the limits: ids 0 and 0xFFFFFF, the ends of the 24-bit range, embedded
    // zeros, and a long run of one high byte. Attribute 0x5F sets category 15, private (0x10) and
    // dirty (0x40) together.
    const std::vector<test::TestRecord> records = {
        {QByteArray("\x40\x00Top\nbody\0", 11), 0x13, 0x000001},
        {QByteArray("\x00\x01sub\0", 6), 0x02, 0xABCDEF},
        {QByteArray(3000, '\xA5'), 0x5F, 0x000000},
        {QByteArray("\x00\x00z\0", 4), 0x00, 0xFFFFFF},
    };
    PdbFile pdb = test::MakePdb(records, EmptyDatabaseTemplate().mid(80), "sortinfo");
    // strncpy fills the rest of the 32 bytes with zeros, so nothing of the helper's longer or
    // shorter default name can remain behind the new one.
    std::strncpy(pdb.info.name, "OurFile", 32);
    pdb.info.type = 0x43564432;    // CVD2
    pdb.info.creator = 0x43564131; // CVA1
    pdb.info.attributes = 0x0008;
    pdb.info.version = 5;
    pdb.info.creationDate = 1000000000;
    pdb.info.modificationDate = 1200000000;
    pdb.info.modificationNumber = 99;
    pdb.uniqueIdSeed = 0x00456000;
    const QString path = dir.filePath(QStringLiteral("ours.pdb"));
    ASSERT_TRUE(test::writeFile(path, test::WriteImage(pdb, records)));

    const QJsonObject dump = Dump(path);
    EXPECT_EQ(dump["name"].toString(), "OurFile");
    EXPECT_EQ(dump["type"].toString(), "CVD2");
    EXPECT_EQ(dump["creator"].toString(), "CVA1");
    EXPECT_EQ(dump["version"].toInt(), 5);
    EXPECT_TRUE(dump["backup"].toBool());
    EXPECT_EQ(dump["ctime"].toInteger(), 1000000000 + kEpoch1904);
    EXPECT_EQ(dump["mtime"].toInteger(), 1200000000 + kEpoch1904);
    // The backup date was not set, and 0 in memory is written as the 1904-based value of the start
    // of 1970. The template differs: its stored 0 is raw.
    EXPECT_EQ(dump["baktime"].toInteger(), kEpoch1904);
    EXPECT_EQ(dump["modnum"].toInt(), 99);
    EXPECT_EQ(dump["uniqueIDseed"].toInteger(), 0x00456000);
    EXPECT_EQ(dump["appinfo"].toString().toLatin1(), EmptyDatabaseTemplate().mid(80).toHex());
    EXPECT_EQ(dump["sort"].toString().toLatin1(), QByteArray("sortinfo").toHex());
    const QJsonArray read = dump["records"].toArray();
    // Stops the test on a wrong count, so the loop does not compare records that are not there.
    ASSERT_EQ(read.size(), qsizetype(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject record = read[qsizetype(i)].toObject();
        EXPECT_EQ(record["data"].toString().toLatin1(), records[i].data.toHex());
        EXPECT_EQ(record["id"].toInteger(), records[i].uniqueId);
        EXPECT_EQ(record["category"].toInt(), int(records[i].attributes & 0x0F));
        EXPECT_EQ(record["private"].toBool(), (records[i].attributes & 0x10) != 0);
        EXPECT_EQ(record["dirty"].toBool(), (records[i].attributes & 0x40) != 0);
    }
}

TEST_F(PalmPerlInterop, WeReadADatabaseItWrites)
{
    const QString path = dir.filePath(QStringLiteral("perl.pdb"));
    // The script creates the file, so without its success there is nothing to read and the test
    // stops here.
    ASSERT_TRUE(RunPerl({ScriptPath("pdb_make.pl"), path}));

    QString diagnostic;
    auto pdb = OpenPdbFromBytes(test::readFile(path), path, &diagnostic);
    ASSERT_TRUE(pdb) << diagnostic.toStdString();
    EXPECT_EQ(pdb->info.nameText(), "PerlMade");
    EXPECT_EQ(CodeToText(pdb->info.type), kNotesType);
    EXPECT_EQ(CodeToText(pdb->info.creator), kNotesCreator);
    EXPECT_EQ(pdb->info.attributes, 0x0008);
    EXPECT_EQ(pdb->info.version, 2);
    EXPECT_EQ(pdb->info.creationDate, 1000000000u);
    // 1100000000 lies above the 0x40000000 threshold, so this result can only come from a stored
    // 1904-based date that was converted. The creation date lies below it and would read the same
    // from either form.
    EXPECT_EQ(pdb->info.modificationDate, 1100000000u);
    EXPECT_EQ(pdb->info.backupDate, 0u);
    EXPECT_EQ(pdb->info.modificationNumber, 7u);
    EXPECT_EQ(pdb->uniqueIdSeed, 0x00123000u);

    ASSERT_EQ(pdb->appInfoSize(), 324);
    EXPECT_EQ(pdb->appInfo.left(10), QByteArray("\x00\x06Unfiled\0", 10));
    // Offsets here count from the start of the block, which is 80 in the template: 258 is the
    // template's offset 338, and the 48 bytes from 276 run to the block's end at 324.
    EXPECT_EQ(pdb->appInfo.mid(258, 18).toHex(), "000102030405060708090a0b0c0d0e0f0f00");
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(quint8(pdb->appInfo[276 + i]), quint8(i * 5)) << i;
    EXPECT_EQ(pdb->sortInfo, "SORTDATA");

    struct Expected {
        QByteArray data;
        int flags;
        int category;
        quint32 id;
    };
    // Holds every byte value once, zero, line feed and carriage return among them, to show that
    // the container passes records through unchanged and leaves line ends to the codec.
    QByteArray allBytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        allBytes[i] = char(i);
    // The first literal is split after \x00 because a hex escape takes in all hex digits that
    // follow, and the F of "First" is one. The lengths are given so that embedded zeros are kept.
    const Expected expected[] = {
        {QByteArray("\x40\x00"
                    "First\nbody\0",
                    13),
         0x00, 1, 0x111111},
        {QByteArray("\x60\x01Pic\0\x00\xa0\x00\x7d\x81\x00\xff", 13), 0x10, 3, 0x222222},
        {QByteArray("\x00\x01x\0", 4), 0x50, 15, 0x333333},
        {allBytes, 0x00, 0, 0x444444},
    };
    ASSERT_EQ(pdb->entryCount, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RecordView view;
        ASSERT_EQ(ReadPdbRecord(*pdb, i, view), 0);
        EXPECT_EQ(QByteArray(view.data, view.size).toHex(), expected[i].data.toHex());
        // The flags keep their place in the attribute byte: 0x10 is private, and 0x50 is private
        // and dirty.
        EXPECT_EQ(view.flags, expected[i].flags);
        EXPECT_EQ(view.category, expected[i].category);
        EXPECT_EQ(view.uniqueId, expected[i].id);
    }

    // Runs the container and the record codec together on bytes that this program did not write.
    // The view is reused, so each record is decoded before the next read replaces what the view
    // describes.
    RecordView view;
    ASSERT_EQ(ReadPdbRecord(*pdb, 0, view), 0);
    const DecodedRecord text = DecodeRecord(view.data, view.size);
    EXPECT_EQ(text.title, "First");
    EXPECT_EQ(text.text, "\r\nbody");
    ASSERT_EQ(ReadPdbRecord(*pdb, 1, view), 0);
    const DecodedRecord picture = DecodeRecord(view.data, view.size);
    EXPECT_TRUE(picture.isPicture);
    EXPECT_EQ(picture.title, "Pic");
    EXPECT_EQ(picture.pictureWidth, 160);
    EXPECT_EQ(picture.pictureHeight, 125);
    EXPECT_EQ(picture.pictureData.toHex(), "8100ff");
}

} // namespace
} // namespace brenmoor
