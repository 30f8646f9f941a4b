/*
 * Exports sample notes to a text file and checks the bytes written, the messages shown and what is
 * left in the tree. The usual path is to load notes, select one by title, call exportAs with a
 * form button and option bits, and read the file back behind its header. Where a bare tree or a
 * database path matters, TextExport is called directly. Messages go to a scripted user interface:
 * the answer to a question has to be set before the export that asks it, and the list of shown
 * messages is cleared first so that its count belongs to one export.
 */
#include "exchange/text_commands.h"
#include "exchange/text_export.h"
#include "exchange/text_export_form.h"

#include "common/settings_keys.h"
#include "support/notes_builder.h"
#include "tree/display_state.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

// A note's text starts with the line end that parts it from the title. In the export the text can
// therefore follow the title directly, as in "- Shopping" and then "\r\nmilk".
const QByteArray kShoppingText = "\r\nmilk\r\neggs";

NoteSpec Picture(int depth, const QByteArray& title, quint8 attributes = 0)
{
    // The positional values are depth, flags, attributes and title; in the lists given to load,
    // the text may follow as a fifth.
    NoteSpec note{depth, kFlagPicture, attributes, title};
    note.pictureWidth = 160;
    note.pictureHeight = 125;
    note.pictureData = QByteArray::fromHex("8100ff");
    return note;
}

class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test has a directory of its own, so no file stands at this path until an export
        // writes it.
        out = dir.filePath(QStringLiteral("out.txt"));
    }

    // Shopping(Urgent(Aisle(Map picture))), Secret (private, Business) with a public
    // sub-note, Work (Business).
    void loadSample()
    {
        // The notes are listed parent first, and the depth alone says where each belongs: a note
        // hangs below the nearest earlier one that is one level higher. The attributes of "Secret"
        // combine the private bit with category number 1, which is "Business".
        ASSERT_TRUE(fx.load({
            {0, 0, 0, "Shopping", kShoppingText},
            {1, 0, 0, "Urgent"},
            {2, 0, 0, "Aisle", "\r\nthree"},
            Picture(3, "Map"),
            {0, 0, kAttrPrivate | 1, "Secret", "\r\npin"},
            {1, 0, 1, "Open", "\r\nvisible"},
            {0, 0, 1, "Work"},
        }));
    }
    Workspace& ws() { return fx.workspace; }
    // Selects in the visible tree, so a note that is filtered out or hidden cannot be the start of
    // an export here.
    void select(const char* title)
    {
        ws().document().visibleTree().selectItem(fx.find(ws().document().visibleTree(), title));
    }
    // What follows the header in the file written.
    QByteArray body() const
    {
        const QByteArray bytes = readFile(out);
        const QByteArray separator = "====================\r\n\r\n";
        const qsizetype at = bytes.indexOf(separator);
        return at < 0 ? QByteArray("<no header>") : bytes.mid(at + separator.size());
    }
    ExportOutcome exportAs(ExportNotesForm::Button button, int options)
    {
        return RunTextExport(ws(), ws().displayRefresh(), button, options, out);
    }
    // Tells whether a note is in view, not whether it exists: a note left out by the filter is
    // still in the database and gives false.
    bool shown(const char* title) const
    {
        return findByTitle(fx.workspace.document().visibleTree(), title) != nullptr;
    }

    WorkspaceFixture fx;
    QTemporaryDir dir;
    // The target of exportAs and the file that body() reads. A test may point it elsewhere before
    // exporting.
    QString out;
};

TEST_F(TextExportTest, HeaderNamesTheProgramDatabaseAndLocalTime)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The expected date is formatted with the system locale and the path with the platform's
    // separators, so the test holds on machines with other settings. Only the moment itself is
    // fixed.
    const QByteArray expected =
        "Brenmoor Export Data File\r\nExported from : " +
        QDir::toNativeSeparators("/notes/db.pdb").toLatin1() +
        "\r\nExported on   : " + QLocale::system().toString(when, QLocale::LongFormat).toLatin1() +
        "\r\n\r\n====================\r\n\r\n";
    EXPECT_EQ(ExportHeader(QStringLiteral("/notes/db.pdb"), when), expected);
}

TEST_F(TextExportTest, BlocksAreByteExactForTextEmptyAndPictureNotes)
{
    loadSample();
    select("Shopping");
    exportAs(ExportNotesForm::ExportSelected, 0);
    // A block is an empty line, the dashes, a space, the title, the text and a closing line end.
    // With no options set, the sub-notes of the selected note stay out.
    EXPECT_EQ(body(), "\r\n- Shopping\r\nmilk\r\neggs\r\n");

    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes);
    // Each level adds a dash, from one for "Shopping" to four for "Map". "Urgent" has no text, so
    // its title is followed at once by the closing line end. The second export went to the same
    // path, so this also shows that the file is replaced and not added to.
    EXPECT_EQ(body(), "\r\n- Shopping\r\nmilk\r\neggs\r\n"
                      "\r\n-- Urgent\r\n"
                      "\r\n--- Aisle\r\nthree\r\n"
                      "\r\n---- Map<Picture>\r\n");
    EXPECT_TRUE(readFile(out).startsWith("Brenmoor Export Data File\r\nExported from : "));
}

