/*
 * Checks the sample databases by reading them back: an image goes through the ordinary PDB reader
 * and record decoder, and the resulting notes are examined as an outline. Notes() does the
 * reading, ExpectValidOutline() checks depths and flags, and Unpack() expands picture data with a
 * decoder separate from the packer, so that a packing error cannot cancel itself out. The tests
 * cover the packer, the demo, the seeded generator with its shapes, and the note order that
 * BuildDatabase() insists on. They share no state.
 */
#include "storage/sample_database.h"

#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include <gtest/gtest.h>

#include <map>

using namespace brenmoor;

namespace {

// The packed form as a reader of pictures decodes it: literal bytes, then the fill
// byte repeated. Fails the test on a packet running past the end.
QByteArray Unpack(const QByteArray& packed)
{
    // A packet is two control bytes, up to 511 literal bytes and one fill byte. Bit 0 of the first
    // byte adds 256 to the literal count in the second; its top six bits hold the repeat count
    // less one, so a fill covers 1 to 64 bytes. For example 04 01 61 62 is one literal 'a' and
    // then 'b' twice: "abb".
    QByteArray rows;
    qsizetype i = 0;
    while (i < packed.size()) {
        EXPECT_LE(i + 2, packed.size());
        const quint8 control = quint8(packed[i]);
        EXPECT_EQ(control & 0x02, 0);
        const int literal = (control & 1) * 256 + quint8(packed[i + 1]);
        EXPECT_LE(i + 3 + literal, packed.size());
        rows += packed.mid(i + 2, literal);
        rows += QByteArray((control >> 2) + 1, packed[i + 2 + literal]);
        i += 3 + literal;
    }
    return rows;
}

struct Note {
    int attributes;
    DecodedRecord record;
};

std::vector<Note> Notes(const QByteArray& image)
{
    QString diagnostic;
    auto pdb = OpenPdbFromBytes(image, QStringLiteral("sample"), &diagnostic);
    EXPECT_TRUE(pdb) << diagnostic.toStdString();
    std::vector<Note> notes;
    // ASSERT_ macros cannot leave a function that returns a value, so an image that does not open
    // gives an empty list, and callers that need notes assert the size themselves.
    if (!pdb)
        return notes;
    for (int i = 0; i < pdb->entryCount; ++i) {
        RecordView view;
        EXPECT_EQ(ReadPdbRecord(*pdb, i, view), 0);
        // Joins the two halves of the attribute byte again: the category in the low four bits, the
        // private mark and other flags above them.
        notes.push_back({view.flags | view.category, DecodeRecord(view.data, view.size)});
    }
    return notes;
}

// Depth-first order, and the visible flag that follows from the expanded states.
void ExpectValidOutline(const std::vector<Note>& notes)
{
    // One entry per level, overwritten by each note on that level, so entry depth - 1 belongs to
    // the nearest earlier note one level up, which is the parent. With depths 0, 1, 1, 2 the last
    // note looks at what the second depth-1 note left.
    std::vector<bool> showsChildren(kMaxDepth + 1);
    // Starting at -1 allows only depth 0 for the first note. Later notes may go one level deeper
    // than the note before them or come back up by any number. Both depth checks are assertions
    // because the depth is used as an index right after.
    int previous = -1;
    for (size_t i = 0; i < notes.size(); ++i) {
        const DecodedRecord& r = notes[i].record;
        ASSERT_GE(r.depth, 0) << i;
        ASSERT_LE(r.depth, std::min(previous + 1, kMaxDepth)) << i;
        const bool visible = r.depth == 0 || showsChildren[size_t(r.depth - 1)];
        EXPECT_EQ((r.flags & kFlagVisible) != 0, visible) << i;
        showsChildren[size_t(r.depth)] = visible && (r.flags & kFlagExpanded);
        EXPECT_EQ(r.flags & 0x0F, 0) << i;
        previous = r.depth;
    }
}

} // namespace

