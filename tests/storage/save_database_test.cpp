/*
 * Drives a Workspace through Save and Save As with a scripted user interface, an in-memory profile
 * and a recording progress display, then compares files byte by byte and the visible tree line by
 * line. The usual path is to build or generate a database, load it through the fixture, save it
 * and read the result back from disk. Several tests run twice, switching the disk watch between
 * digesting and plain saves, because the header part is written first in one and last in the
 * other. The failure tests check that the file, the notes and the modified mark stay as they were.
 */
#include "app/workspace.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"
#include "storage/sample_database.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace brenmoor {
namespace {

using test::NoteSpec;
using N = NoteSpec; // short, for the tables of notes below

QByteArray Text(const char* text)
{
    return QByteArray(text);
}

// Gives the same packed bytes on every call, which lets a test measure a saved record against a
// second call. The pattern steps by 7, so neighbouring bytes differ and the packed data consists
// mainly of literals.
QByteArray Picture160x125()
{
    QByteArray rows(20 * 125, '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char((i * 7) & 0xFF);
    return PackSampleRows(rows);
}

// A small outline with every kind of note, with the flags a save computes, so that
// saving it gives back the same bytes.
std::vector<NoteSpec> MixedOutline()
{
    // The flags must agree with the outline or a save would change them: B1 lacks the visible flag
    // because its parent is collapsed, yet keeps its own expanded flag. Sub-notes repeat the
    // category of their top note, since loading would replace a different one.
    const quint8 V = kFlagVisible, E = kFlagExpanded;
    return {
        N(0, quint8(V | E), 1, Text("Top A"), Text("\r\nline one\r\nline two")),
        N(1, quint8(V | kFlagReadOnly), quint8(kAttrPrivate | 1), Text("Child A1"), {}),
        N(1, quint8(V | E), 1, Text("Child A2 (expanded, no children)"), Text("\r\n")),
        N(0, quint8(V | kFlagPicture), 2, Text("Map"), {}, 160, 125, Picture160x125()),
        N(0, V, 0, Text("Collapsed B"), {}),
        N(1, E, 0, Text("B1"), Text("\r\nbody")),
        N(2, 0, 0, Text("B1a"), {}),
        N(0, V, quint8(kAttrPrivate | 2), Text("Private C"), Text("\r\nsecret")),
    };
}

// Dates above the threshold, so that the header reads and writes back unchanged.
QByteArray WithHeaderDates(QByteArray bytes)
{
    // In the PDB header the creation, modification and backup dates lie at 36, 40 and 44, followed
    // by the modification number at 48, all big-endian.
    qToBigEndian<quint32>(0xB5000000u, bytes.data() + 36);
    qToBigEndian<quint32>(0xB5001000u, bytes.data() + 40);
    qToBigEndian<quint32>(0xB4000000u, bytes.data() + 44);
    qToBigEndian<quint32>(7u, bytes.data() + 48);
    return bytes;
}

// One line per note of the visible tree: everything a save must keep.
QStringList Outline(const Workspace& ws)
{
    // The expanded state comes from the tree item and the rest from the note's record, so a
    // difference in either shows up as a changed line. Notes that are filtered out or hidden do
    // not appear, which makes the list a picture of the view as well as of the contents.
    QStringList lines;
    ws.document().visibleTree().forEach([&](TreeItem* item) {
        const NoteRecord& note = ws.document().mainStore().at(item->data());
        lines << QStringLiteral("%1|%2|%3|p%4 r%5 c%6 pic%7 %8x%9 %10|e%11")
                     .arg(NoteTree::depth(item))
                     .arg(QString::fromLatin1(note.title), QString::fromLatin1(note.text()))
                     .arg(note.isPrivate)
                     .arg(note.isReadOnly)
                     .arg(note.category)
                     .arg(note.isPicture)
                     .arg(note.pictureWidth)
                     .arg(note.pictureHeight)
                     .arg(QString::fromLatin1(note.pictureData.toHex()))
                     .arg(item->isExpanded());
        // Goes on to the next note.
        return true;
    });
    return lines;
}

class SaveDatabaseTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;

    QString pathOf(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes to path and opens them as the program does.
    void loadFile(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(test::writeFile(path, bytes));
        loadFile(path);
    }
    void loadFile(const QString& path)
    {
        // The database has to be open before LoadCurrentDatabase() can turn its records into
        // notes; the path is set in between, as the document's own. OpenCurrentDatabase() reports
        // success as 1.
        ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
    }

    // Selects the visible note with that title.
    TreeItem* select(const QByteArray& title)
    {
        // Without a match the selection stays as it was and null is returned, so tests wrap the
        // call in ASSERT_TRUE.
        TreeItem* found = test::findByTitle(ws.document().visibleTree(), title);
        if (found)
            ws.document().visibleTree().selectItem(found);
        return found;
    }

    QByteArray selectedTitle() const
    {
        // A missing selection gives a text of its own, so that a comparison fails with a readable
        // value.
        const TreeItem* item = ws.document().visibleTree().selectedItem();
        return item ? item->text() : QByteArray("<none>");
    }

    // Reads the file from disk again, apart from the database the workspace holds open.
    std::unique_ptr<PdbFile> openSaved(const QString& path) const { return OpenPdb(path); }
};

TEST_F(SaveDatabaseTest, DatabaseWrittenByUsSavesByteIdentical)
{
    const QByteArray original = WithHeaderDates(test::BuildNotesDatabase(MixedOutline()));
    const QString path = pathOf("mixed.pdb");
    // With the digest of the bytes the header part goes first; straight to the file
    // (the command line tool) it is written last, over room kept for it.
    for (const bool digesting : {true, false}) {
        SCOPED_TRACE(digesting);
        // Writes the original bytes again on each pass, so the second pass does not start from the
        // output of the first.
        loadFile(path, original);
        const QStringList before = Outline(ws);
        ws.diskWatch().setDigestingSaves(digesting);
        // Nothing has been edited, so the mark is set by hand; otherwise the check that saving
        // clears it would prove nothing.
        ws.SetModified(true);
        ASSERT_TRUE(ws.SaveDatabase(path));
        EXPECT_EQ(test::readFile(path), original);
        EXPECT_FALSE(ws.document().isModified());
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(Outline(ws), before);
    }

    // The open database now describes the file as written.
    EXPECT_TRUE(ws.document().database()->writing);
    EXPECT_EQ(ws.document().database()->path, path);
    EXPECT_EQ(ws.document().database()->entryCount, 8);
    ASSERT_EQ(ws.document().database()->entries.size(), 8u);
    EXPECT_EQ(ws.document().database()->entries[1].attributes, kAttrPrivate | 1);
}

TEST_F(SaveDatabaseTest, GeneratedDatabaseKeepsEveryNoteThroughSaves)
{
    const QString first = pathOf("generated.pdb");
    loadFile(first, GenerateDatabase(300, 42));
    const QStringList notes = Outline(ws);
    ASSERT_EQ(notes.size(), 300);
    // The result of this first save is not compared with the generated bytes. What is required is
    // that the notes survive it and that a second save, made after reloading, repeats its bytes
    // exactly.
    ASSERT_TRUE(ws.SaveDatabase(first));

    loadFile(first);
    EXPECT_EQ(Outline(ws), notes);
    const QByteArray once = test::readFile(first);
    const QString second = pathOf("again.pdb");
    ASSERT_TRUE(ws.SaveDatabase(second));
    EXPECT_EQ(test::readFile(second), once);
}

TEST_F(SaveDatabaseTest, EmptyTemplateGetsPalmDatesAndNothingElseChanges)
{
    const QString path = pathOf("new.pdb");
    ASSERT_EQ(CreateEmptyDatabase(path), 0);
    loadFile(path);
    ASSERT_TRUE(ws.SaveDatabase(path));

    const QByteArray saved = test::readFile(path);
    // The expected file is the template with only its three header dates moved by
    // kPalmEpochOffset, so a change to any other byte fails the comparison.
    QByteArray expected = EmptyDatabaseTemplate();
    // Header, no record list, gap, application information: the template's 404 bytes.
    ASSERT_EQ(saved.size(), 404);
    for (int offset : {36, 40, 44}) {
        const quint32 stored = qFromBigEndian<quint32>(expected.constData() + offset);
        qToBigEndian<quint32>(stored + kPalmEpochOffset, expected.data() + offset);
    }
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(ws.document().database()->entryCount, 0);
    // Pins the creation date to a written-out number as well, so the check does not rest on the
    // template alone.
    EXPECT_EQ(qFromBigEndian<quint32>(saved.constData() + 36), 0x34E0DF3Cu + kPalmEpochOffset);
}

TEST_F(SaveDatabaseTest, ProgressShowsPreparationThenPathAndCountsRecords)
{
    const QString path = pathOf("mixed.pdb");
    loadFile(path, test::BuildNotesDatabase(MixedOutline()));
    // Drops whatever loading reported, so that the texts and steps below belong to the save.
    progress.texts.clear();
    progress.steps = 0;
    ASSERT_TRUE(ws.SaveDatabase(path));
    ASSERT_GE(progress.texts.size(), 2u);
    EXPECT_EQ(progress.texts[0], "Preparing record index\nPlease wait....");
    EXPECT_EQ(progress.texts[1], "Saving database\n" + QDir::toNativeSeparators(path));
    // One step for each of the eight notes in MixedOutline().
    EXPECT_EQ(progress.rangeHigh, 8);
    EXPECT_EQ(progress.steps, 8);
    // Both counters still include the loading; what matters is that every opened display was
    // closed again.
    EXPECT_EQ(progress.opened, progress.closed);
}

TEST_F(SaveDatabaseTest, SizesLeaveOutCarriageReturnsAndOffsetsFollowSizes)
{
    const QString path = pathOf("sizes.pdb");
    loadFile(path, test::BuildNotesDatabase({
                       N(0, kFlagVisible, 0, Text("A"), Text("\r\nB\r\nC")),
                       N(0, kFlagVisible | kFlagPicture, 0, Text("Map"), {}, 160, 125, Picture160x125()),
                       N(0, kFlagVisible, 0, Text("one line"), {}),
                   }));
    ASSERT_TRUE(ws.SaveDatabase(path));
    const auto saved = openSaved(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->entryCount, 3);
    EXPECT_EQ(saved->entries[0].size, 5 + 3); // "A\nB\nC" and flags, depth, terminator
    // The title "Map", the packed picture, and 7 more bytes: flags, depth, terminator and the 4
    // size bytes.
    EXPECT_EQ(saved->entries[1].size, 3 + Picture160x125().size() + 7);
    EXPECT_EQ(saved->entries[2].size, 8 + 3);
    // The sizes above come from the file read back, while these offsets are from the table the
    // save left in the open database. Each record must start where the one before ends, and the
    // last must end with the file.
    const auto& entries = ws.document().database()->entries;
    EXPECT_EQ(entries[1].offset, entries[0].offset + entries[0].size);
    EXPECT_EQ(entries[2].offset, entries[1].offset + entries[1].size);
    EXPECT_EQ(QFileInfo(path).size(), entries[2].offset + entries[2].size);
}

TEST_F(SaveDatabaseTest, FlagsAndAttributesFollowTreeAndRecords)
{
    const QString path = pathOf("flags.pdb");
    loadFile(path, test::BuildNotesDatabase({
                       N(0, kFlagVisible, 1, Text("Collapsed top"), {}),
                       N(1, kFlagExpanded, quint8(kAttrPrivate | 3), Text("Expanded child"), {}),
                       N(2, 0, 1, Text("Grandchild"), {}),
                       N(2, kFlagExpanded, 1, Text("Expanded grandchild"), {}),
                   }));
    // A sub-note takes its top-level note's category on loading; give it its own again.
    TreeItem* child = ws.document().visibleTree().firstChild(ws.document().visibleTree().root());
    ASSERT_TRUE(child);
    // root() is the first top-level note, "Collapsed top", so its first child is "Expanded child",
    // whose stored category 3 was replaced by 1 on loading.
    EXPECT_EQ(ws.document().mainStore().get(child->data()).category, 1);
    ws.document().SetCategory(ws.document().visibleTree(), child, 3);

    ASSERT_TRUE(ws.SaveDatabase(path));
    const auto saved = openSaved(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->entryCount, 4);
    // The flags are the first byte of a record, found through the record's offset in the image.
    const auto flagsOf = [&](int index) {
        return quint8(saved->image[saved->entries[size_t(index)].offset]);
    };
    // The top note is collapsed, so nothing below it is visible. The expanded flag is independent
    // of that: the child keeps it while hidden, and so does the last note, which has no children
    // at all.
    EXPECT_EQ(flagsOf(0), kFlagVisible);
    EXPECT_EQ(flagsOf(1), kFlagExpanded);
    EXPECT_EQ(flagsOf(2), 0);
    EXPECT_EQ(flagsOf(3), kFlagExpanded);
    EXPECT_EQ(saved->entries[1].attributes, kAttrPrivate | 3);
    // Changing the child's category must not reach its own children.
    EXPECT_EQ(saved->entries[2].attributes, 1u);
}

TEST_F(SaveDatabaseTest, WithEverythingShownTheViewIsLeftAloneAndTheBytesAreTheSame)
{
    const QByteArray original = WithHeaderDates(test::BuildNotesDatabase(MixedOutline()));
    const QString path = pathOf("shown.pdb");
    loadFile(path, original);
    ASSERT_TRUE(select("B1a"));
    // Taken after selecting, so that anything the selection does to the tree is already included.
    const QStringList before = Outline(ws);

    // Nothing filtered or hidden: the tree is walked as it stands, not rebuilt.
    int resets = 0, selections = 0;
    // Connected after the selection above, so that only signals raised by the save are counted. A
    // rebuild of the tree would show as a reset even if it ended with the same outline.
    QObject::connect(&ws.document().visibleTree(), &NoteTree::modelReset, [&] { ++resets; });
    QObject::connect(&ws.document().visibleTree(), &NoteTree::selectionChanged, [&] { ++selections; });
    QBuffer unfiltered;
    unfiltered.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ws.WriteDatabaseTo(unfiltered, path));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(selectedTitle(), "B1a");
    EXPECT_EQ(Outline(ws), before);
    EXPECT_FALSE(ws.display().treeBusy);

    // A filter and hidden private notes give the same file through the refresh.
    ws.display().filterIndex = 1;
    ws.display().privateHidden = true;
    ws.RefreshTree();
    QBuffer filtered;
    filtered.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ws.WriteDatabaseTo(filtered, path));
    // Equal bytes mean that the filter and the hidden notes affected only the view, and that both
    // ways through the save number and order the notes alike.
    EXPECT_EQ(filtered.data(), unfiltered.data());
}

