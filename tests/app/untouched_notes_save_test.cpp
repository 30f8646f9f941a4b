// A loaded note's text stays in the file's stored form until something reads it. A
// save must write the same bytes whichever notes were read: shown, edited, searched
// or none. The reference is the same file loaded with every text read first (each
// note then goes through the program's form, as every load once did).

#include "app/workspace.h"
#include "search/tree_search.h"
#include "storage/notes_format.h"
#include "storage/sample_database.h"
#include "storage/stored_notes.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace brenmoor {
namespace {

// The bytes of a literal, zero bytes within it included.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// Flags, depth, then the stored text as given (line feeds, carriage returns and the
// terminator exactly as written by some other program).
QByteArray RawRecord(quint8 flags, int depth, const QByteArray& text)
{
    return QByteArray(1, char(flags)) + char(depth) + text;
}

struct Loaded {
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};

    explicit Loaded(const QByteArray& bytes) { EXPECT_TRUE(test::LoadBytes(ws, bytes)); }

    const NoteRecord& record(const TreeItem* item) const
    {
        return ws.document().mainStore().at(item->data());
    }
    TreeItem* find(const QByteArray& title) const
    {
        return test::findByTitle(ws.document().visibleTree(), title);
    }

    void readEveryText() const
    {
        ws.document().visibleTree().forEach([&](TreeItem* item) {
            (void)record(item).text();
            return true;
        });
    }

    QByteArray save() { return test::savedBytes(ws); }
};

// The records of a saved file, each as its bytes.
std::vector<QByteArray> SavedRecords(const QByteArray& file)
{
    std::vector<QByteArray> records;
    auto pdb = OpenPdbFromBytes(file, QStringLiteral("saved.pdb"));
    EXPECT_TRUE(pdb);
    for (int i = 0; pdb && i < pdb->entryCount; ++i) {
        RecordView view;
        EXPECT_EQ(PeekPdbRecord(*pdb, i, view), 0);
        records.emplace_back(view.data, view.size);
    }
    return records;
}

TEST(UntouchedNotesSave, OddLineBreaksAreWrittenAsWhenEveryTextWasRead)
{
    // The longest text a record holds, its line feeds counted as characters.
    QByteArray longest = "Longest\n";
    while (longest.size() < MaxRecordTextCharacters())
        longest += longest.size() % 61 == 0 ? '\n' : 'x';
    longest.truncate(MaxRecordTextCharacters());

    struct Case {
        quint8 flags;
        int depth;
        QByteArray stored; // the text as stored
        QByteArray saved;  // the text as every save has written it
    };
    const Case cases[] = {
        {0, 0, Bytes("Plain\nline one\nline two\0"), Bytes("Plain\nline one\nline two\0")},
        // Carriage returns of the stored bytes never reach the file again.
        {0, 0, Bytes("Cr\nfirst\rsecond\0"), Bytes("Cr\nfirstsecond\0")},
        {0, 0, Bytes("Crlf\nfirst\r\nsecond\r\0"), Bytes("Crlf\nfirst\nsecond\0")},
        {0, 0, Bytes("Ti\rtle\nbody\0"), Bytes("Title\nbody\0")},
        {0, 0, Bytes("Trailing\nbody\n\n\0"), Bytes("Trailing\nbody\n\n\0")},
        {0, 0, Bytes("Title only\0"), Bytes("Title only\0")},
        {0, 0, Bytes("Break only\n\0"), Bytes("Break only\n\0")},
        // Bytes after the terminator are not part of the text.
        {0, 0, Bytes("Tail\nbody\0junk"), Bytes("Tail\nbody\0")},
        {0, 0, Bytes("No end\nbody"), Bytes("No end\nbody\0")},
        {0, 0, Bytes("Zero\0in the title\nbody\0"), Bytes("Zero\0")},
        {kFlagExpanded, 0, Bytes("Parent\n\nabove a child\0"), Bytes("Parent\n\nabove a child\0")},
        {0, 1, Bytes("Child\nof the parent\0"), Bytes("Child\nof the parent\0")},
        {0, 0, longest + '\0', longest + '\0'},
    };
    std::vector<QByteArray> records;
    for (const Case& c : cases)
        records.push_back(RawRecord(c.flags, c.depth, c.stored));
    const QByteArray file = test::BuildRawDatabase(records, {}, test::TemplateAppInfo());

    Loaded reference(file);
    reference.readEveryText();
    const QByteArray expected = reference.save();

    Loaded untouched(file);
    const QByteArray saved = untouched.save();
    EXPECT_EQ(saved, expected);
    const std::vector<QByteArray> written = SavedRecords(saved);
    ASSERT_EQ(written.size(), std::size(cases));
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].mid(2), cases[i].saved) << i; // after flags and depth

    // Nothing read them: the texts are still the file's bytes, and read as before.
    EXPECT_FALSE(untouched.record(untouched.find("Plain")).storedText().isDecoded());
    EXPECT_FALSE(untouched.record(untouched.find("Crlf")).storedText().isDecoded());
    EXPECT_EQ(untouched.record(untouched.find("Crlf")).text(), "\r\nfirst\r\r\nsecond\r");
    EXPECT_EQ(untouched.record(untouched.find("Cr")).textSize(), qsizetype(sizeof "\r\nfirst\rsecond" - 1));
    EXPECT_EQ(untouched.record(untouched.find("Trailing")).text(), "\r\nbody\r\n\r\n");
    EXPECT_EQ(untouched.record(untouched.find("Tail")).textSize(), qsizetype(sizeof "\r\nbody" - 1));
    const NoteRecord& empty = untouched.record(untouched.find("Title only"));
    EXPECT_TRUE(empty.text().isEmpty());
    EXPECT_EQ(untouched.save(), expected);
}

