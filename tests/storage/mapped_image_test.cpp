// A large database on a local disk is mapped instead of read, under a read lease, and
// copied into the program's own memory in the background. Whatever happens to the file
// meanwhile or afterwards, the program sees the bytes it opened, and a save writes them.

#include "app/workspace.h"
#include "storage/bounded_read.h"
#include "storage/pdb_file.h"
#include "storage/platform_file.h"
#include "storage/sample_database.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace brenmoor {
namespace {

constexpr qint64 kThreshold = 1024 * 1024;
constexpr qint64 kPage = 4096;

// Bytes that differ from one place to the next, so that a piece out of place shows.
QByteArray Noise(qint64 size, quint32 seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// Whether the program maps large files in the temporary folder: on Linux, without a
// sanitizer, on the local file systems it trusts.
bool MapsHere(const QString& folder)
{
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const long type = long(info.f_type);
    return type == 0xEF53 || type == 0x58465342 || type == long(0x9123683E) || type == 0x01021994;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

class MappedImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!MapsHere(dir.path()))
            GTEST_SKIP() << "large files are read, not mapped, here";
    }
    void TearDown() override
    {
        HoldFileImageCopying(false);
        WaitUntilFileImagesPrivate();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
};

// A database opened from its file through the workspace, as the program opens one.
struct OpenedFile {
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};

    explicit OpenedFile(const QString& path)
    {
        EXPECT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
    }
    explicit OpenedFile(const QByteArray& bytes) { EXPECT_TRUE(test::LoadBytes(ws, bytes)); }

    const QByteArray& image() const { return ws.document().database()->image; }

    // Every note's title, text and picture, in tree order.
    QByteArray notes() const
    {
        QByteArray all;
        ws.document().visibleTree().forEach([&](TreeItem* item) {
            const NoteRecord& record = ws.document().mainStore().at(item->data());
            all += record.title + '\0' + record.text() + '\0' + record.pictureData + '\0';
            return true;
        });
        return all;
    }

    QByteArray save() { return test::savedBytes(ws); }
};

TEST_F(MappedImage, HoldsTheFileByteForByteWhateverItsSize)
{
    // At the threshold on a page, and a page and a byte more (the rest of the last page
    // is read), and several copying pieces with an odd end; below it the file is read.
    const struct {
        qint64 size;
        bool mapped;
    } cases[] = {
        {kThreshold, true},
        {kThreshold + kPage + 1, true},
        {5 * kThreshold + 123, true},
        {kThreshold - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray original = Noise(c.size, quint32(c.size));
        const QString path = write(QStringLiteral("noise.bin"), original);
        const int before = MappedFileImageCount();
        QByteArray image;
        ASSERT_EQ(ReadBoundedFileImage(path, std::numeric_limits<qint32>::max(), &image), BoundedRead::Ok);
        EXPECT_EQ(MappedFileImageCount() - before, c.mapped ? 1 : 0);
        EXPECT_TRUE(image == original);
        EXPECT_EQ(image.constData()[image.size()], '\0');
        WaitUntilFileImagesPrivate();
        EXPECT_TRUE(image == original);
        // A copy changed copies itself out, never writing into the image; the image
        // alone, private now, grows like any other array.
        QByteArray copy = image;
        copy[0] = char(~copy[0]);
        EXPECT_TRUE(image == original);
        copy = QByteArray();
        image.append(QByteArray(3 * kPage, 'e'));
        EXPECT_TRUE(image.first(original.size()) == original);
        EXPECT_EQ(image.sliced(original.size()), QByteArray(3 * kPage, 'e'));
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(MappedImage, GivesTheSameNotesAndSaveAsTheRead)
{
    const QByteArray original = GenerateDatabase(2500, 7);
    ASSERT_GT(original.size(), 2 * kThreshold);
    const QString path = write(QStringLiteral("notes.pdb"), original);
    const int before = MappedFileImageCount();
    OpenedFile mapped(path);
    EXPECT_EQ(MappedFileImageCount() - before, 1);
    OpenedFile read(original);
    ASSERT_TRUE(mapped.image() == original);
    EXPECT_EQ(mapped.notes(), read.notes());
    EXPECT_EQ(mapped.save(), read.save());
}

TEST_F(MappedImage, StaysAsOpenedWhenTheFileIsCutShortAndOverwrittenAfterwards)
{
    const QByteArray original = GenerateDatabase(2500, 11);
    const QString path = write(QStringLiteral("notes.pdb"), original);
    OpenedFile opened(path);
    const QByteArray notes = opened.notes();
    const QByteArray saved = opened.save();
    WaitUntilFileImagesPrivate();

    // In place, as `cp backup.pdb notes.pdb` does: the lease is gone, nothing waits.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    ASSERT_EQ(file.write(QByteArray(5000, 'z')), 5000);
    file.close();

    EXPECT_TRUE(opened.image() == original);
    EXPECT_EQ(opened.notes(), notes);
    EXPECT_EQ(opened.save(), saved);
}

TEST_F(MappedImage, AWriterWaitsUntilTheImageIsTheProgramsOwn)
{
    const QByteArray original = GenerateDatabase(2500, 13);
    const QString path = write(QStringLiteral("notes.pdb"), original);
    HoldFileImageCopying(true);
    const int before = MappedFileImageCount();
    const std::unique_ptr<PdbFile> pdb = OpenPdb(path);
    ASSERT_TRUE(pdb);
    // The same file opened again meanwhile takes a lease of its own.
    const std::unique_ptr<PdbFile> again = OpenPdb(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(MappedFileImageCount() - before, 2);

    auto writer = std::async(std::launch::async, [path] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write("cut short") == 9;
    });
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(test::readFile(path), original);
    EXPECT_TRUE(pdb->image == original);

    // The copying, let go, starts at once for the waiting writer instead of waiting
    // for the program to settle after the open (a second).
    HoldFileImageCopying(false);
    ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(800)), std::future_status::ready);
    EXPECT_TRUE(writer.get());
    WaitUntilFileImagesPrivate();
    EXPECT_EQ(test::readFile(path), "cut short");
    EXPECT_TRUE(pdb->image == original);
    EXPECT_TRUE(again->image == original);
}

TEST_F(MappedImage, IsReadWhereTheFileCannotBeLeased)
{
    // Open for writing elsewhere: no lease, so the file is read as always.
    const QByteArray original = GenerateDatabase(2500, 17);
    const QString path = write(QStringLiteral("notes.pdb"), original);
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    const int before = MappedFileImageCount();
    OpenedFile opened(path);
    EXPECT_EQ(MappedFileImageCount(), before);
    OpenedFile read(original);
    EXPECT_TRUE(opened.image() == original);
    EXPECT_EQ(opened.notes(), read.notes());
    // The writer is not held up by a lease: there is none.
    ASSERT_TRUE(other.resize(0));
    EXPECT_EQ(opened.notes(), read.notes());
}

} // namespace
} // namespace brenmoor