TEST_F(SaveDatabaseTest, HiddenPrivateNotesAndFilterAreWrittenAndViewComesBack)
{
    const QString path = pathOf("view.pdb");
    loadFile(path, test::BuildNotesDatabase({
                       N(0, quint8(kFlagVisible | kFlagExpanded), 1, Text("Business 1"), {}),
                       N(1, kFlagVisible, quint8(kAttrPrivate | 1), Text("Private under business"), {}),
                       N(1, kFlagVisible, 1, Text("Plain under business"), {}),
                       N(0, kFlagVisible, 2, Text("Personal 1"), {}),
                       N(0, kFlagVisible, quint8(kAttrPrivate | 1), Text("Private business"), {}),
                       N(0, kFlagVisible, 1, Text("Business 2"), {}),
                   }));
    // Display "Business", private notes hidden, the second business note selected.
    int businessEntry = -1;
    // Finds the row of the display list that stands for category slot 1. Rows may have no entry,
    // and row 0 is passed over, so a result of 0 or less means that the category was not found.
    const auto& displayEntries = ws.categories.displayEntries();
    for (size_t i = 0; i < displayEntries.size(); ++i) {
        if (displayEntries[i].entry && displayEntries[i].entry->slot == 1 && i > 0)
            businessEntry = int(i);
    }
    ASSERT_GT(businessEntry, 0);
    ws.display().filterIndex = businessEntry;
    ws.display().privateHidden = true;
    ws.RefreshTree();
    ASSERT_TRUE(select("Business 2"));
    const QStringList shown = Outline(ws);
    ASSERT_EQ(shown.size(), 3); // Business 1, Plain under business, Business 2
    // "Private under business" and "Private business" are held in the private tree while hidden;
    // "Personal 1" is missing from the view only because of the filter.
    const int hiddenBranches = ws.document().privateTree().topLevelCount();
    ASSERT_EQ(hiddenBranches, 2);

    ws.SetModified(true);
    ASSERT_TRUE(ws.SaveDatabase(path));

    // To write all notes the save has to bring back the filtered and hidden ones, so afterwards
    // the filter, the private tree, the outline and the selection must all be restored.
    EXPECT_EQ(ws.display().filterIndex, businessEntry);
    EXPECT_TRUE(ws.display().privateHidden);
    EXPECT_EQ(ws.document().privateTree().topLevelCount(), hiddenBranches);
    EXPECT_EQ(Outline(ws), shown);
    EXPECT_EQ(selectedTitle(), "Business 2");
    EXPECT_FALSE(ws.display().treeBusy);

    const auto saved = openSaved(path);
    ASSERT_TRUE(saved);
    // Three notes shown, two private and one of another category.
    EXPECT_EQ(saved->entryCount, 6);

    // Without a selection the first top-level note is selected afterwards.
    ws.document().visibleTree().selectItem(nullptr);
    ASSERT_TRUE(ws.SaveDatabase(path));
    EXPECT_EQ(ws.display().filterIndex, businessEntry);
    EXPECT_EQ(selectedTitle(), "Business 1");
}

