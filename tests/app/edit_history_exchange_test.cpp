// Undo and redo of the category editor's commands, the imports and the export that
// deletes what it wrote: rows of the undo step table, and what those steps restore
// besides the file (the category lists, the Display filter, the exported file).

#include "undo_step_table.h"

#include "app/workspace_categories.h"
#include "categories/category_editor.h"
#include "exchange/outline_import.h"
#include "exchange/text_commands.h"

#include <QFile>

#include <memory>

namespace brenmoor::test {
namespace {

// Two top-level entries, one with a nested sub-outline.
const QByteArray kOutline = R"(<opml version="2.0"><body><outline text="N" _note="n body">
    <outline text="N1"><outline text="N11"/></outline><outline text="N2"/></outline>
    <outline text="M"/></body></opml>)";

// Runs command on the category editor of the workspace, as the Edit Categories
// dialog's buttons do.
void WithEditor(UndoStepTest& t, const std::function<void(CategoryEditor&)>& command)
{
    // The editor lives only for this call and is gone by the time a row's step is undone or
    // redone, so whatever the step needs then must be held outside this object.
    WorkspaceCategories categories(t.ws);
    command(categories.editor());
}

// Shows only the category named name, as the Display combo does.
void ShowCategory(Workspace& ws, const QByteArray& name)
{
    // The filter is set by position in the Display list, so the name is looked up anew on each
    // call. Without a match the filter stays as it was and nothing fails here.
    const auto& entries = ws.categories.displayEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == name)
            ws.SetDisplayFilter(int(i));
}

// An ASSERT in a helper ends the helper alone: the calling row or test goes on, with the failure
// recorded.
void ImportText(UndoStepTest& t, const QString& name)
{
    ASSERT_TRUE(ImportTextFileAfter(t.ws, t.file(name), t.tree().selectedItem()).first);
}

// kExportDelete takes the exported notes out of the database, which is the part that an undo can
// bring back. Requiring the status Written makes an export that wrote nothing fail here and not in
// a later comparison.
void ExportDeleting(UndoStepTest& t, ExportNotesForm::Button button)
{
    const ExportOutcome outcome =
        RunTextExport(t.ws, t.ws.displayRefresh(), button, kExportSubNotes | kExportDelete | kExportPrivate,
                      t.file(QStringLiteral("out.txt")));
    ASSERT_EQ(outcome.status, ExportOutcome::Status::Written);
}

// The default database has Unfiled, Business (A), Personal (B) and Travel.
const UndoRow kFeatureRows[] = {
    {.name = "NewCategory",
     .stepName = "New Category",
     .select = "A",
     .run =
         [](UndoStepTest& t) {
             WithEditor(t, [](CategoryEditor& e) { ASSERT_TRUE(e.AddCategory("Home")); });
         },
     .undoSelects = "A",
     .redoSelects = "A"},
    {.name = "RenameCategory",
     .stepName = "Rename Category",
     .select = "A",
     .run =
         [](UndoStepTest& t) {
             WithEditor(t, [](CategoryEditor& e) { ASSERT_TRUE(e.RenameCategory("Business", "Work")); });
         },
     .undoSelects = "A",
     .redoSelects = "A"},
    {.name = "MergeCategory",
     .stepName = "Merge Category",
     .select = "A",
     .run =
         [](UndoStepTest& t) {
             // Personal exists already in the default database, so renaming Business to it merges
             // the two: the same call as in the row above gives another step name and asks a
             // question.
             WithEditor(t, [](CategoryEditor& e) { ASSERT_TRUE(e.RenameCategory("Business", "Personal")); });
         },
     .undoSelects = "A",
     .redoSelects = "A",
     .questions = 1},
    {.name = "DeleteCategory",
     .stepName = "Delete Category",
     .select = "B",
     .run =
         [](UndoStepTest& t) {
             WithEditor(t, [](CategoryEditor& e) { ASSERT_TRUE(e.DeleteCategory("Personal")); });
         },
     .undoSelects = "B",
     .redoSelects = "B",
     .questions = 1},
    {.name = "DeleteTheShownCategory",
     .stepName = "Delete Category",
     .select = "A",
     .run =
         [](UndoStepTest& t) {
             // The row's prepare function has set the Display to Business, so the category deleted
             // is the very one that the filter points at.
             WithEditor(t, [](CategoryEditor& e) { ASSERT_TRUE(e.DeleteCategory("Business")); });
         },
     .questions = 1,
     .prepare = [](UndoStepTest& t) { ShowCategory(t.ws, "Business"); }},
    {.name = "ImportTextNote",
     .stepName = "Import Note",
     .select = "B",
     .run = [](UndoStepTest& t) { ImportText(t, QStringLiteral("in.txt")); },
     .undoSelects = "B",
     .prepare = [](UndoStepTest& t) { writeFile(t.file(QStringLiteral("in.txt")), "hello\nyou"); }},
    {.name = "ImportTextInParts",
     .stepName = "Import Note",
     .select = "A1",
     .run = [](UndoStepTest& t) { ImportText(t, QStringLiteral("long.txt")); },
     .undoSelects = "A1",
     .questions = 1, // the file is split into three notes
     .prepare =
         [](UndoStepTest& t) {
             // 2,400 lines of 27 characters make 64,800, more than two full notes of 28,672
             // characters (57,344) can hold and less than three.
             writeFile(t.file(QStringLiteral("long.txt")),
                       QByteArray("a line of an imported file\n").repeated(2400));
         }},
    {.name = "ImportOutline",
     .stepName = "Import Outline",
     .select = "A",
     .run =
         [](UndoStepTest& t) {
             // The count covers nested entries too: N, N1, N11, N2 and M make 5. N is the first of
             // them at the top level, and it is the note a redo selects.
             ASSERT_EQ(ImportOutlineFile(t.ws, t.file(QStringLiteral("in.opml")), t.tree().selectedItem()),
                       5);
         },
     .undoSelects = "A",
     .redoSelects = "N",
     .prepare = [](UndoStepTest& t) { writeFile(t.file(QStringLiteral("in.opml")), kOutline); }},
    {.name = "ExportDeletingTheSelectedBranch",
     .stepName = "Export",
     .select = "A",
     .run = [](UndoStepTest& t) { ExportDeleting(t, ExportNotesForm::ExportSelected); },
     .undoSelects = "A",
     .questions = 1},
    {.name = "ExportDeletingEveryNote",
     .stepName = "Export",
     .select = "B",
     .run = [](UndoStepTest& t) { ExportDeleting(t, ExportNotesForm::ExportAll); },
     .undoSelects = "B",
     .questions = 1},
};

