// Reading users.dat: record layout, the 0x01 0x80 separator scan, the 1000-byte
// window, and which folder names may be used.

#include "hotsync/users_file.h"

#include "hotsync_fixture.h"

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

using test::UsersFileBuilder;

const UsersFileBuilder::Record kSmith{1234, "John Smith", "SmithJ"};
const UsersFileBuilder::Record kJones{7, "Ann Jones", "JonesA"};
// 65535 is the largest 16-bit number; a reader that took the id as signed would give -1.
const UsersFileBuilder::Record kBrown{65535, "Bob Brown", "BrownB"};

// Comparing the names alone still checks both how many records were read and their order.
std::vector<QByteArray> Names(const std::vector<PalmUser>& users)
{
    std::vector<QByteArray> names;
    for (const PalmUser& user : users)
        names.push_back(user.name);
    return names;
}

TEST(UsersFile, RecordsInFileOrderWithTheirFields)
{
    const std::vector<PalmUser> users = ReadUsersFile(UsersFileBuilder::build({kSmith, kJones, kBrown}));
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].name, "John Smith");
    EXPECT_EQ(users[0].directory, "SmithJ");
    EXPECT_EQ(users[0].userId, 1234);
    EXPECT_EQ(users[1].directory, "JonesA");
    EXPECT_EQ(users[2].userId, 65535);
}

TEST(UsersFile, ListEndsWhereTheBytesOrTheCountEnd)
{
    const QByteArray three = UsersFileBuilder::build({kSmith, kJones, kBrown});
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<QByteArray> names;
    };
    // The scan takes the first 0x01 together with the second one, which leaves the 0x80 on its
    // own. No separator is found, so the record of Ann Jones is not reached although the count
    // says 2.
    const QByteArray noPair = UsersFileBuilder::build({kSmith, kJones}, 2, QByteArray("\x01\x01\x80", 3));
    // The stored count is only an upper limit: 9 with two records gives two, and 2 with three
    // records gives two as well. A record that is not complete is dropped whole, without losing
    // those before it.
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), {}},
        {"count zero", UsersFileBuilder::build({kSmith}, 0), {}},
        {"count larger than the records",
         UsersFileBuilder::build({kSmith, kJones}, 9),
         {"John Smith", "Ann Jones"}},
        {"count smaller than the records",
         UsersFileBuilder::build({kSmith, kJones, kBrown}, 2),
         {"John Smith", "Ann Jones"}},
        {"last record cut by one byte", three.chopped(1), {"John Smith", "Ann Jones"}},
        {"cut inside the name", three.left(three.size() - 10), {"John Smith", "Ann Jones"}},
        {"only the header", three.left(13), {}},
        {"0x01 is taken with the byte after it", noPair, {"John Smith"}},
        {"separator without the 0x80",
         UsersFileBuilder::build({kSmith, kJones}, 2, "\x02\x01\x02"),
         {"John Smith"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ReadUsersFile(c.bytes)), c.names) << c.what;
}

TEST(UsersFile, OnlyTheFirstThousandBytesCount)
{
    // Two users, then a long filler so that the third record ends past byte 1000.
    QByteArray bytes = UsersFileBuilder::build({kSmith, kJones}, 3);
    // The filler brings the data to 994 bytes and the separator to 996, so the third record starts
    // inside the window with 4 bytes and runs out of it.
    bytes += QByteArray(1000 - bytes.size() - 6, '\x00') + QByteArray("\x01\x80", 2);
    const QByteArray third = UsersFileBuilder::record(kBrown);
    EXPECT_EQ(Names(ReadUsersFile(bytes + third)), (std::vector<QByteArray>{"John Smith", "Ann Jones"}));

    // The same record lying wholly within the window is read.
    QByteArray shorter = UsersFileBuilder::build({kSmith, kJones}, 3);
    shorter += QByteArray("\x01\x80", 2) + third;
    ASSERT_LE(shorter.size(), kUsersFileReadLimit);
    // The 2000 bytes behind the record take the file well past the limit, which must not cost the
    // records that lie before it.
    EXPECT_EQ(ReadUsersFile(shorter + QByteArray(2000, 'x')).size(), 3u);
}

TEST(UsersFile, FolderNamesThatLeaveThePalmDesktopFolderAreRefused)
{
    // Two dots are harmless as part of a longer name; only a name that is "." or ".." as a whole
    // is refused for its dots.
    for (const char* good : {"SmithJ", "Smith J", "J..Smith", "..Smith", "Smith."})
        EXPECT_TRUE(IsSafeUserDirectory(good)) << good;
    // Both kinds of slash and the drive colon are refused. "C:x" has no slash at all, yet on
    // Windows it names a path on another drive.
    for (const char* bad : {".", "..", "/etc", "\\Windows", "a/b", "a\\b", "..\\..\\Windows", "C:\\x", "C:x"})
        EXPECT_FALSE(IsSafeUserDirectory(bad)) << bad;
    // The explicit length keeps the zero byte and what follows; a plain string would end there and
    // test the harmless name "a".
    EXPECT_FALSE(IsSafeUserDirectory(QByteArray("a\0b", 3)));
}

} // namespace
} // namespace brenmoor