TEST_F(SaveDatabaseTest, FailedWritesAreReportedAndChangeNothing)
{
    // The picture is the first record: header 78 + 2 * 8 + 2 + 324 bytes, then
    // flags, depth, "Pic", terminator (6 bytes), 4 size bytes, the picture bytes.
    const QString path = pathOf("fail.pdb");
    loadFile(path, test::BuildNotesDatabase({
                       N(0, kFlagVisible | kFlagPicture, 0, Text("Pic"), {}, 160, 125, Picture160x125()),
                       N(0, kFlagVisible, 0, Text("Text"), Text("\r\nbody")),
                   }));
    ASSERT_TRUE(select("Text"));
    // With the header part ending at 420, the limits fall in different stages: 0 and 10 in the
    // header, 423 in the record's first six bytes (420 to 425), 428 in the size bytes (426 to 429)
    // and 435 in the picture bytes. An empty text in the table stands for the general message,
    // which is checked by its beginning.
    const qint64 header = 78 + 16 + 2 + 324;
    const struct {
        qint64 failAfter;
        QString text;
        QString title;
    } cases[] = {
        {0, {}, "Brenmoor"},
        {10, {}, "Brenmoor"},
        {header + 3, "Error occurred\n\nCould not write record to file", "Information"},
        {header + 8, "Error occurred\n\nCould not picture length record to file", "Information"},
        {header + 15, "Error occurred\n\nCould not write picture data to file", "Information"},
    };
    const QStringList notes = Outline(ws);
    const auto entriesBefore = ws.document().database()->entries.size();
    ws.SetModified(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAfter);
        // Each case must show exactly one message, so those of the case before are dropped.
        ui.shown.clear();
        test::FailingDevice device(c.failAfter);
        EXPECT_FALSE(ws.WriteDatabaseTo(device, path));
        ASSERT_EQ(ui.shown.size(), 1u);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(ui.shown[0].text.startsWith("The database could not be saved to\n" +
                                                    QDir::toNativeSeparators(path)));
            if (c.failAfter == 0) { // the device's reason
                EXPECT_TRUE(ui.shown[0].text.endsWith("Injected write failure"));
            }
        } else
            EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(ui.shown[0].title, c.title);
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Error);
        EXPECT_EQ(Outline(ws), notes);
        EXPECT_EQ(selectedTitle(), "Text");
        EXPECT_TRUE(ws.document().isModified());
        EXPECT_FALSE(ws.display().treeBusy);
        // A failed write must leave the database marked as it was after loading, with its old
        // entry table, because the file on disk has not changed.
        EXPECT_FALSE(ws.document().database()->writing);
        EXPECT_EQ(ws.document().database()->entries.size(), entriesBefore);
    }
}