TEST(SampleDatabase, PackedRowsUnpackToThemselves)
{
    // Neighbouring bytes differ throughout, so there is nothing to repeat and the rows outgrow the
    // literals one packet can hold.
    QByteArray noisy;
    for (int i = 0; i < 2500; ++i)
        noisy += char((i * 7919) >> 3);
    // Puts the boundaries side by side: a run longer than 64, literals beyond 511, a run of only
    // two bytes and a run that ends the data.
    QByteArray mixed =
        QByteArray(700, '\0') + noisy.left(600) + QByteArray(2, '\x55') + QByteArray(130, '\xFF');
    const QByteArray cases[] = {
        QByteArray(), QByteArray(1, 'x'), QByteArray(2, 'x'), "ab", QByteArray(2500, '\0'), noisy, mixed};
    for (const QByteArray& rows : cases) {
        const QByteArray packed = PackSampleRows(rows);
        EXPECT_EQ(Unpack(packed), rows) << rows.size();
    }
    // 2500 / 64 rounds up to 40 packets, each two control bytes and the fill byte.
    EXPECT_LE(PackSampleRows(QByteArray(2500, '\0')).size(), 3 * 40); // 64-byte runs
}

TEST(SampleDatabase, DemoShowsEveryKindOfNote)
{
    const QByteArray image = DemoDatabase();
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image.mid(0, 9), QByteArray(kNewDatabaseName));
    EXPECT_EQ(image.mid(60, 8), QByteArray("CVD2CVA1"));
    const std::vector<Note> notes = Notes(image);
    // The count also locates the application information: 78 header bytes, 8 for each record entry
    // and a gap of 2 put it at 80 + 8 * notes, which is 80 in the template without records.
    ASSERT_GE(notes.size(), 10u);
    // The template's application information, categories included, comes along.
    EXPECT_EQ(image.mid(80 + 8 * qsizetype(notes.size()), 324), EmptyDatabaseTemplate().mid(80));
    ExpectValidOutline(notes);

    std::map<int, int> categories;
    int maxDepth = 0, privateNotes = 0, readOnly = 0, expanded = 0, collapsedBranches = 0, pictures = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const DecodedRecord& r = notes[i].record;
        if (r.depth == 0)
            ++categories[notes[i].attributes & 0x0F];
        maxDepth = std::max(maxDepth, int(r.depth));
        privateNotes += (notes[i].attributes & kAttrPrivate) != 0;
        readOnly += r.isReadOnly;
        expanded += r.isExpanded;
        // In depth-first order a note's children follow it directly, so looking at the next note
        // is enough.
        const bool hasChildren = i + 1 < notes.size() && notes[i + 1].record.depth > r.depth;
        collapsedBranches += hasChildren && !r.isExpanded;
        if (r.isPicture) {
            ++pictures;
            EXPECT_EQ(r.pictureWidth, 160);
            EXPECT_EQ(r.pictureHeight, 125);
            // 160 pixels at one bit each make 20 bytes a row.
            EXPECT_EQ(Unpack(r.pictureData).size(), 20 * 125);
            EXPECT_TRUE(r.text.isEmpty());
        }
    }
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_EQ(maxDepth, 3);
    EXPECT_GE(privateNotes, 1);
    EXPECT_GE(readOnly, 1);
    EXPECT_GE(expanded, 1);
    EXPECT_GE(collapsedBranches, 1);
    EXPECT_EQ(pictures, 1);
}

