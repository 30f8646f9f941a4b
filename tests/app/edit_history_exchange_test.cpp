// Undo and redo of the category editor's commands, the imports and the export that
// deletes what it wrote: one step each, back to the same file bytes.

#include "app/workspace.h"
#include "app/workspace_categories.h"
#include "exchange/outline_import.h"
#include "exchange/text_commands.h"
#include "storage/notes_format.h"
#include "support/notes_builder.h"
#include "support/test_support.h"
#include "tree/edit_history.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brenmoor {
namespace {

using test::NoteSpec;
using N = NoteSpec;

constexpr quint8 kShown = kFlagVisible;
constexpr quint8 kOpen = kFlagVisible | kFlagExpanded;

// Categories of the template: Unfiled (0), Business (1), Personal (2).
// A (Business) with a private and a read-only sub-note, B (Personal) with one, C unfiled.
const std::vector<NoteSpec> kNotes = {
    N(0, kOpen, 1, "A", "\r\nalpha"),
    N(1, kShown, kAttrPrivate | 1, "A1", "\r\none"),
    N(1, kShown | kFlagReadOnly, 1, "A2"),
    N(0, kShown, 2, "B", "\r\nbeta"),
    N(1, kShown, 2, "B1"),
    N(0, kShown, 0, "C"),
};

const QByteArray kOutline = R"(<opml version="2.0"><body><outline text="N" _note="n body">
    <outline text="N1"><outline text="N11"/></outline><outline text="N2"/></outline>
    <outline text="M"/></body></opml>)";

class EditHistoryExchangeTest : public ::testing::Test {
public:
    test::WorkspaceFixture fx;
    Workspace& ws = fx.workspace;
    std::unique_ptr<WorkspaceCategories> categories;
    QTemporaryDir dir;

    void load()
    {
        categories.reset();
        ASSERT_TRUE(fx.load(kNotes));
        categories = std::make_unique<WorkspaceCategories>(ws);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        load();
    }
    EditHistory& history() { return ws.document().history(); }
    CategoryEditor& editor() { return categories->editor(); }

    QByteArray bytes()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ws.WriteDatabaseTo(buffer, ws.document().path()));
        return buffer.data();
    }
    TreeItem* select(const QByteArray& title)
    {
        TreeItem* item = fx.find(ws.document().visibleTree(), title);
        if (item)
            ws.document().visibleTree().selectItem(item);
        return item;
    }
    QString file(const QString& name, const QByteArray& contents)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, contents));
        return path;
    }
    QString exported() const { return dir.filePath(QStringLiteral("out.txt")); }
    // Shows only the category named name (as the Display combo does).
    void showCategory(const QByteArray& name)
    {
        const auto& entries = ws.categories.displayEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == name)
                ws.SetDisplayFilter(int(i));
    }

    // What the user sees of the categories besides the file: both combos' lists and
    // the slot a new category takes.
    QByteArray categoryView() const
    {
        QByteArray view;
        for (const ComboEntry& entry : ws.categories.displayEntries())
            view += entry.text + (entry.entry ? QByteArray::number(entry.entry->slot) : "-") + ' ';
        view += '|';
        for (const ComboEntry& entry : ws.categories.itemCategoryEntries())
            view += entry.text + ' ';
        view += "| free " + QByteArray::number(ws.categories.firstFreeCategory());
        return view;
    }
    // The category the Display combo shows.
    QByteArray shownCategory() const
    {
        const auto& shown = ws.categories.displayEntries();
        const int filter = ws.display().filterIndex;
        return filter >= 0 && size_t(filter) < shown.size() ? shown[size_t(filter)].text : "?";
    }
    QByteArray outline() const { return test::Outline(ws.document().visibleTree()); }
};

struct StepCase {
    const char* label;
    const char* name; // the step's name
    const char* selected;
    std::function<void(EditHistoryExchangeTest&)> run;
    int questions; // messages the command shows, once
};