TEST_F(SaveDatabaseTest, UnwritableTargetLeavesOriginalAndNotes)
{
    const QByteArray original = test::BuildNotesDatabase(MixedOutline());
    const QString path = pathOf("keep.pdb");
    loadFile(path, original);
    ws.SetModified(true);
    const QStringList notes = Outline(ws);

    // A folder that does not exist, and a folder where a file cannot be created.
    const QString missing = pathOf("no such folder/notes.pdb");
    EXPECT_FALSE(ws.SaveDatabase(missing));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.startsWith("The database could not be saved to\n" +
                                            QDir::toNativeSeparators(missing)));
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_FALSE(QFile::exists(missing));

    // Root may create files regardless of folder permissions, so this part would not fail as
    // expected there.
    if (geteuid() != 0) {
        const QString locked = pathOf("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        const QString inLocked = locked + "/notes.pdb";
        ASSERT_TRUE(test::writeFile(inLocked, original));
        // The file itself stays writable; only its folder refuses new files. The save must then
        // fail and not write over the file in place.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(ws.SaveDatabase(inLocked));
        // The folder needs its write permission back before the temporary directory can be
        // removed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(test::readFile(inLocked), original);
        // The message about the missing folder is still in the list.
        EXPECT_EQ(ui.shown.size(), 2u);
    }
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(Outline(ws), notes);
    EXPECT_EQ(ws.document().database()->path, path);
    EXPECT_EQ(test::readFile(path), original);
}