TEST(SampleDatabase, GeneratedDatabaseIsDeterministicAndRealistic)
{
    const QByteArray image = GenerateDatabase(2000, 7);
    EXPECT_EQ(GenerateDatabase(2000, 7), image);
    EXPECT_NE(GenerateDatabase(2000, 8), image);

    const std::vector<Note> notes = Notes(image);
    ASSERT_EQ(notes.size(), 2000u);
    ExpectValidOutline(notes);
    int maxDepth = 0, pictures = 0, privateNotes = 0, readOnly = 0, expanded = 0, nonAscii = 0;
    std::map<int, int> categories;
    int topCategory = 0;
    for (const Note& note : notes) {
        const DecodedRecord& r = note.record;
        maxDepth = std::max(maxDepth, int(r.depth));
        if (r.depth == 0)
            topCategory = note.attributes & 0x0F;
        EXPECT_EQ(note.attributes & 0x0F, topCategory); // sub-notes carry their top note's category
        ++categories[topCategory];
        EXPECT_GE(r.title.size(), 20);
        EXPECT_LE(r.title.size(), 2000);
        EXPECT_FALSE(r.title.contains('\n'));
        if (r.isPicture) {
            ++pictures;
            EXPECT_EQ(r.pictureWidth, 160);
            EXPECT_EQ(r.pictureHeight, 125);
            EXPECT_EQ(Unpack(r.pictureData).size(), 2500);
        } else if (!r.text.isEmpty()) {
            EXPECT_TRUE(r.text.startsWith("\r\n"));
            // Line feeds count as characters and carriage returns do not, so the leading "\r\n"
            // adds one.
            const qsizetype characters = r.text.size() - r.text.count('\r');
            EXPECT_GE(characters, 20);
            EXPECT_LE(characters, 2000);
        }
        privateNotes += (note.attributes & kAttrPrivate) != 0;
        readOnly += r.isReadOnly;
        expanded += r.isExpanded;
        for (char c : r.title + r.text)
            nonAscii += quint8(c) >= 0x80;
    }
    EXPECT_EQ(maxDepth, kMaxDepth);
    EXPECT_GE(pictures, 30);
    EXPECT_LE(pictures, 100);
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_GT(privateNotes, 50);
    EXPECT_GT(readOnly, 30);
    EXPECT_GT(expanded, 50);
    EXPECT_GT(nonAscii, 100);
}

TEST(SampleDatabase, GeneratedShapesStayWithinTheLevels)
{
    // In the deep shape a top note heads a chain running down to kMaxDepth, which is kMaxDepth + 1
    // notes long; hence the division.
    const struct {
        OutlineShape shape;
        int deepest;
        int topLevel; // notes at depth 0
    } cases[] = {
        {OutlineShape::Flat, 0, 1000},
        {OutlineShape::Deep, kMaxDepth, 1000 / (kMaxDepth + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.shape));
        const std::vector<Note> notes = Notes(GenerateDatabase(1000, 3, c.shape));
        ASSERT_EQ(notes.size(), 1000u);
        ExpectValidOutline(notes);
        int deepest = 0, topLevel = 0;
        for (const Note& note : notes) {
            deepest = std::max(deepest, int(note.record.depth));
            topLevel += note.record.depth == 0;
        }
        EXPECT_EQ(deepest, c.deepest);
        EXPECT_EQ(topLevel, c.topLevel);
    }
    // The mixed shape is the one generated before shapes existed.
    EXPECT_EQ(GenerateDatabase(300, 5, OutlineShape::Mixed), GenerateDatabase(300, 5));
}

TEST(SampleDatabase, SmallAndEmptyGenerations)
{
    // Even zero notes must give an image that opens, since Notes() fails the test otherwise.
    for (int count : {0, 1, 5}) {
        const std::vector<Note> notes = Notes(GenerateDatabase(count, 1));
        EXPECT_EQ(int(notes.size()), count);
        ExpectValidOutline(notes);
    }
}

TEST(SampleDatabase, RefusesNotesOutOfDepthFirstOrder)
{
    SampleNote top;
    top.note.inUse = 1;
    top.note.title = "top";
    SampleNote tooDeep = top;
    // Depth 2 straight after depth 0 skips a level. Refusal shows as a null array.
    tooDeep.depth = 2;
    EXPECT_TRUE(BuildDatabase({top, tooDeep}).isNull());
    SampleNote negative = top;
    negative.depth = -1;
    EXPECT_TRUE(BuildDatabase({negative}).isNull());
    EXPECT_FALSE(BuildDatabase({top}).isNull());
    // An empty list is the template's header with no records.
    EXPECT_EQ(BuildDatabase({}).mid(76, 2), QByteArray(2, '\0'));
}