TEST_F(EditHistoryExchangeTest, EachCommandIsOneStepThatUndoesAndRedoesToTheSameBytes)
{
    const QByteArray longText = QByteArray("a line of an imported file\n").repeated(2400); // three parts
    const StepCase cases[] = {
        {"add", "New Category", "A", [](auto& t) { t.editor().AddCategory("Travel"); }, 0},
        {"rename", "Rename Category", "A", [](auto& t) { t.editor().RenameCategory("Business", "Work"); }, 0},
        {"merge", "Merge Category", "A", [](auto& t) { t.editor().RenameCategory("Business", "Personal"); },
         1},
        {"delete", "Delete Category", "B", [](auto& t) { t.editor().DeleteCategory("Personal"); }, 1},
        {"delete the shown category", "Delete Category", "A",
         [](auto& t) {
             t.showCategory("Business");
             t.select("A");
             t.editor().DeleteCategory("Business");
         },
         1},
        {"text import", "Import Note", "B",
         [](auto& t) {
             ImportTextFileAfter(t.ws, t.file("in.txt", "hello\nyou"),
                                 t.ws.document().visibleTree().selectedItem());
         },
         0},
        {"text import in parts", "Import Note", "A1",
         [&longText](auto& t) {
             ImportTextFileAfter(t.ws, t.file("long.txt", longText),
                                 t.ws.document().visibleTree().selectedItem());
         },
         1},
        {"outline import", "Import Outline", "A",
         [](auto& t) {
             ImportOutlineFile(t.ws, t.file("in.opml", kOutline),
                               t.ws.document().visibleTree().selectedItem());
         },
         0},
        {"export deleting the selected branch", "Export", "A",
         [](auto& t) {
             RunTextExport(t.ws, t.ws.displayRefresh(), ExportNotesForm::ExportSelected,
                           kExportSubNotes | kExportDelete | kExportPrivate, t.exported());
         },
         1},
        {"export deleting every note", "Export", "B",
         [](auto& t) {
             RunTextExport(t.ws, t.ws.displayRefresh(), ExportNotesForm::ExportAll,
                           kExportSubNotes | kExportDelete | kExportPrivate, t.exported());
         },
         1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        load();
        QFile::remove(exported());
        ASSERT_TRUE(select(c.selected));
        const QByteArray before = bytes();
        const QByteArray outlineBefore = outline();
        const QByteArray categoriesBefore = categoryView();
        const qint32 nextIdBefore = ws.document().nextNoteId();
        EXPECT_FALSE(history().canUndo());

        const size_t shownBefore = fx.ui.shown.size();
        c.run(*this);
        EXPECT_EQ(fx.ui.shown.size() - shownBefore, size_t(c.questions));
        const QByteArray after = bytes();
        const QByteArray outlineAfter = outline();
        const QByteArray categoriesAfter = categoryView();
        const QByteArray written = test::readFile(exported());
        ASSERT_NE(after, before);
        ASSERT_EQ(history().count(), 1);
        EXPECT_EQ(history().undoName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(ws.document().isModified());

        const size_t shownDone = fx.ui.shown.size();
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(ws.Undo());
            EXPECT_EQ(bytes(), before);
            EXPECT_EQ(categoryView(), categoriesBefore);
            EXPECT_EQ(ws.document().nextNoteId(), nextIdBefore);
            EXPECT_FALSE(ws.document().isModified());
            EXPECT_EQ(history().redoName(), QString::fromUtf8(c.name));
            // The export's file stays as it was written.
            EXPECT_EQ(test::readFile(exported()), written);

            ASSERT_TRUE(ws.Redo());
            EXPECT_EQ(bytes(), after);
            EXPECT_EQ(outline(), outlineAfter);
            EXPECT_EQ(categoryView(), categoriesAfter);
            EXPECT_TRUE(ws.document().isModified());
        }
        ASSERT_TRUE(ws.Undo());
        // The Display filter is the view and stays; showing every category, the tree is
        // as it was.
        if (shownCategory() == "ALL")
            EXPECT_EQ(outline(), outlineBefore);
        else
            EXPECT_EQ(shownCategory(), "Unfiled"); // where the deletion left it
        // Undo and redo never ask again.
        EXPECT_EQ(fx.ui.shown.size(), shownDone);
    }
}

TEST_F(EditHistoryExchangeTest, CategoryStepsUndoInTurnAndKeepTheDisplayOnItsCategory)
{
    const QByteArray original = bytes();
    const QByteArray originalView = categoryView();
    ASSERT_TRUE(editor().AddCategory("Travel"));
    ASSERT_TRUE(editor().RenameCategory("Business", "Work"));
    showCategory("Personal");
    const QByteArray renamedView = categoryView();
    ASSERT_EQ(shownCategory(), "Personal");
    ASSERT_TRUE(select("B"));
    ASSERT_TRUE(editor().DeleteCategory("Travel")); // no note in it: no question
    EXPECT_EQ(history().count(), 3);

    ASSERT_TRUE(ws.Undo()); // Travel back, and the Display combo still on Personal
    EXPECT_EQ(categoryView(), renamedView);
    EXPECT_EQ(shownCategory(), "Personal");
    EXPECT_EQ(outline(), "B(B1)");
    ASSERT_TRUE(ws.Undo());
    ASSERT_TRUE(ws.Undo());
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(categoryView(), originalView);
    EXPECT_EQ(shownCategory(), "Personal");

    // A new category takes the slot the undone one had, with the same ID.
    ASSERT_TRUE(ws.Redo());
    const QByteArray addedBytes = bytes();
    ASSERT_TRUE(ws.Undo());
    ASSERT_TRUE(editor().AddCategory("Travel"));
    EXPECT_EQ(bytes(), addedBytes);
    EXPECT_FALSE(history().canRedo());
}

TEST_F(EditHistoryExchangeTest, ARefusedImportLeavesNoStep)
{
    ASSERT_TRUE(select("A"));
    ws.RenameNote(select("C"), QByteArrayLiteral("C2"));
    ASSERT_EQ(history().count(), 1);
    EXPECT_EQ(ImportOutlineFile(ws, file("bad.opml", "<opml><body>&bad;</body></opml>"), select("A")), 0);
    ImportTextFileAfter(ws, file("empty.txt", ""), select("A"));
    EXPECT_EQ(editor().RenameCategory("Unfiled", "Other"), false);
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoName(), "Rename");
}

} // namespace
} // namespace brenmoor
