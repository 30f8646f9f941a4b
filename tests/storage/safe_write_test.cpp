// The safe writer and its users in the core (the save, the template) when the system
// refuses the last bytes: a file size limit stands in for a full disk.

#include "app/workspace.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"
#include "storage/sample_database.h"
#include "support/file_size_limit.h"
#include "support/name_call_faults.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace brenmoor {
namespace {

constexpr auto kTooLarge = "File too large"; // the system's reason for EFBIG

// The files of a folder, so that a test sees a temporary file left behind.
QStringList FilesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Everything of the notes a save must keep: titles, texts, pictures, flags, depths.
QStringList Outline(const Workspace& ws)
{
    QStringList lines;
    ws.document().visibleTree().forEach([&](TreeItem* item) {
        const NoteRecord& note = ws.document().mainStore().at(item->data());
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(NoteTree::depth(item))
                     .arg(QString::fromLatin1(note.title), QString::fromLatin1(note.text()))
                     .arg(note.isPrivate)
                     .arg(note.category)
                     .arg(QString::fromLatin1(note.pictureData.toHex()));
        return true;
    });
    return lines;
}

TEST(SafeWrite, RefusedBytesLeaveTheTargetAndNoTemporary)
{
    // Writes that fit the writer's buffer fail only at the commit; larger ones part way.
    for (const int size : {404, 20000, 70000, 300000}) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(testing::Message() << size << (existing ? " over a file" : " new"));
            QTemporaryDir dir;
            const QString path = dir.filePath("target.bin");
            const QByteArray original(1000, 'o');
            if (existing) {
                ASSERT_TRUE(test::writeFile(path, original));
            }
            const QByteArray bytes(size, 'n');
            QString reason;
            bool written = true;
            {
                test::FileSizeLimit limit(size - 1);
                ASSERT_TRUE(limit.active());
                written = SafeWriteFile(path, bytes, &reason);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(reason.toStdString(), kTooLarge);
            if (existing) {
                EXPECT_EQ(test::readFile(path), original);
            }
            EXPECT_EQ(FilesIn(dir), existing ? QStringList{"target.bin"} : QStringList{});
        }
    }
}

TEST(SafeWrite, WritesWholeFilesThroughTheDevice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("whole.bin");
    ASSERT_TRUE(test::writeFile(path, "old"));
    QByteArray expected;
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    // Small pieces, a piece that fills the buffer exactly, and one larger than it.
    for (const int piece : {1, 7, 65536 - 8, 65536, 200000, 3}) {
        const QByteArray bytes(piece, char('a' + piece % 26));
        ASSERT_EQ(writer.device().write(bytes), piece);
        expected += bytes;
    }
    EXPECT_EQ(test::readFile(path), "old"); // nothing replaced before the commit
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(test::readFile(path), expected);
    EXPECT_EQ(FilesIn(dir), QStringList{"whole.bin"});
}

TEST(SafeWrite, TheStartWrittenAgainReplacesItsBytesOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("start.bin");
    ASSERT_TRUE(test::writeFile(path, "old"));
    // Room for the start, then more than the buffer holds, some of it still buffered.
    QByteArray expected = QByteArray(100, '.') + QByteArray(300000, 'r') + "tail";
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_EQ(writer.device().write(expected), expected.size());
    ASSERT_TRUE(writer.rewriteStart("header"));
    ASSERT_EQ(writer.device().write("more"), 4);
    expected.replace(0, 6, "header");
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(test::readFile(path), expected + "more");

    // A start longer than what was written is refused, and so is the commit after it.
    SafeFileWriter refused(path);
    ASSERT_TRUE(refused.open());
    ASSERT_EQ(refused.device().write("abc"), 3);
    EXPECT_FALSE(refused.rewriteStart("abcd"));
    EXPECT_FALSE(refused.commit());
    EXPECT_EQ(test::readFile(path), expected + "more");
    EXPECT_EQ(FilesIn(dir), QStringList{"start.bin"});
}