TEST_F(TextExportTest, PictureMarkAtTheThirdLevel)
{
    ASSERT_TRUE(fx.load({{0, 0, 0, "Trip"}, {1, 0, 0, "Day"}, Picture(2, "Map")}));
    select("Trip");
    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes);
    // The mark follows the title in the same way as in a deeper block; the depth changes only the
    // number of dashes.
    EXPECT_EQ(body(), "\r\n- Trip\r\n\r\n-- Day\r\n\r\n--- Map<Picture>\r\n");
}

TEST_F(TextExportTest, PrivateNotesAreLeftOutButTheirPublicSubNotesStay)
{
    loadSample();
    select("Secret");
    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes);
    // "Open" keeps two dashes although the note above it is not in the file: the dashes come from
    // the depth in the tree, not from what was written before. Being the selected note does not
    // bring "Secret" in without the private option.
    EXPECT_EQ(body(), "\r\n-- Open\r\nvisible\r\n");

    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes | kExportPrivate);
    EXPECT_EQ(body(), "\r\n- Secret\r\npin\r\n\r\n-- Open\r\nvisible\r\n");
}

TEST_F(TextExportTest, CategoryTakesTheShownTopLevelAndAllTakesEveryCategory)
{
    loadSample();
    ws().SetDisplayFilter(2); // "ALL", "Unfiled", "Business", ...
    // The filter counts entries of the display list, where "ALL" and "Unfiled" come first, so
    // "Business" is entry 2 although the notes store it as category 1. The check guards the index
    // used just above.
    ASSERT_EQ(ws().categories.displayEntries()[2].text, "Business");
    select("Work");
    // The category button takes the top-level notes in view, not just the selected "Work", so
    // "Secret" is written too. "Open" is missing because sub-notes were not asked for.
    exportAs(ExportNotesForm::ExportCategory, kExportPrivate);
    EXPECT_EQ(body(), "\r\n- Secret\r\npin\r\n\r\n- Work\r\n");

    // "Shopping" is out of view under this filter and is exported all the same. Of the three
    // top-level notes "Secret" is private and stays out, which leaves two.
    const ExportOutcome all = exportAs(ExportNotesForm::ExportAll, 0);
    EXPECT_EQ(all.notesWritten, 2);
    EXPECT_EQ(body(), "\r\n- Shopping\r\nmilk\r\neggs\r\n\r\n- Work\r\n");
    // The view is put back: the filter and the selected note.
    EXPECT_EQ(ws().display().filterIndex, 2);
    EXPECT_FALSE(shown("Shopping"));
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), fx.find(ws().document().visibleTree(), "Work"));
}

TEST_F(TextExportTest, HiddenPrivateNotesAreNeverExported)
{
    loadSample();
    ws().display().privateHidden = true;
    // The flag alone changes only the display state; the refresh brings the visible tree in line
    // with it before anything is selected.
    ws().RefreshTree();
    ASSERT_FALSE(shown("Secret"));
    select("Work");
    // The private option does not reach notes that are hidden from view. "Open" stands at the top
    // level while its parent is hidden, so it gets one dash here, where it has two when "Secret"
    // is shown.
    exportAs(ExportNotesForm::ExportAll, kExportSubNotes | kExportPrivate);
    // Its public sub-note is shown (and so exported) while it is hidden.
    EXPECT_EQ(body(), "\r\n- Shopping\r\nmilk\r\neggs\r\n\r\n-- Urgent\r\n\r\n--- Aisle\r\nthree\r\n"
                      "\r\n---- Map<Picture>\r\n\r\n- Open\r\nvisible\r\n\r\n- Work\r\n");
}