TEST(UntouchedNotesSave, ShownEditedAndSearchedNotesSaveAsWhenEveryTextWasRead)
{
    const QByteArray file = GenerateDatabase(400, 7);
    // The same edits on a load whose every text was read first, and on one that reads
    // only what the edits need.
    auto edit = [](Loaded& loaded) {
        NotesDocument& document = loaded.ws.document();
        NoteTree& tree = document.visibleTree();
        std::vector<TreeItem*> items;
        tree.forEach([&](TreeItem* item) {
            items.push_back(item);
            return true;
        });
        // Shown in the pane.
        tree.selectItem(items[3]);
        loaded.ws.ShowSelectedNote();
        tree.selectItem(items[40]);
        loaded.ws.ShowSelectedNote();
        // Typed into: the editor's text replaces the note's.
        loaded.ws.OnNoteTextChanged(loaded.ws.pane.noteText + "\r\nanother line\r\n");
        // Changed through the document, keeping the old text around it.
        const QByteArray old = loaded.record(items[77]).text();
        document.SetText(tree, items[77], "\r\nbefore" + old + "\r\nafter");
        // Searched: a branch below a note with sub-notes.
        TreeItem* parent = nullptr;
        for (TreeItem* item : items) {
            if (item->hasChildren() && item->parent() == nullptr) {
                parent = item;
                break;
            }
        }
        EXPECT_TRUE(parent);
        tree.selectItem(parent);
        TreeSearch search(tree, document.mainStore());
        search.Search(SearchArea::BelowCurrentTree, "e", false);
        EXPECT_FALSE(search.results().empty());
        return items;
    };

    Loaded reference(file);
    reference.readEveryText();
    edit(reference);
    const QByteArray expected = reference.save();

    Loaded touched(file);
    const std::vector<TreeItem*> items = edit(touched);
    const QByteArray saved = touched.save();
    EXPECT_EQ(saved, expected);
    EXPECT_NE(saved, file);

    int untouched = 0;
    for (const TreeItem* item : items)
        untouched += touched.record(item).storedText().isDecoded() ? 0 : 1;
    EXPECT_GT(untouched, 300); // most notes were never read
    EXPECT_LT(untouched, int(items.size()));
    EXPECT_TRUE(touched.record(items[77]).storedText().isDecoded());
    EXPECT_EQ(touched.save(), expected);
}

} // namespace
} // namespace brenmoor