TEST(SafeWrite, UnwritablePlacesGiveTheSystemsReason)
{
    QTemporaryDir dir;
    QString reason;
    EXPECT_FALSE(SafeWriteFile(dir.filePath("no such folder/x.bin"), "x", &reason));
    EXPECT_EQ(reason.toStdString(), "No such file or directory");
    EXPECT_FALSE(SafeWriteFile(dir.path(), "x", &reason));
    EXPECT_EQ(reason.toStdString(), "Is a folder");
    // A pipe (also through a link to it) is refused, not replaced by a plain file.
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath("link")));
    for (const char* name : {"pipe", "link"}) {
        reason.clear();
        EXPECT_FALSE(SafeWriteFile(dir.filePath(name), "x", &reason)) << name;
        EXPECT_EQ(reason.toStdString(), "Not a regular file") << name;
    }
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(FilesIn(dir), (QStringList{"link", "pipe"}));
}

TEST(SafeWrite, BackupIsTheReplacedFileAndNoOtherName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdb");
    const QString backup = BackupPathFor(path);
    ASSERT_TRUE(test::writeFile(path, "first"));
    for (const char* bytes : {"second", "third"}) {
        ASSERT_TRUE(SafeWriteFile(path, bytes, nullptr, {.keepBackup = true}));
        EXPECT_EQ(test::readFile(path), bytes);
    }
    EXPECT_EQ(test::readFile(backup), "second"); // one generation
    EXPECT_EQ(FilesIn(dir), (QStringList{"notes.pdb", "notes.pdb.bak"}));

    // A file with another name (a hard link elsewhere) is copied: writing through the
    // other name later must not change the backup.
    const QString other = dir.filePath("other.pdb");
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(SafeWriteFile(path, "fourth", nullptr, {.keepBackup = true}));
    EXPECT_EQ(test::readFile(backup), "third");
    QFile inPlace(other);
    ASSERT_TRUE(inPlace.open(QIODevice::Append));
    ASSERT_EQ(inPlace.write(" and more"), 9);
    inPlace.close();
    EXPECT_EQ(test::readFile(other), "third and more");
    EXPECT_EQ(test::readFile(backup), "third");
    EXPECT_EQ(FilesIn(dir), (QStringList{"notes.pdb", "notes.pdb.bak", "other.pdb"}));
}

// Whether two paths name one file (hard links of each other).
bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return stat(QFile::encodeName(a).constData(), &first) == 0 &&
           stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The files of a folder with what they hold.
std::map<QString, QByteArray> Contents(const QTemporaryDir& dir)
{
    std::map<QString, QByteArray> contents;
    for (const QString& name : FilesIn(dir))
        contents[name] = test::readFile(dir.filePath(name));
    return contents;
}

TEST(SafeWrite, ACrashAtAnyStepOfASaveWithBackupLeavesTheFileWhole)
{
    if (!test::NameCallFaults::available())
        GTEST_SKIP() << "the naming calls cannot be seen here";
    for (const bool oldBackup : {true, false}) {
        SCOPED_TRACE(oldBackup ? "over an old backup" : "first backup");
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.pdb");
        ASSERT_TRUE(test::writeFile(path, "current"));
        if (oldBackup) {
            ASSERT_TRUE(test::writeFile(BackupPathFor(path), "older"));
        }
        // What a crash just before each naming call of the save would leave.
        std::vector<std::map<QString, QByteArray>> states;
        bool saved = false;
        {
            test::NameCallFaults watch([&](test::NameCall, const QByteArray&, const QByteArray&) {
                states.push_back(Contents(dir));
                return 0;
            });
            saved = SafeWriteFile(path, "new", nullptr, {.keepBackup = true});
        }
        ASSERT_TRUE(saved);
        states.push_back(Contents(dir));
        ASSERT_GE(states.size(), 3u);
        for (size_t at = 0; at < states.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "after " << at << " calls");
            const auto& state = states[at];
            ASSERT_TRUE(state.count("notes.pdb"));
            const QByteArray file = state.at("notes.pdb");
            EXPECT_TRUE(file == "current" || file == "new") << file.toStdString();
            for (const auto& [name, bytes] : state) {
                if (name == "notes.pdb.bak") {
                    EXPECT_TRUE(bytes == "current" || (oldBackup && bytes == "older")) << bytes.toStdString();
                } else if (name != "notes.pdb") {
                    // Only the new file, under the name Qt gives it just before it
                    // renames it into place.
                    EXPECT_EQ(bytes, "new") << name.toStdString();
                }
            }
        }
        EXPECT_EQ(states.back(),
                  (std::map<QString, QByteArray>{{"notes.pdb", "new"}, {"notes.pdb.bak", "current"}}));
    }
}