// Runs the parameterised tests of UndoStepTest once for each row. GoogleTest needs unique test
// names without spaces or punctuation, so the step names cannot serve: "Delete Category" and
// "Import Note" each occur twice.
INSTANTIATE_TEST_SUITE_P(Exchange, UndoStepTest, ::testing::ValuesIn(kFeatureRows), UndoRowName);

// Fixture for tests that need several category commands in a row or look at more than a table row
// can state. Its SetUp stands in for the one of UndoStepTest, and one category editor serves the
// whole test, across reloads of the database.
class CategoryStepTest : public UndoStepTest {
public:
    // Held by pointer because it is made in SetUp, after the database is loaded. As a member of
    // the derived class it is destroyed before the workspace it was built on.
    std::unique_ptr<WorkspaceCategories> categories;

    void SetUp() override
    {
        ASSERT_TRUE(fx.load(DefaultNotes(), DefaultAppInfo()));
        categories = std::make_unique<WorkspaceCategories>(ws);
    }
    CategoryEditor& editor() { return categories->editor(); }
    // Both combos' lists in their order and the slot a new category takes.
    QByteArray lists() const
    {
        // Flattens everything into one string so that a single comparison covers names, order,
        // slots and the next free slot. A Display entry is its text and slot run together, as in
        // "Travel3 ", with "-" for an entry that stands for no category.
        QByteArray view;
        for (const ComboEntry& entry : ws.categories.displayEntries())
            view += entry.text + (entry.entry ? QByteArray::number(entry.entry->slot) : "-") + ' ';
        view += '|';
        for (const ComboEntry& entry : ws.categories.itemCategoryEntries())
            view += ' ' + entry.text;
        return view + " | free " + QByteArray::number(ws.categories.firstFreeCategory());
    }
    QByteArray shownCategory() const
    {
        // An index outside the list gives "?", which equals no expected name, so a stale filter
        // shows up as a failed comparison and not as a read past the end.
        const auto& shown = ws.categories.displayEntries();
        const int filter = ws.display().filterIndex;
        return filter >= 0 && size_t(filter) < shown.size() ? shown[size_t(filter)].text : "?";
    }
};

