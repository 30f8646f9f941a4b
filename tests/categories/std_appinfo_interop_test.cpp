// The category block we write, read back by an independent reader: the standard
// category reader of libpalm-perl (Palm::StdAppInfo).

#include "category_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace brenmoor::test {
namespace {

namespace cb = category_block;

// Runs the dump script on the file at path and parses the JSON it prints. On failure it returns
// false with the script's error output in *error and leaves *result untouched.
bool ReadWithPerl(const QString& path, QJsonObject* result, QString* error)
{
    QProcess perl;
    perl.start(QStringLiteral("perl"),
               {QStringLiteral(BRENMOOR_SOURCE_DIR "/tests/categories/std_appinfo_dump.pl"), path});
    // The order matters: the exit code means something only once the process has finished, and
    // finished normally. The wait also returns false when perl cannot be started or takes more
    // than 30 seconds.
    if (!perl.waitForFinished(30000) || perl.exitStatus() != QProcess::NormalExit || perl.exitCode() != 0) {
        *error = QString::fromUtf8(perl.readAllStandardError());
        return false;
    }
    *result = QJsonDocument::fromJson(perl.readAllStandardOutput()).object();
    return true;
}

bool StdAppInfoAvailable()
{
    QProcess perl;
    // Loads the modules and runs an empty program, so exit code 0 means that each of them is
    // installed.
    perl.start(QStringLiteral("perl"),
               {"-MPalm::PDB", "-MPalm::Raw", "-MPalm::StdAppInfo", "-MJSON::PP", "-e", "1"});
    return perl.waitForFinished(30000) && perl.exitStatus() == QProcess::NormalExit && perl.exitCode() == 0;
}

class StdAppInfoInterop : public CategoryFixture {
protected:
    // A skip in SetUp() keeps the test body from running, so a machine without the perl modules
    // reports a skip and not a failure.
    void SetUp() override
    {
        if (!StdAppInfoAvailable())
            GTEST_SKIP() << "perl with Palm::StdAppInfo (libpalm-perl) is not installed";
    }
    QTemporaryDir dir;
};

TEST_F(StdAppInfoInterop, TheStandardReaderAgreesAfterAFewEdits)
{
    QByteArray appInfo = TemplateAppInfo();
    // With 0xFD as the last ID given out, the third category added has to wrap past 0xFF.
    appInfo[cb::kLastIdOffset] = char(0xFD);
    load({NoteSpec(0, kFlagVisible, 1, "Business note"), NoteSpec(0, kFlagVisible, 2, "Personal note")},
         appInfo);
    // The three new names take slots 3, 4 and 5. The delete then frees slot 4 and the merge frees
    // slot 2, so the last two names go to slots 2 and 4, lowest first.
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Caf\u00e9 \u20ac")));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Exactly fifteen")));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Wraps past 255")));
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Business"), QStringLiteral("Work")));
    ASSERT_TRUE(editor().DeleteCategory(QStringLiteral("Exactly fifteen")));
    ASSERT_TRUE(editor().RenameCategory(QStringLiteral("Personal"), QStringLiteral("Work"))); // a merge
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Reuses slot 2")));
    ASSERT_TRUE(editor().AddCategory(QStringLiteral("Reuses slot 4 and is cut")));

    const QString path = dir.filePath(QStringLiteral("edited.pdb"));
    ASSERT_TRUE(ws.SaveDatabase(path));
    QJsonObject read;
    QString error;
    ASSERT_TRUE(ReadWithPerl(path, &read, &error)) << error.toStdString();

    const QByteArray& written = block();
    EXPECT_EQ(read.value("size").toInt(), cb::kBlockBytes);
    EXPECT_EQ(read.value("lastId").toInt(), cb::LastId(written));
    // The bytes behind the category block belong to the application and must be written back
    // unchanged by category edits.
    EXPECT_EQ(read.value("other").toString().toLatin1(), written.mid(cb::kBlockBytes).toHex());
    const QJsonArray slots = read.value("slots").toArray();
    ASSERT_EQ(slots.size(), 16);
    for (int slot = 0; slot < 16; ++slot) {
        const QJsonObject entry = slots[slot].toObject();
        // toLatin1() gives one byte for each character, so the names are compared as stored, with
        // the euro sign as the single byte 0x80.
        EXPECT_EQ(entry.value("name").toString().toLatin1(), cb::Name(written, slot)) << slot;
        EXPECT_EQ(entry.value("id").toInt(), cb::Id(written, slot)) << slot;
        EXPECT_EQ(entry.value("renamed").toBool(), cb::IsRenamed(written, slot)) << slot;
    }

    // And what we wrote is what the edits meant.
    const QByteArrayList names = {"Unfiled",         "Work",          "Reuses slot 2", "Caf\xe9 \x80",
                                  "Reuses slot 4 a", "Wraps past 255"};
    const int expectedSlots[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(cb::Name(written, expectedSlots[i]), names[i]) << i;
    for (int slot = 6; slot < 16; ++slot)
        EXPECT_TRUE(cb::IsFree(written, slot)) << slot;
    // IDs 0xFE and 0xFF, then past the wrap 3 (0 to 2 are held), 4 and 5.
    EXPECT_EQ(cb::Id(written, 3), 0xFE);
    EXPECT_EQ(cb::Id(written, 5), 3);
    EXPECT_EQ(cb::Id(written, 2), 4);
    EXPECT_EQ(cb::Id(written, 4), 5);
    EXPECT_EQ(cb::LastId(written), 5);
    // 0x003E has bits 1 to 5 set, one for each named slot except slot 0.
    EXPECT_EQ(cb::RenamedBits(written), 0x003E);
    EXPECT_EQ(categoryOf("Business note"), 1);
    // This note followed Personal into Work, slot 1. Had the merge missed it, it would now belong
    // to the new category that reuses slot 2.
    EXPECT_EQ(categoryOf("Personal note"), 1);
}

} // namespace
} // namespace brenmoor::test