TEST(SafeWrite, FailingStepsOfTheBackupKeepTheFileAndSayWhy)
{
    if (!test::NameCallFaults::available())
        GTEST_SKIP() << "the naming calls cannot be seen here";
    using test::NameCall;
    // Which calls fail: by kind and by the names they take and make.
    struct Failing {
        NameCall call;
        const char* endOfFrom; // of the file linked or renamed, of the path of an unlink
        const char* endOfTo;   // of the name a link or rename makes
        int error;
    };
    const struct {
        const char* name;
        std::vector<Failing> failing;
        const char* reason;   // null when the save succeeds
        const char* backup;   // what the backup holds afterwards, null when it is gone
        bool backupIsTheFile; // the backup is still the kept file under a second name
    } cases[] = {
        {"the old backup cannot be removed: copied",
         {{NameCall::Unlink, "/notes.pdb.bak", "", EACCES}},
         nullptr,
         "current",
         false},
        {"no second names on this file system: copied",
         {{NameCall::Link, "/notes.pdb", "/notes.pdb.bak", EPERM}},
         nullptr,
         "current",
         false},
        // The old backup is gone then: the save replaced it, but did not get to keep another.
        {"no room for the backup's name, linked or copied",
         {{NameCall::Link, "", "/notes.pdb.bak", ENOSPC}},
         "could not be written: No space left on device",
         nullptr,
         false},
        {"the last rename fails: the backup becomes a copy",
         {{NameCall::Rename, "", "/notes.pdb", EIO}},
         "Input/output error",
         "current",
         false},
        {"the last rename and the copy fail: one file, two names",
         {{NameCall::Rename, "", "/notes.pdb", EIO}, {NameCall::Rename, "", "/notes.pdb.bak", EIO}},
         "Input/output error",
         "current",
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.pdb");
        const QString backup = BackupPathFor(path);
        ASSERT_TRUE(test::writeFile(path, "current"));
        ASSERT_TRUE(test::writeFile(backup, "older"));
        QString reason;
        bool saved = false;
        {
            test::NameCallFaults faults([&](NameCall call, const QByteArray& from, const QByteArray& to) {
                for (const Failing& failing : row.failing)
                    if (failing.call == call && from.endsWith(failing.endOfFrom) &&
                        to.endsWith(failing.endOfTo))
                        return failing.error;
                return 0;
            });
            saved = SafeWriteFile(path, "new", &reason, {.keepBackup = true});
        }
        EXPECT_EQ(saved, row.reason == nullptr);
        if (row.reason) {
            EXPECT_TRUE(reason.endsWith(QLatin1String(row.reason))) << reason.toStdString();
        }
        EXPECT_EQ(test::readFile(path), saved ? "new" : "current");
        EXPECT_EQ(QFile::exists(backup), row.backup != nullptr);
        if (row.backup) {
            EXPECT_EQ(test::readFile(backup), row.backup);
        }
        EXPECT_EQ(SameFile(path, backup), row.backupIsTheFile);
        EXPECT_EQ(FilesIn(dir),
                  row.backup ? QStringList({"notes.pdb", "notes.pdb.bak"}) : QStringList{"notes.pdb"});

        // The next save mends whatever the failure left.
        ASSERT_TRUE(SafeWriteFile(path, "next", nullptr, {.keepBackup = true}));
        EXPECT_EQ(test::readFile(path), "next");
        EXPECT_EQ(test::readFile(backup), saved ? "new" : "current");
        EXPECT_FALSE(SameFile(path, backup));
        EXPECT_EQ(FilesIn(dir), (QStringList{"notes.pdb", "notes.pdb.bak"}));
    }
}

TEST(SafeWrite, ABackupNameThatIsNoPlainFileIsWrittenAsBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdb");
    const QString backup = BackupPathFor(path);
    ASSERT_TRUE(test::writeFile(path, "current"));
    // A symbolic link: the file it names gets the copy, the link stays.
    const QString elsewhere = dir.filePath("elsewhere.bak");
    ASSERT_TRUE(test::writeFile(elsewhere, "older"));
    ASSERT_TRUE(QFile::link(elsewhere, backup));
    ASSERT_TRUE(SafeWriteFile(path, "new", nullptr, {.keepBackup = true}));
    EXPECT_TRUE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(test::readFile(elsewhere), "current");
    EXPECT_FALSE(SameFile(path, elsewhere));
    // A pipe is neither removed nor written.
    ASSERT_TRUE(QFile::remove(backup));
    ASSERT_EQ(mkfifo(QFile::encodeName(backup).constData(), 0600), 0);
    QString reason;
    EXPECT_FALSE(SafeWriteFile(path, "newer", &reason, {.keepBackup = true}));
    EXPECT_TRUE(reason.endsWith("could not be written: Not a regular file")) << reason.toStdString();
    EXPECT_EQ(test::readFile(path), "new");
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(backup).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Open descriptors of this process.
int OpenDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

TEST(SafeWrite, ReplacedFilesAreClosedAfterTheirReplacement)
{
    // Each replaced file (and each old backup) is held open over its replacement and
    // closed afterwards on a thread of its own, one at a time: however many saves, at
    // most the last close is still under way, and every save reads back whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdb");
    ASSERT_TRUE(test::writeFile(path, "first"));
    const int before = OpenDescriptors();
    for (int i = 0; i < 40; ++i) {
        const QByteArray bytes = QByteArray::number(i).repeated(1000);
        ASSERT_TRUE(SafeWriteFile(path, bytes, nullptr, {.keepBackup = i % 2 == 0}));
        ASSERT_EQ(test::readFile(path), bytes);
    }
    EXPECT_LE(OpenDescriptors(), before + 1);
    EXPECT_EQ(FilesIn(dir), (QStringList{"notes.pdb", "notes.pdb.bak"}));
}

TEST(SafeWrite, AFailedReplacementWithoutBackupLeavesTheFileWhole)
{
    // The file a save replaces without a backup is held, and its cached pages let go,
    // before the sync: a rename that fails after that leaves it as it was, read whole
    // from the disk, and the next save replaces it.
    if (!test::NameCallFaults::available())
        GTEST_SKIP() << "the naming calls cannot be seen here";
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdb");
    const QByteArray current = QByteArray("current ").repeated(512 * 1024); // 4 MB
    ASSERT_TRUE(test::writeFile(path, current));
    const int before = OpenDescriptors();
    QString reason;
    bool saved = true;
    {
        test::NameCallFaults faults([](test::NameCall call, const QByteArray&, const QByteArray& to) {
            return call == test::NameCall::Rename && to.endsWith("/notes.pdb") ? EIO : 0;
        });
        saved = SafeWriteFile(path, "new", &reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(reason.endsWith(QLatin1String("Input/output error"))) << reason.toStdString();
    EXPECT_TRUE(test::readFile(path) == current);
    EXPECT_EQ(FilesIn(dir), QStringList{"notes.pdb"});
    ASSERT_TRUE(SafeWriteFile(path, "next", nullptr));
    EXPECT_EQ(test::readFile(path), "next");
    EXPECT_LE(OpenDescriptors(), before + 1);
}

TEST(SafeWrite, KeepsOwnerAndGroupOfTheReplacedFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only an administrator may hand a file to another user";
    QTemporaryDir dir;
    const QString path = dir.filePath("owned.bin");
    ASSERT_TRUE(test::writeFile(path, "old"));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(chown(native.constData(), 12345, 23456), 0);
    ASSERT_TRUE(SafeWriteFile(path, "new", nullptr, {.keepBackup = true}));
    // The new file and the backup of the old one both stay the owner's.
    for (const QString& written : {path, BackupPathFor(path)}) {
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(written).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 23456u);
    }
    EXPECT_EQ(test::readFile(path), "new");
    EXPECT_EQ(test::readFile(BackupPathFor(path)), "old");
}

TEST(SafeWrite, TemplateUnderTheLimitLeavesTheFileItWouldReplace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.pdb");
    const QByteArray original = GenerateDatabase(3, 1);
    ASSERT_TRUE(test::writeFile(path, original));
    QString reason;
    int created = 0;
    {
        test::FileSizeLimit limit(200); // more than the header, less than the template
        created = CreateEmptyDatabase(path, &reason);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(reason.toStdString(), kTooLarge);
    EXPECT_EQ(test::readFile(path), original);
    EXPECT_EQ(FilesIn(dir), QStringList{"new.pdb"});
    ASSERT_EQ(CreateEmptyDatabase(path), 0);
    EXPECT_EQ(test::readFile(path), EmptyDatabaseTemplate());
}

class SaveUnderLimitTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;
};

TEST_F(SaveUnderLimitTest, SaveKeepsTheFileTheMarkAndTellsTheReasonOnce)
{
    // Databases whose whole image fits Qt's 16 KiB buffer, one that fits the safe
    // writer's 256 KiB buffer and one just over it; limits just above the header, half
    // way and one byte short of the file.
    const struct {
        int notes;
        int minSize;
        int maxSize;
    } databases[] = {{10, 8000, 16000}, {64, 65537, 90000}, {300, 262145, 400000}};
    for (const auto& database : databases) {
        const QByteArray original = GenerateDatabase(database.notes, 7);
        ASSERT_GE(original.size(), database.minSize);
        ASSERT_LE(original.size(), database.maxSize);
        for (const qint64 limitBytes :
             {qint64(100), qint64(original.size() / 2), qint64(original.size() - 1)}) {
            SCOPED_TRACE(testing::Message() << original.size() << " bytes under a limit of " << limitBytes);
            const QString path = dir.filePath(QStringLiteral("notes%1.pdb").arg(database.notes));
            ASSERT_TRUE(test::writeFile(path, original));
            ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
            ws.document().setPath(path);
            ws.LoadCurrentDatabase();
            ws.SetModified(true);
            const QStringList notes = Outline(ws);
            ui.shown.clear();

            bool saved = true;
            {
                test::FileSizeLimit limit{rlim_t(limitBytes)};
                ASSERT_TRUE(limit.active());
                saved = ws.Save();
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(test::readFile(path), original);
            EXPECT_EQ(FilesIn(dir), QStringList{QFileInfo(path).fileName()});
            EXPECT_TRUE(ws.document().isModified());
            EXPECT_TRUE(ws.title().contains(" *"));
            EXPECT_EQ(Outline(ws), notes);
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_TRUE(ui.shown[0].text.endsWith(QStringLiteral("\n\n") + kTooLarge))
                << ui.shown[0].text.toStdString();
            EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Error);
            QFile::remove(path);
        }
    }
}

} // namespace
} // namespace brenmoor