TEST_F(SaveDatabaseTest, DiskFullMidwayKeepsOriginalFile)
{
    // Many notes, so that the bytes reach the disk while records are still being written.
    const QByteArray original = GenerateDatabase(400, 7);
    // Makes sure that the file is well past the limit set below. The header part for 400 notes
    // takes 78 + 3200 + 2 + 324 = 3604 bytes, so the limit of 20,000 is reached among the records.
    ASSERT_GT(original.size(), 100000);
    const QString path = pathOf("full.pdb");
    for (const bool digesting : {true, false}) {
        SCOPED_TRACE(digesting);
        ui.shown.clear();
        loadFile(path, original);
        ws.diskWatch().setDigestingSaves(digesting);
        ws.SetModified(true);
        const QStringList notes = Outline(ws);

        // The file size limit makes writes beyond 20,000 bytes fail, as a full disk does.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previousLimit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        rlimit limit = previousLimit;
        // Only the soft limit is lowered, since a process without privileges could not raise the
        // hard limit again.
        limit.rlim_cur = 20000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool saved = ws.SaveDatabase(path);
        // Put back before any check, because the limit holds for the whole process and a failing
        // assertion would leave the test with it in force.
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(saved);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, "Error occurred\n\nCould not write record to file\n\nFile too large");
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Error);
        EXPECT_EQ(test::readFile(path), original);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.pdb"}); // no temporary left
        EXPECT_TRUE(ws.document().isModified());
        EXPECT_EQ(Outline(ws), notes);
    }
}