TEST_F(CategoryStepTest, UndoAndRedoPutBackBothListsInTheirOrder)
{
    const std::function<bool(CategoryEditor&)> commands[] = {
        [](CategoryEditor& e) { return e.AddCategory("Home"); },
        // A renamed category moves to the end of the lists.
        [](CategoryEditor& e) { return e.RenameCategory("Business", "Work"); },
        [](CategoryEditor& e) { return e.RenameCategory("Business", "Personal"); },
        // The freed slot is the next one handed out, not the lowest.
        [](CategoryEditor& e) { return e.DeleteCategory("Personal"); },
    };
    for (const auto& command : commands) {
        // Each command starts from the default categories, since the one before it has renamed,
        // merged or removed some of them.
        ASSERT_TRUE(fx.load(DefaultNotes(), DefaultAppInfo()));
        ASSERT_TRUE(editor().DeleteCategory("Travel")); // slot 3 free, before the lowest
        // Taken after Travel is gone, so the single Undo below has to stop at this point and not
        // go back to the lists as loaded.
        const QByteArray before = lists();
        ASSERT_TRUE(command(editor()));
        const QByteArray after = lists();
        // Without this a command that changed nothing would pass both comparisons below.
        ASSERT_NE(after, before);
        ASSERT_TRUE(ws.Undo());
        EXPECT_EQ(lists(), before);
        ASSERT_TRUE(ws.Redo());
        EXPECT_EQ(lists(), after);
    }
}

TEST_F(CategoryStepTest, TheDisplayStaysOnTheCategoryItShows)
{
    ASSERT_TRUE(editor().RenameCategory("Business", "Work")); // Work is last in the lists now
    // The filter is kept as an index. Adding, renaming and undoing shift the entries, so the index
    // has to be moved along or the Display would end up on a neighbour.
    ShowCategory(ws, "Work");
    ASSERT_TRUE(editor().AddCategory("Home"));
    ASSERT_TRUE(ws.Undo());
    ASSERT_TRUE(ws.Undo()); // Business back in its old place
    EXPECT_EQ(shownCategory(), "Business");
    // Only A and its sub-notes are in Business, so the tree confirms that the notes are filtered
    // by the same category that the combo names.
    EXPECT_EQ(Outline(tree()), "A+(A1,A2)");
    ASSERT_TRUE(ws.Redo());
    EXPECT_EQ(shownCategory(), "Work");

    // A category that an undo takes away leaves the Display on "ALL".
    ASSERT_TRUE(ws.Redo());
    ShowCategory(ws, "Home");
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(shownCategory(), "ALL");
    // With the filter gone the notes of the other categories are back as well, not just the combo
    // text.
    EXPECT_EQ(Outline(tree()), "A+(A1,A2),B(B1),C,P");
}

TEST_F(CategoryStepTest, ANewCategoryAfterAnUndoneOneTakesItsSlotAndId)
{
    ASSERT_TRUE(editor().AddCategory("Home"));
    const QByteArray added = bytes();
    ASSERT_TRUE(ws.Undo());
    ASSERT_TRUE(editor().AddCategory("Home"));
    // Equal bytes mean that the undo also gave back the slot and the id. A counter left advanced
    // would be saved with the second Home and make the files differ.
    EXPECT_EQ(bytes(), added);
    EXPECT_FALSE(history().canRedo());
}

TEST_F(CategoryStepTest, TheExportedFileStaysWhenTheDeletionIsUndone)
{
    ASSERT_TRUE(select("A"));
    ExportDeleting(*this, ExportNotesForm::ExportSelected);
    const QByteArray written = readFile(file(QStringLiteral("out.txt")));
    // Two empty results would compare equal at the end of the test, so the file must have content
    // before the undo.
    ASSERT_FALSE(written.isEmpty());
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(Outline(tree()), "A+(A1,A2),B(B1),C,P");
    EXPECT_EQ(readFile(file(QStringLiteral("out.txt"))), written);
}

TEST_F(CategoryStepTest, RefusedCommandsLeaveNoStep)
{
    // Gives the history one known step. At the end both the count and the name are checked, so a
    // refused command can neither add a step nor put its own in place of this one.
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    ASSERT_EQ(history().count(), 1);
    // The entity &bad; is declared nowhere, so the file is not well-formed XML and the import has
    // to report 0 notes.
    writeFile(file(QStringLiteral("bad.opml")), "<opml><body>&bad;</body></opml>");
    EXPECT_EQ(ImportOutlineFile(ws, file(QStringLiteral("bad.opml")), select("A")), 0);
    writeFile(file(QStringLiteral("empty.txt")), "");
    ImportTextFileAfter(ws, file(QStringLiteral("empty.txt")), select("A"));
    EXPECT_FALSE(editor().RenameCategory("Unfiled", "Other"));
    // The answer has to be set beforehand, as the question is asked from inside DeleteCategory.
    ui().setNextAnswer(Ui::Answer::Cancel);
    EXPECT_FALSE(editor().DeleteCategory("Business"));
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoName(), "Rename");
}

} // namespace
} // namespace brenmoor::test
