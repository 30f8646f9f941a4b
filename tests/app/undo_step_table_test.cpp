/*
 * Holds each command's undo step to three things at once: the file bytes, the modified mark and
 * the selected note. A row carries its command as a lambda that receives the running test, so the
 * fixture's workspace, scripted answers and temporary folder are the only state that row, test
 * body and helpers share. The body loads the row's notes or the default ones, lets the row prepare
 * and select, runs the command, then drives undo and redo by itself. The rows at the end rely on
 * the titles, categories and nesting of the default notes.
 */
#include "undo_step_table.h"

#include "app/workspace_categories.h"
#include "categories/category_editor.h"
#include "pictures/bmp_builder.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_flows.h"
#include "pictures/picture_ports.h"
#include "pictures/resize_choice.h"

namespace brenmoor::test {

namespace {

constexpr quint8 kShown = kFlagVisible;
// Only A is loaded expanded, which is the "+" in the outline "A+(A2),B(B1),C,P"; B has a sub-note
// too but starts collapsed.
constexpr quint8 kOpen = kFlagVisible | kFlagExpanded;

// A stripe pattern of width x height, as a 1-bit bitmap file.
QByteArray StripedBitmap(int width, int height)
{
    BmpSpec form;
    form.width = width;
    form.height = height;
    // Vertical stripes four pixels wide: x 0 to 3 gives true, 4 to 7 false, 8 to 11 true, the same
    // in every line.
    form.pixel = [](int x, int) { return (x / 4) % 2 == 0; };
    return BuildBmp(form);
}

// The size dialog answered with its preselected size.
class DefaultSizePictureUi : public PictureUi {
public:
    // Answers at once from the model's initial indices, so a picture import runs without a
    // scripted size.
    std::optional<PictureSize> chooseSize(const ResizeChoice& model) override
    {
        return ResizeChoice::chosenSize(model.initialWidthIndex(), model.initialHeightIndex());
    }
};

} // namespace

std::vector<NoteSpec> UndoFixture::DefaultNotes()
{
    // 160 pixels at one bit each make 20 bytes a line, times 125 lines. Setting the top four bits
    // of the first byte keeps the picture from being blank.
    QByteArray rows(20 * 125, '\0');
    rows[0] = char(0xF0);
    NoteSpec picture(0, kShown | kFlagPicture, 0, "P", {}, 160, 125, PackPicture(rows));
    // The notes stand in file order and the first argument is the depth, so A1 and A2 at depth 1
    // belong to A before them. The low bits of the third argument are the category number, and a
    // text starts with the line break that follows the title.
    return {
        NoteSpec(0, kOpen, 1, "A", "\r\nalpha"),
        NoteSpec(1, kShown, kAttrPrivate | 1, "A1", "\r\none"),
        NoteSpec(1, kShown | kFlagReadOnly, 1, "A2"),
        NoteSpec(0, kShown, 2, "B", "\r\nbeta"),
        NoteSpec(1, kShown, 2, "B1"),
        NoteSpec(0, kShown, 0, "C"),
        picture,
    };
}

QByteArray UndoFixture::DefaultAppInfo()
{
    // The numbers here are the ones the default notes carry. No default note uses 3, so moving one
    // to Travel is sure to change the file.
    return AppInfoWithCategories({{0, "Unfiled"}, {1, "Business"}, {2, "Personal"}, {3, "Travel"}});
}

TEST_P(UndoStepTest, EachRowUndoesAndRedoesToTheSavedBytes)
{
    const UndoRow& row = GetParam();
    ASSERT_TRUE(dir.isValid());
    // An empty list or app info stands for the default, so a row cannot ask for a database without
    // notes this way.
    ASSERT_TRUE(fx.load(row.notes.empty() ? DefaultNotes() : row.notes,
                        row.appInfo.isEmpty() ? DefaultAppInfo() : row.appInfo));
    // Runs before the selection, so the title is looked up in the tree as the row's preparation
    // left it. A failed ASSERT inside such a lambda leaves only the lambda, not this test body.
    if (row.prepare)
        row.prepare(*this);
    if (row.select) {
        ASSERT_TRUE(select(row.select)) << row.select;
    }
    // Loading and preparing must leave no step behind, or the count of one and the undo back to
    // the first save would not hold.
    ASSERT_FALSE(history().canUndo());

    // Saved before the command: the clean point.
    const QByteArray a = save();
    ASSERT_FALSE(ws.document().isModified());
    // Only the difference is compared with the row's questions, so messages shown while loading or
    // preparing do not count.
    const size_t shownBefore = ui().shown.size();
    row.run(*this);
    EXPECT_EQ(ui().shown.size() - shownBefore, size_t(row.questions));
    ASSERT_TRUE(history().canUndo()) << "the command recorded no step";
    EXPECT_EQ(history().undoName(), QString::fromUtf8(row.stepName));
    // A command that touches several notes or arrives in several calls must still be a single
    // step.
    EXPECT_EQ(history().count(), 1);
    EXPECT_TRUE(ws.document().isModified());
    // Taken without saving, so the clean point stays at the first save and the undo below can
    // clear the mark.
    const QByteArray b = bytes();
    // With equal bytes every later comparison would pass even if undo did nothing.
    ASSERT_NE(b, a) << "the command changed nothing";

    const size_t shownDone = ui().shown.size();
    // Back to the saved point: the mark clears; redone, it is set again.
    ASSERT_TRUE(ws.Undo());
    ExpectSameFile(bytes(), a, "undone");
    EXPECT_FALSE(ws.document().isModified());
    EXPECT_EQ(history().redoName(), QString::fromUtf8(row.stepName));
    if (row.undoSelects) {
        EXPECT_EQ(selectedTitle(), QByteArray(row.undoSelects)) << "after undo";
    }
    ASSERT_TRUE(ws.Redo());
    ExpectSameFile(bytes(), b, "redone");
    EXPECT_TRUE(ws.document().isModified());
    if (row.redoSelects) {
        EXPECT_EQ(selectedTitle(), QByteArray(row.redoSelects)) << "after redo";
    }

    // Saved after the command, then undone, saved, redone, saved: the files match.
    ExpectSameFile(save(), b, "saved");
    // The save has moved the clean point to the state after the command, so the next undo sets the
    // mark instead of clearing it.
    ASSERT_TRUE(history().canUndo()) << "saving emptied the history";
    ASSERT_TRUE(ws.Undo());
    EXPECT_TRUE(ws.document().isModified());
    ExpectSameFile(save(), a, "saved undone");
    ASSERT_TRUE(ws.Redo());
    EXPECT_TRUE(ws.document().isModified());
    ExpectSameFile(save(), b, "saved");
    // No save comes between these two, so the mark must clear on returning to the saved step, not
    // only when a save happens.
    ASSERT_TRUE(ws.Undo());
    ASSERT_TRUE(ws.Redo());
    EXPECT_FALSE(ws.document().isModified()); // back at the last save

    // Undo and redo never ask.
    EXPECT_EQ(ui().shown.size(), shownDone);
}

namespace {

// Designated initializers must follow the order of UndoRow's fields. The delete rows leave out
// redoSelects, so their selection after redo is not checked.
const UndoRow kCoreRows[] = {
    {.name = "NewNote",
     .stepName = "New Note",
     .select = "B",
     .run = [](UndoStepTest& t) { t.ws.NewNote(); },
     .undoSelects = "B",
     .redoSelects = "<Untitled Note>"},
    {.name = "NewSubNote",
     .stepName = "New Sub Note",
     .select = "B",
     .run = [](UndoStepTest& t) { t.ws.NewSubNote(); },
     .undoSelects = "B",
     .redoSelects = "<Untitled Note>"},
    {.name = "NewSuperNote",
     .stepName = "New Super Note",
     .select = "B1",
     .run = [](UndoStepTest& t) { t.ws.NewSuperNote(); },
     .undoSelects = "B1",
     .redoSelects = "<Untitled Note>"},
    {.name = "DeleteBranch",
     .stepName = "Delete Branch",
     .select = "A",
     .run = [](UndoStepTest& t) { t.ws.DeleteBranchCommand(); },
     .undoSelects = "A",
     .questions = 1},
    {.name = "DeleteBranchWithHiddenPrivateSubNotes",
     .stepName = "Delete Branch",
     .select = "A",
     .run = [](UndoStepTest& t) { t.ws.DeleteBranchCommand(); },
     .undoSelects = "A",
     .questions = 1,
     .prepare =
         [](UndoStepTest& t) {
             // A1 drops out of the visible tree while its parent A stays, so the deleted branch
             // has a sub-note that this tree does not show.
             t.ws.display().privateHidden = true;
             t.ws.RefreshTree();
             ASSERT_EQ(Outline(t.tree()), "A+(A2),B(B1),C,P");
         }},
    {.name = "DeleteSubNote",
     .stepName = "Delete Branch",
     .select = "B1",
     .run = [](UndoStepTest& t) { t.ws.DeleteBranchCommand(); },
     .undoSelects = "B1",
     .questions = 1},
    {.name = "DropInto",
     .stepName = "Move Branch",
     .select = "C",
     .run = [](UndoStepTest& t) { t.ws.DropBranch(t.find("C"), t.find("A"), false); },
     .undoSelects = "C",
     .redoSelects = "C"},
    {.name = "DropAfter",
     .stepName = "Move Branch",
     .select = "A2",
     .run = [](UndoStepTest& t) { t.ws.DropBranch(t.find("A2"), t.find("B"), true); },
     .undoSelects = "A2",
     .redoSelects = "A2"},
    {.name = "DropBranchWithSubNotesIntoAPrivateNote",
     .stepName = "Move Branch",
     .select = "B",
     .run = [](UndoStepTest& t) { t.ws.DropBranch(t.find("B"), t.find("A1"), false); },
     .undoSelects = "B",
     // Shown by its collapsed new parent: selecting it would expand A1, which the drop did not.
     .redoSelects = "A1"},
    {.name = "Rename",
     .stepName = "Rename",
     .select = "B",
     .run = [](UndoStepTest& t) { t.ws.RenameNote(t.select("B"), QByteArrayLiteral("Renamed")); },
     .undoSelects = "B",
     .redoSelects = "Renamed"},
    {.name = "TypingBurst",
     .stepName = "Typing",
     .select = "B",
     .run =
         [](UndoStepTest& t) {
             // Each call passes the whole text, title line included. All three must merge into one
             // step: undo goes straight back to "B" with "beta", past "Bx", and redo lands on the
             // last text.
             t.ws.OnNoteTextChanged("Bx\r\nbeta");
             t.ws.OnNoteTextChanged("Bxy\r\nbeta and more");
             t.ws.OnNoteTextChanged("Bxy\r\nbeta and more\r\nlines");
         },
     .undoSelects = "B",
     .redoSelects = "Bxy"},
    {.name = "PrivateSpreadToSubNotes",
     .stepName = "Private",
     .select = "B",
     .run = [](UndoStepTest& t) { t.ws.ChoosePrivate(true); },
     .undoSelects = "B",
     .redoSelects = "B",
     .questions = 1},
    {.name = "PrivateCleared",
     .stepName = "Private",
     .select = "A1",
     .run = [](UndoStepTest& t) { t.ws.ChoosePrivate(false); },
     .undoSelects = "A1",
     .redoSelects = "A1"},
    {.name = "ReadOnlySet",
     .stepName = "Read Only",
     .select = "C",
     .run = [](UndoStepTest& t) { t.ws.ChooseReadOnly(true); },
     .undoSelects = "C",
     .redoSelects = "C"},
    {.name = "ReadOnlyCleared",
     .stepName = "Read Only",
     .select = "A2",
     .run = [](UndoStepTest& t) { t.ws.ChooseReadOnly(false); },
     .undoSelects = "A2",
     .redoSelects = "A2"},
    {.name = "ImportPicture",
     .stepName = "Import Picture",
     .select = "B1",
     .run =
         [](UndoStepTest& t) {
             DefaultSizePictureUi pictureUi;
             // Queues the answer to the open-file question; the imported note then takes the
             // file's name as its title, which redoSelects expects.
             t.fx.ui.setNextOpenFile(t.file(QStringLiteral("map.bmp")));
             ASSERT_TRUE(ImportPicture(t.ws, pictureUi));
         },
     .undoSelects = "B1",
     .redoSelects = "map.bmp",
     .prepare =
         [](UndoStepTest& t) { writeFile(t.file(QStringLiteral("map.bmp")), StripedBitmap(100, 80)); }},
    {.name = "PictureChangedByTheExternalEditor",
     .stepName = "Edit Picture",
     .select = "P",
     .run =
         [](UndoStepTest& t) {
             ASSERT_TRUE(ReloadEditedPicture(t.ws, t.file(QStringLiteral("edited.bmp"))));
         },
     .undoSelects = "P",
     .redoSelects = "P",
     .prepare =
         [](UndoStepTest& t) { writeFile(t.file(QStringLiteral("edited.bmp")), StripedBitmap(160, 125)); }},
    {.name = "CategoryOfABranch",
     .stepName = "Category",
     .select = "B",
     .run =
         [](UndoStepTest& t) {
             WorkspaceCategories categories(t.ws);
             // Looked up by name, so the row does not depend on Travel's position in the list; a
             // negative result stops the lambda before anything is applied.
             const int travel = t.ws.categories.FindCategoryEntry("Travel");
             ASSERT_GE(travel, 0);
             ASSERT_TRUE(categories.editor().ApplyItemCategory(travel));
         },
     .undoSelects = "B",
     .redoSelects = "B"},
};

// The array is defined above in the same file, so its std::function members are built before
// ValuesIn copies them. Row names become test names and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Core, UndoStepTest, ::testing::ValuesIn(kCoreRows), UndoRowName);

} // namespace

} // namespace brenmoor::test