TEST_F(SaveDatabaseTest, NotesBeyondTheFormatAreRefusedBeforeWriting)
{
    const QByteArray original = test::BuildNotesDatabase({N(0, kFlagVisible, 0, Text("Long"), {})});
    const QString path = pathOf("long.pdb");
    // Title and text without carriage returns: 65,533 fit a record, 65,534 do not;
    // alike with the header part written first or last.
    for (const auto& [length, digesting] :
         {std::pair{65533, true}, std::pair{65534, true}, std::pair{65533, false}, std::pair{65534, false}}) {
        SCOPED_TRACE(testing::Message() << length << digesting);
        ui.shown.clear();
        loadFile(path, original);
        ws.diskWatch().setDigestingSaves(digesting);
        // "Long" is the only note, so root() is that note.
        TreeItem* item = ws.document().visibleTree().root();
        // "Long" and the line feed
        ws.document().SetText(ws.document().visibleTree(), item, "\r\n" + QByteArray(length - 5, 'x'));
        ws.SetModified(true);

        const bool saved = ws.SaveDatabase(path);
        if (length == 65533) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(ui.shown.empty());
            // Flags, depth and terminator bring the 65,533 characters to a record of 65,536 bytes.
            // Before it come the header, one record entry, the gap and the application
            // information.
            EXPECT_EQ(QFileInfo(path).size(), 78 + 8 + 2 + 324 + 65536);
        } else {
            EXPECT_FALSE(saved);
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_TRUE(ui.shown[0].text.contains("\"Long\""));
            EXPECT_TRUE(ui.shown[0].text.contains("65533"));
            EXPECT_TRUE(ws.document().isModified());
            EXPECT_EQ(test::readFile(path), original);
            // The refused note keeps its full text in memory: two bytes of line break and length -
            // 5 letters.
            EXPECT_EQ(ws.document().mainStore().get(item->data()).text().size(), length - 3);
        }
    }
}