TEST_F(TextExportTest, NothingToStartFromShowsTheErrorsAndLeavesTheHeader)
{
    ScriptedUi ui;
    NoteStore store;
    NoteTree tree;
    tree.setStore(&store);
    const TextExport exporter(tree, store, ui);
    struct Case {
        int options;
        bool withNotes;
        const char* title;
    };
    // An empty tree gives error 1 with or without the top-level option. A tree with notes, but no
    // start note and no such option, gives error 2.
    for (const Case& c :
         {Case{0, false, "Export Error #1"}, Case{kExportAllTopLevel, false, "Export Error #1"},
          Case{0, true, "Export Error #2"}}) {
        // The note stays in the tree once it is added, so the cases that need an empty tree have
        // to come before this one in the list.
        if (c.withNotes && tree.isEmpty()) {
            NoteRecord note;
            note.title = "A";
            store.setWithGrowth(0, note);
            tree.insertItem(nullptr, "A", 0, 1, 0);
        }
        ui.shown.clear();
        const ExportOutcome outcome = exporter.ExportNotes(nullptr, c.options, out, "/db.pdb");
        EXPECT_EQ(outcome.status, ExportOutcome::Status::NoItems) << c.title;
        ASSERT_EQ(ui.shown.size(), 1u) << c.title;
        EXPECT_EQ(ui.shown[0].title, c.title);
        EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
        // The header is already in the file when the export finds that it has nowhere to start, so
        // the file ends right after the separator.
        EXPECT_TRUE(readFile(out).endsWith("====================\r\n\r\n"));
    }
    // A selected note of another tree with bit 4 over this empty one.
    NoteTree emptyTree;
    NoteTree other;
    // The start note is not null, but the tree being exported is empty. That combination is a
    // different error from having no start note at all.
    TreeItem* foreign = other.insertItem(nullptr, "X", 0, 1, 0);
    ui.shown.clear();
    TextExport(emptyTree, store, ui).ExportNotes(foreign, kExportAllTopLevel, out, "/db.pdb");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Export Error #3");
}