TEST_F(SaveDatabaseTest, MoreRecordsThanTheHeaderCountsAreRefused)
{
    const QString path = pathOf("many.pdb");
    ASSERT_EQ(CreateEmptyDatabase(path), 0);
    loadFile(path);
    const QByteArray original = test::readFile(path);
    // The header counts records in 16 bits, so 65,535 is the most it can hold and this makes one
    // more. RestoreNote() with a null parent puts each note at the top level, in the order given
    // by siblingOrder.
    for (int i = 0; i < 65536; ++i) {
        NoteRecord note;
        note.inUse = 1;
        note.title = "n";
        note.siblingOrder = 16 * (i + 1);
        note.noteId = ws.document().nextNoteId();
        ws.document().RestoreNote(ws.document().visibleTree(), nullptr, note);
    }
    ws.SetModified(true);
    EXPECT_FALSE(ws.SaveDatabase(path));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains("65535"));
    EXPECT_EQ(test::readFile(path), original);
    EXPECT_TRUE(ws.document().isModified());
    EXPECT_EQ(ws.document().visibleTree().topLevelCount(), 65536);
}

TEST_F(SaveDatabaseTest, SavingThroughSymbolicLinkWritesTheFileItNames)
{
    const QString real = pathOf("real.pdb");
    const QString link = pathOf("link.pdb");
    ASSERT_TRUE(test::writeFile(real, test::BuildNotesDatabase(MixedOutline())));
    ASSERT_TRUE(QFile::link("real.pdb", link)); // relative, as links often are
    loadFile(link);
    ws.document().SetText(ws.document().visibleTree(), ws.document().visibleTree().root(), "\r\nchanged");

    ASSERT_TRUE(ws.SaveDatabase(link));
    // The link must survive as a link: replacing it with a regular file would leave the file it
    // names with the old notes.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QByteArray written = test::readFile(real);
    // The note was given "\r\nchanged", and records are written without carriage returns.
    EXPECT_TRUE(written.contains("\nchanged"));
    // The open database keeps the name the user chose, not the one the link leads to.
    EXPECT_EQ(ws.document().database()->path, link);
}