TEST_F(TextExportTest, DeletingWithoutSubNotesIsRefusedAfterTheFileIsWritten)
{
    loadSample();
    select("Shopping");
    fx.ui.shown.clear();
    // Deleting is asked for without the sub-notes option. "Shopping" has sub-notes that would be
    // lost unexported, so the deletion is refused, but the text of the selected note is written
    // first.
    exportAs(ExportNotesForm::ExportSelected, kExportDelete);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "Export Error #4");
    EXPECT_EQ(fx.ui.shown[0].text, "Error : Cannot delete notes unless sub-notes are also exported !");
    EXPECT_EQ(body(), "\r\n- Shopping\r\nmilk\r\neggs\r\n");
    EXPECT_TRUE(shown("Shopping"));
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(TextExportTest, DeletionAsksNamingUnexportedPrivateNotes)
{
    ASSERT_TRUE(fx.load({{0, 0, 0, "Keep"},
                         {0, 0, 0, "Trip"},
                         {1, 0, kAttrPrivate, "Hotel"},
                         {1, 0, kAttrPrivate, "Flight"},
                         {1, 0, 0, "Route"}}));
    select("Trip");

    fx.ui.setNextAnswer(Ui::Answer::No);
    fx.ui.shown.clear();
    // The count in the warning covers the private notes that this export leaves out: "Hotel" and
    // "Flight" make 2, while "Route" is public and exported.
    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes | kExportDelete);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "Warning - Deleting sub-notes");
    EXPECT_EQ(fx.ui.shown[0].text, "Warning : Selected note and all sub-notes are about to be deleted !\n"
                                   "2 private notes were not exported and will be deleted too !\n"
                                   "Do you wish to continue ?");
    EXPECT_EQ(fx.ui.shown[0].buttons, Ui::Buttons::YesNo);
    EXPECT_TRUE(shown("Hotel"));
    // Answering No keeps the notes and leaves the document unmodified, although the export itself
    // has run.
    EXPECT_FALSE(ws().document().isModified());

    fx.ui.setNextAnswer(Ui::Answer::Yes);
    fx.ui.shown.clear();
    exportAs(ExportNotesForm::ExportSelected, kExportSubNotes | kExportDelete | kExportPrivate);
    // With the private option nothing is left unexported, so the line that counts such notes drops
    // out of the question.
    EXPECT_EQ(fx.ui.shown[0].text, "Warning : Selected note and all sub-notes are about to be deleted !\n"
                                   "Do you wish to continue ?");
    EXPECT_EQ(body(), "\r\n- Trip\r\n\r\n-- Hotel\r\n\r\n-- Flight\r\n\r\n-- Route\r\n");
    // Deleting "Trip" takes its three sub-notes along, and the neighbour "Keep" is untouched.
    EXPECT_EQ(Outline(ws().document().visibleTree()), "Keep");
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(TextExportTest, DeletingAllAsksOnceAndDeletesEveryShownNote)
{
    loadSample();
    select("Work");
    fx.ui.setNextAnswer(Ui::Answer::Yes);
    fx.ui.shown.clear();
    exportAs(ExportNotesForm::ExportAll, kExportSubNotes | kExportDelete | kExportPrivate);
    // There are three top-level notes to delete but one question for the whole export.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "Warning - Deleting all notes");
    EXPECT_TRUE(ws().document().visibleTree().isEmpty());
    // The pattern has a space right after the first dash, so it matches only top-level blocks:
    // "Shopping", "Secret" and "Work". Deeper blocks start with at least two dashes.
    EXPECT_EQ(body().count("\r\n- "), 3);
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(TextExportTest, AFileThatCannotBeWrittenIsReportedAndNothingIsDeleted)
{
    loadSample();
    select("Shopping");
    ASSERT_TRUE(writeFile(dir.filePath("plain"), "x"));
    // A path below a plain file fails on account of the file system's structure, not of access
    // rights, so the result does not depend on which user runs the test.
    out = dir.filePath("plain/out.txt"); // below a file: cannot be created
    fx.ui.shown.clear();
    const ExportOutcome outcome = exportAs(ExportNotesForm::ExportSelected, kExportSubNotes | kExportDelete);
    EXPECT_EQ(outcome.status, ExportOutcome::Status::WriteFailed);
    // The one message is the error. The question about deleting does not appear, because without a
    // written file there must be no deletion.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].title, "Export Error");
    EXPECT_TRUE(fx.ui.shown[0].text.contains("out.txt"));
    EXPECT_TRUE(shown("Shopping"));
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(TextExportTest, TheOpenDatabaseIsNeverOverwritten)
{
    ScriptedUi ui;
    NoteStore store;
    NoteTree tree;
    const QString db = dir.filePath("notes.pdb");
    ASSERT_TRUE(writeFile(db, "database bytes"));
    const ExportOutcome outcome =
        TextExport(tree, store, ui).ExportNotes(nullptr, kExportAllTopLevel, dir.path() + "/./notes.pdb", db);
    EXPECT_EQ(outcome.status, ExportOutcome::Status::WriteFailed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.endsWith("It is the open database."));
    // The refusal has to come before the file is opened for writing, since opening would already
    // have emptied it.
    EXPECT_EQ(readFile(db), "database bytes");
}

TEST_F(TextExportTest, FormOffersTheNextFreeNameAndKeepsItsSettings)
{
    const QString db = dir.filePath("notes.pdb");
    ASSERT_TRUE(writeFile(dir.filePath("Export001.txt"), "1"));
    ASSERT_TRUE(writeFile(dir.filePath("Export002.txt"), "2"));
    // Only this setting is stored beforehand. The other values checked on the first form are
    // therefore its defaults: no deletion, and the sub-notes combined.
    fx.profile.writeInt(settings::kExportSection, settings::kExportSubNotesKey, 1);

    ExportNotesForm form(fx.profile, db, false);
    // Numbers 001 and 002 are taken by files in the database's directory, so the form offers 003.
    EXPECT_EQ(QFileInfo(form.fileName).fileName(), "Export003.txt");
    EXPECT_EQ(form.exportSubNotes, 1);
    EXPECT_EQ(form.deleteExported, 0);
    EXPECT_EQ(form.options(), kExportSubNotes | kExportCombine);

    form.fileName.clear();
    fx.ui.shown.clear();
    // An empty name keeps the form from being accepted; the user is told, and the same form can be
    // filled in and accepted afterwards.
    EXPECT_FALSE(form.accept(fx.ui, fx.profile));
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Error : Need a valid export file name to continue !");
    EXPECT_EQ(fx.ui.shown[0].icon, Ui::Icon::Information);

    form.fileName = out;
    form.exportSubNotes = 0;
    form.deleteExported = 1;
    EXPECT_TRUE(form.accept(fx.ui, fx.profile));
    // The default of -1 tells a stored 0 from a key that was not written. The value 1 put into the
    // profile at the start has been replaced.
    EXPECT_EQ(fx.profile.readInt(settings::kExportSection, settings::kExportSubNotesKey, -1), 0);
    EXPECT_EQ(fx.profile.readInt(settings::kExportSection, settings::kCombineSubNotesKey, -1), 1);
    EXPECT_EQ(fx.profile.readInt(settings::kExportSection, settings::kDeleteExportedKey, -1), 1);

    // The last argument says that private notes are hidden. The form then leaves the private
    // option out even if its field is set to 1, in keeping with the rule that hidden notes are not
    // exported.
    ExportNotesForm hidden(fx.profile, db, true);
    hidden.exportPrivate = 1;
    EXPECT_FALSE(hidden.privateEnabled());
    EXPECT_EQ(hidden.options() & kExportPrivate, 0);
    // A new form starts from what the accepted one saved.
    EXPECT_EQ(hidden.deleteExported, 1);

    // No file stands for a cancelled dialog, which must leave the name in the form as it was.
    fx.ui.setNextSaveFile(std::nullopt);
    form.browse(fx.ui);
    EXPECT_EQ(form.fileName, out);
    EXPECT_TRUE(fx.ui.fileChoices.back().confirmOverwrite);
    EXPECT_EQ(fx.ui.fileChoices.back().filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
}

} // namespace
} // namespace brenmoor::test