TEST_F(SaveDatabaseTest, SavingKeepsTheFilePermissions)
{
    const QString path = pathOf("perm.pdb");
    loadFile(path, test::BuildNotesDatabase(MixedOutline()));
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    ASSERT_TRUE(ws.SaveDatabase(path));
    // The mask keeps Qt's owner, group and other bits and leaves out the separate "user" bits,
    // which describe the current user's access and were not part of the permissions set above.
    EXPECT_EQ(int(QFile::permissions(path) & 0x7077), int(permissions & 0x7077));
}

// Notes what the program showed when the save started writing.
class SnapshotProgress : public test::RecordingProgress {
public:
    std::function<void()> onOpen;
    void open(const QString& text) override
    {
        if (onOpen)
            onOpen();
        RecordingProgress::open(text);
    }
};

TEST(SaveAsTest, ChangesPathTitleAndSettingBeforeWriting)
{
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    SnapshotProgress progress;
    Workspace ws{ui, profile, progress};
    QTemporaryDir dir;
    const QString oldPath = dir.filePath("old.pdb");
    const QString newPath = dir.filePath("new.pdb");
    const QByteArray original = WithHeaderDates(test::BuildNotesDatabase(MixedOutline()));
    ASSERT_TRUE(test::writeFile(oldPath, original));
    ASSERT_EQ(ws.document().database().OpenCurrentDatabase(oldPath), 1);
    ws.document().setPath(oldPath);
    ws.LoadCurrentDatabase();
    ws.SetModified(true);

    QString titleAtWrite, settingAtWrite;
    // Looks at the title and the setting while the save is under way, since afterwards it could
    // not be told whether they changed before or after the writing.
    progress.onOpen = [&] {
        titleAtWrite = ws.title();
        settingAtWrite = profile.readString("General Settings", "Previous Database File", {});
    };
    // Answers one file dialog only. The next SaveAs() finds no answer waiting, which counts as
    // Cancel.
    ui.setNextSaveFile(newPath);
    ASSERT_TRUE(ws.SaveAs());

    ASSERT_EQ(ui.fileChoices.size(), 1u);
    const Ui::FileChoice& choice = ui.fileChoices[0];
    EXPECT_EQ(choice.initialPath, oldPath);
    EXPECT_EQ(choice.defaultExtension, "pdb");
    EXPECT_EQ(choice.filter, "Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||");
    EXPECT_TRUE(choice.confirmOverwrite);

    const QString newTitle = "Brenmoor  -  [" + QDir::toNativeSeparators(newPath) + "]";
    EXPECT_EQ(titleAtWrite, newTitle);
    EXPECT_EQ(settingAtWrite, newPath);
    EXPECT_EQ(ws.title(), newTitle);
    EXPECT_EQ(ws.document().path(), newPath);
    EXPECT_FALSE(ws.document().isModified());
    EXPECT_EQ(test::readFile(newPath), original); // header and app info of the open database
    EXPECT_EQ(test::readFile(oldPath), original);

    // Cancel changes nothing.
    ws.SetModified(true);
    EXPECT_FALSE(ws.SaveAs());
    EXPECT_EQ(ws.document().path(), newPath);
    EXPECT_TRUE(ws.document().isModified());

    // A failed Save As puts the path, the setting and the modified mark back.
    progress.onOpen = nullptr;
    // The folder does not exist, so the dialog is accepted but the write fails, after the path and
    // setting have already been changed.
    ui.setNextSaveFile(dir.filePath("missing/x.pdb"));
    EXPECT_FALSE(ws.SaveAs());
    EXPECT_EQ(ws.document().path(), newPath);
    EXPECT_EQ(profile.readString("General Settings", "Previous Database File", {}), newPath);
    EXPECT_TRUE(ws.document().isModified());
    // The " *" after the path is the modified mark, missing from the title after the successful
    // save.
    EXPECT_EQ(ws.title(), "Brenmoor  -  [" + QDir::toNativeSeparators(newPath) + " *]");
}

} // namespace
} // namespace brenmoor
