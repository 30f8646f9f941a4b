/*
 * Runs the picture commands against a small workspace: importing a bitmap as a new note, editing a
 * picture in an outside program, reloading it and exporting it. Dialogs are scripted: f.ui hands
 * out answers and file names queued beforehand and records the messages shown, while
 * ScriptedPictureUi answers the size question and records the other callbacks. The fixture loads
 * four notes and clears the modified flag, so a test can tell whether a command changed the
 * database. The external editing tests write shell scripts that act as the editor, and point
 * TMPDIR into the fixture's own folder so that leftover files can be found.
 */
#include "pictures/image_editor_settings.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"
#include "pictures/picture_flows.h"
#include "pictures/resize_choice.h"

#include "bmp_builder.h"
#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace brenmoor {
namespace {

using test::NoteSpec;

// The GUI side of the picture commands, scripted.
class ScriptedPictureUi : public PictureUi {
public:
    // The question is logged before it is answered, so a cancelled one counts too. A set answer
    // wins over cancel; with neither, the preselected entries are accepted, so a 100 by 80 bitmap
    // gives 160 by 125.
    std::optional<PictureSize> chooseSize(const ResizeChoice& model) override
    {
        asked.push_back({model.fileNameText(), model.bitmapWidth(), model.bitmapHeight()});
        if (answer)
            return *answer;
        if (cancel)
            return std::nullopt;
        return ResizeChoice::chosenSize(model.initialWidthIndex(), model.initialHeightIndex());
    }
    void startLabelEdit(TreeItem* item) override { editedLabels.push_back(item); }
    void bringToFront() override { ++raised; }
    void whileEditorRuns() override { ++waits; }

    struct Asked {
        QString path;
        int width;
        int height;
    };
    std::vector<Asked> asked;
    // Returned unchecked, so a test can hand the import a size that is in neither table, such as 0
    // by 0.
    std::optional<PictureSize> answer;
    bool cancel = false;
    // These point to items of the workspace's tree and are used only to compare identity.
    std::vector<TreeItem*> editedLabels;
    int raised = 0;
    int waits = 0;
};

// A temporary environment variable for one test.
class ScopedEnv {
public:
    // had_ must be read before qputenv runs, or the variable would look set in every case. Only
    // the pointer to the name is kept, so the name has to outlive the object, as a string literal
    // does.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so had_
    // decides between restoring the value and removing the variable.
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The predicate receives column and row and returns true for a white pixel; without one the whole
// bitmap is white.
QByteArray Bitmap(
    int width, int height, std::function<bool(int, int)> white = [](int, int) { return true; })
{
    test::BmpSpec form;
    form.width = width;
    form.height = height;
    form.pixel = std::move(white);
    return test::BuildBmp(form);
}

// Columns 0-3 are white, 4-7 black, and so on. Since a set bit means black in a note's rows, each
// full byte of stripes reads 0x0F there.
const auto kStripes = [](int x, int) { return (x / 4) % 2 == 0; };

class PictureFlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 160 pixels make 20 bytes a row, for 125 rows. The four black pixels at the top left keep
        // this picture distinct from a blank one.
        QByteArray rows(20 * 125, '\0');
        rows[0] = char(0xF0);
        originalPicture = PackPicture(rows);
        auto form = [](int depth, int flags, int attributes, const char* title, const char* text) {
            NoteSpec note;
            note.depth = depth;
            note.flags = quint8(flags);
            note.attributes = quint8(attributes);
            note.title = title;
            note.text = text;
            return note;
        };
        // The notes are listed in outline order and depth does the nesting: Child at depth 1
        // directly after Top at depth 0 becomes its sub note.
        NoteSpec top = form(0, kFlagExpanded, 1, "Top", "");
        // Child is private and has a category other than 0, so the import test can show that a new
        // note beside it takes over neither.
        NoteSpec child = form(1, 0, kAttrPrivate | 1, "Child", "\r\nbody");
        NoteSpec picture = form(0, kFlagPicture, 0, "Map", "");
        NoteSpec fixed = form(0, kFlagPicture | kFlagReadOnly, 0, "Fixed", "");
        for (NoteSpec* p : {&picture, &fixed}) {
            p->pictureWidth = 160;
            p->pictureHeight = 125;
            p->pictureData = originalPicture;
        }
        ASSERT_TRUE(f.load({top, child, picture, fixed}));
        // From here on, isModified() reports what the command under test did and not the loading.
        f.workspace.SetModified(false);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    TreeItem* find(const char* title) { return f.find(f.workspace.document().visibleTree(), title); }

    test::WorkspaceFixture f;
    ScriptedPictureUi pictureUi;
    QTemporaryDir dir;
    QByteArray originalPicture;
};

TEST(ResizeChoiceTest, PreselectsTheFirstSizeThatHoldsTheBitmap)
{
    struct Case {
        int w, h, width, height;
    };
    // Width and height are matched separately, each to the first entry that is not smaller. For
    // 640 by 376 the width fits 640 exactly, but 376 is one more than 375 and moves on to 500.
    // Beyond the last entry the largest is taken, so 900 by 600 gives 800 by 500.
    for (const Case& c : std::vector<Case>{{100, 80, 160, 125},
                                           {900, 600, 800, 500},
                                           {160, 125, 160, 125},
                                           {161, 126, 320, 250},
                                           {640, 376, 640, 500},
                                           {0, 0, 160, 125}}) {
        const ResizeChoice model(QStringLiteral("/p/x.bmp"), c.w, c.h);
        const PictureSize chosen =
            ResizeChoice::chosenSize(model.initialWidthIndex(), model.initialHeightIndex());
        EXPECT_EQ(chosen, (PictureSize{c.width, c.height})) << c.w << "x" << c.h;
    }
    const ResizeChoice model(QStringLiteral("/p/x.bmp"), 100, 80);
    EXPECT_EQ(model.fileNameText(), QStringLiteral("/p/x.bmp"));
    EXPECT_EQ(model.widthText(), QStringLiteral("100"));
    EXPECT_EQ(model.heightText(), QStringLiteral("80"));
    EXPECT_EQ(ResizeChoice::widthEntries(), QStringList({"160", "320", "480", "640", "800"}));
    EXPECT_EQ(ResizeChoice::heightEntries(), QStringList({"125", "250", "375", "500"}));
    // Nothing selected counts as the first entry.
    EXPECT_EQ(ResizeChoice::chosenSize(-1, 7), (PictureSize{160, 125}));
}

TEST_F(PictureFlows, ImportAfterASubNoteUnderTheSameParent)
{
    const QString path = file(QStringLiteral("my map.bmp"));
    ASSERT_TRUE(test::writeFile(path, Bitmap(100, 80, kStripes)));
    f.ui.setNextOpenFile(path);
    TreeItem* child = find("Child");
    // The selected note is the anchor: the import goes in behind it, under the same parent.
    f.workspace.document().visibleTree().selectItem(child);
    // The count and both counters are read before the import, because the new note is expected to
    // take the current values and move the index on by one.
    const int before = f.workspace.noteCount();
    const int nextIndex = f.workspace.document().nextIndex();
    const qint32 nextNoteId = f.workspace.document().nextNoteId();

    TreeItem* item = ImportPicture(f.workspace, pictureUi);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(pictureUi.asked.size(), 1u);
    EXPECT_EQ(pictureUi.asked[0].width, 100);
    EXPECT_EQ(pictureUi.asked[0].height, 80);
    EXPECT_EQ(test::Outline(f.workspace.document().visibleTree()),
              QByteArray("Top+(Child,my map.bmp),Map,Fixed"));
    EXPECT_EQ(f.ui.fileChoices.at(0).filter,
              QStringLiteral("Bitmap Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"));

    const NoteRecord& note = f.record(item);
    EXPECT_EQ(note.inUse, 1);
    EXPECT_EQ(note.title, QByteArray("my map.bmp"));
    EXPECT_EQ(note.isPicture, 1);
    EXPECT_EQ(note.isPrivate, 0) << "even below a private note";
    EXPECT_EQ(note.isReadOnly, 0);
    EXPECT_EQ(note.category, 0) << "the Display filter's category, not the parent's";
    EXPECT_TRUE(note.text().isEmpty());
    EXPECT_EQ(note.pictureWidth, 160);
    EXPECT_EQ(note.pictureHeight, 125);
    EXPECT_EQ(note.parentId, f.record(find("Top")).noteId);
    EXPECT_EQ(note.noteId, nextNoteId);
    EXPECT_EQ(item->data(), nextIndex);
    EXPECT_EQ(item->image(), 2);
    EXPECT_EQ(item->selectedImage(), 3);
    EXPECT_EQ(f.workspace.document().nextIndex(), nextIndex + 1);
    EXPECT_EQ(f.workspace.noteCount(), before + 1);
    // The order value has to agree with the place in the tree, where the new note follows Child.
    EXPECT_GT(note.siblingOrder, f.record(child).siblingOrder);

    // Selected, shown in the pane, title being edited, database modified.
    EXPECT_EQ(f.workspace.document().visibleTree().selectedItem(), item);
    EXPECT_EQ(f.workspace.pane.state, NotePane::State::Picture);
    EXPECT_EQ(f.workspace.pane.imageSizeText, QStringLiteral("160 x 125"));
    ASSERT_EQ(pictureUi.editedLabels.size(), 1u);
    EXPECT_EQ(pictureUi.editedLabels[0], item);
    EXPECT_TRUE(f.workspace.document().isModified());

    // The picture: stripes of four columns, 100 wide, 80 high; white beyond.
    const QByteArray rows = UnpackPicture(note.pictureData, 160, 125, false);
    // Byte 0 covers columns 0-7: four white pixels as 0 bits, then four black ones as 1 bits.
    EXPECT_EQ(quint8(rows[0]), 0x0F);
    EXPECT_EQ(quint8(rows[12]), 0x00) << "columns 96-99 are white stripes, 100-103 beyond the bitmap";
    // Row 79 is the last one of the 80-row bitmap. At 20 bytes a row, its second byte covers
    // columns 8-15, which again hold four white and four black pixels.
    EXPECT_EQ(quint8(rows[79 * 20 + 1]), 0x0F);
    // Row 80 is the first below the bitmap, so it has to be white fill.
    EXPECT_EQ(quint8(rows[80 * 20]), 0x00);
}

// Calls the importer and AddImportedPicture directly, so no dialog takes part. The null anchor
// stands for having no note to insert behind, and the new note then becomes the first at the top
// level.
TEST_F(PictureFlows, ImportTakesTheDisplayFiltersCategoryAndLandsFirstWithoutAnAnchor)
{
    const QString path = file(QStringLiteral("a.bmp"));
    ASSERT_TRUE(test::writeFile(path, Bitmap(900, 600)));
    f.workspace.SetDisplayFilter(0);
    BitmapImporter importer;
    ASSERT_EQ(importer.Load(path), 1);
    const ResizeChoice model(path, importer.bitmapWidth(), importer.bitmapHeight());
    EXPECT_EQ(ResizeChoice::chosenSize(model.initialWidthIndex(), model.initialHeightIndex()),
              (PictureSize{800, 500}));
    // The one converted picture serves for both notes added below, so the importer has to stay
    // alive until the second is in.
    ASSERT_EQ(importer.Convert(800, 500), 1);
    TreeItem* item = AddImportedPicture(f.workspace, *importer.GetPictureInfo(), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.workspace.document().visibleTree().topLevelItem(0), item);
    EXPECT_EQ(f.record(item).parentId, 0);
    EXPECT_EQ(f.record(item).pictureWidth, 800);

    // With a category chosen in the Display filter, the new note takes it.
    bool checked = false;
    for (int index = 1; index < int(f.workspace.categories.displayEntries().size()); ++index) {
        const auto& entry = f.workspace.categories.displayEntries()[size_t(index)].entry;
        // Slot 0 is skipped because a note has category 0 without such a filter too, as the import
        // test above expects, so a match would prove nothing.
        if (!entry || entry->slot == 0)
            continue;
        f.workspace.SetDisplayFilter(index);
        TreeItem* filtered = AddImportedPicture(f.workspace, *importer.GetPictureInfo(), nullptr);
        ASSERT_NE(filtered, nullptr);
        EXPECT_EQ(f.record(filtered).category, entry->slot);
        // Without this flag the test would pass even if no entry qualified and the loop compared
        // nothing.
        checked = true;
        break;
    }
    EXPECT_TRUE(checked) << "the template's categories give a filter entry";
}

TEST_F(PictureFlows, ImportStopsOnCancelAndReportsBadBitmaps)
{
    // The cases below share one workspace and one list of messages, so the expected message count
    // grows from step to step, and the final checks cover all of the failed imports together.
    const NoteStore before = f.workspace.document().mainStore();
    const QByteArray outline = test::Outline(f.workspace.document().visibleTree());

    f.ui.setNextOpenFile(std::nullopt); // Cancel in the file dialog
    EXPECT_EQ(ImportPicture(f.workspace, pictureUi), nullptr);
    EXPECT_TRUE(f.ui.shown.empty());

    const QString good = file(QStringLiteral("good.bmp"));
    ASSERT_TRUE(test::writeFile(good, Bitmap(50, 50)));
    pictureUi.cancel = true; // Cancel in the ResizeImageDialog
    f.ui.setNextOpenFile(good);
    EXPECT_EQ(ImportPicture(f.workspace, pictureUi), nullptr);
    EXPECT_TRUE(f.ui.shown.empty());

    pictureUi.cancel = false;
    pictureUi.answer = PictureSize{0, 0}; // the dialog could not be shown
    f.ui.setNextOpenFile(good);
    EXPECT_EQ(ImportPicture(f.workspace, pictureUi), nullptr);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Invalid image size requested"));

    test::BmpSpec colour;
    // A 24-bit bitmap carries no palette here, so the entry count is set to 0 along with the
    // depth.
    colour.bitsPerPixel = 24;
    colour.paletteEntries = 0;
    const QString colourPath = file(QStringLiteral("colour.bmp"));
    ASSERT_TRUE(test::writeFile(colourPath, test::BuildBmp(colour)));
    // Without this the 0 by 0 answer would still be in force, and the size error could appear in
    // place of the one about the colour depth.
    pictureUi.answer.reset();
    f.ui.setNextOpenFile(colourPath);
    EXPECT_EQ(ImportPicture(f.workspace, pictureUi), nullptr);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].text, QStringLiteral("Bitmap is not a valid monochrome image"));
    EXPECT_EQ(f.ui.shown[1].title, QStringLiteral("Error"));

    EXPECT_EQ(test::Outline(f.workspace.document().visibleTree()), outline);
    EXPECT_EQ(f.workspace.document().mainStore().size(), before.size());
    EXPECT_FALSE(f.workspace.document().isModified());
    EXPECT_TRUE(pictureUi.editedLabels.empty());
}

// --- External editing ---

class ExternalEdit : public PictureFlows {
protected:
    void SetUp() override
    {
        PictureFlows::SetUp();
        // A temporary folder with a space in its name, so the editor's argument has one.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tmp dir")));
        // Qt takes the temporary folder from TMPDIR on Unix. The variable can be set only now,
        // because the path depends on the fixture's directory.
        tempEnv.emplace("TMPDIR", QFile::encodeName(file(QStringLiteral("tmp dir"))));
        log = file(QStringLiteral("editor.log"));
    }
    // An editor script: logs its argument count and arguments, then runs body.
    QString editor(const QByteArray& body)
    {
        // The counter gives each script a name of its own, starting with "my editor 1.sh". The
        // spaces show whether the program's path is kept in one piece.
        const QString path = file(QStringLiteral("my editor %1.sh").arg(++editors));
        // The log is the argument count, a newline, then the first argument with nothing after it,
        // so editedPath() can take everything past the first newline as the path. The first
        // redirect truncates the log, so it describes the latest run alone.
        const QByteArray script = "#!/bin/sh\necho \"$#\" > '" + QFile::encodeName(log) +
                                  "'\nprintf '%s' \"$1\" >> '" + QFile::encodeName(log) + "'\n" + body + "\n";
        EXPECT_TRUE(test::writeFile(path, script));
        // The script is run directly as a program, which needs the owner's execute permission;
        // this has to come after the file is written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Making a script also stores it as the workspace's image editor, so the last call to
        // editor() decides what the next command starts.
        WriteImageEditor(f.workspace.profile(), path);
        return path;
    }
    // The argument the editor got (empty when it did not run).
    QString editedPath() const
    {
        const QByteArray text = test::readFile(log);
        const qsizetype newline = text.indexOf('\n');
        if (newline < 0)
            return {};
        EXPECT_EQ(text.left(newline), QByteArray("1")) << "the path is one argument";
        return QFile::decodeName(text.mid(newline + 1));
    }
    void select(const char* title) { f.workspace.document().visibleTree().selectItem(find(title)); }

    // Optional because the value is known only in SetUp. Members of the derived class are
    // destroyed before those of the base, so TMPDIR is restored before the directory it names is
    // removed.
    std::optional<ScopedEnv> tempEnv;
    QString log;
    int editors = 0;
};

TEST_F(ExternalEdit, AChangedFileReplacesThePicture)
{
    const QString replacement = file(QStringLiteral("replacement.bmp"));
    ASSERT_TRUE(test::writeFile(replacement, Bitmap(320, 250, kStripes)));
    // The pause keeps the script running long enough for whileEditorRuns() to be called at least
    // once, which the check on waits relies on.
    editor("sleep 0.3\n/bin/cp '" + QFile::encodeName(replacement) + "' \"$1\"");
    select("Map");
    // The store index is kept because the edit replaces the record in place, so the new picture
    // must be found under the same index.
    const int index = find("Map")->data();

    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::Reloaded);
    const QString edited = editedPath();
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_TRUE(edited.contains(QStringLiteral("tmp dir"))) << edited.toStdString();
    EXPECT_TRUE(edited.endsWith(QStringLiteral(".bmp")));
    EXPECT_FALSE(QFile::exists(edited)) << "the temporary file is removed";
    EXPECT_GT(pictureUi.waits, 0) << "the GUI may paint while the editor runs";
    EXPECT_EQ(pictureUi.raised, 1);

    const NoteRecord& note = f.workspace.document().mainStore().at(index);
    // The new size comes from the edited file. 320 and 250 are both in the size tables, so the
    // note may change from 160 by 125.
    EXPECT_EQ(note.pictureWidth, 320);
    EXPECT_EQ(note.pictureHeight, 250);
    EXPECT_EQ(note.title, QByteArray("Map"));
    const QByteArray rows = UnpackPicture(note.pictureData, 320, 250, false);
    EXPECT_EQ(quint8(rows[0]), 0x0F);
    EXPECT_TRUE(f.workspace.document().isModified());
    EXPECT_EQ(f.workspace.pane.imageSizeText, QStringLiteral("320 x 250"));
}

TEST_F(ExternalEdit, TheEditorSeesTheNotesPictureAndAnUnchangedFileChangesNothing)
{
    // The script saves a copy outside the temporary folder, as the file it was given is gone by
    // the time the command returns.
    const QString copy = file(QStringLiteral("seen.bmp"));
    editor("/bin/cp \"$1\" '" + QFile::encodeName(copy) + "'");
    select("Map");
    const NoteRecord before = f.record(find("Map"));

    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::Unchanged);
    // The editor is given exactly the bytes an export of the note would produce.
    EXPECT_EQ(test::readFile(copy), BuildPictureBmp(before));
    EXPECT_FALSE(QFile::exists(editedPath()));
    EXPECT_EQ(f.record(find("Map")).pictureData, originalPicture);
    EXPECT_FALSE(f.workspace.document().isModified());
    EXPECT_EQ(pictureUi.raised, 1);
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(ExternalEdit, AnEditToASizeOutsideTheTablesKeepsTheOldPicture)
{
    // A sound one-bit bitmap whose width and height are in neither table. The import would fill it
    // up to 160 by 125, but a reload accepts table sizes only.
    const QString odd = file(QStringLiteral("odd.bmp"));
    ASSERT_TRUE(test::writeFile(odd, Bitmap(100, 80)));
    editor("/bin/cp '" + QFile::encodeName(odd) + "' \"$1\"");
    select("Map");

    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::ReloadFailed);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Invalid image size requested"));
    EXPECT_EQ(f.record(find("Map")).pictureData, originalPicture);
    EXPECT_EQ(f.record(find("Map")).pictureWidth, 160);
    EXPECT_FALSE(f.workspace.document().isModified());
    EXPECT_FALSE(QFile::exists(editedPath()));
}

TEST_F(ExternalEdit, ReadOnlyPicturesAndTextNotesStartNoEditor)
{
    // A working editor is installed although none should run: if one were started, it would leave
    // a log, so the missing log at the end is real evidence.
    editor("");
    select("Fixed");
    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::ReadOnly);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("This Picture is ReadOnly and cannot be edited!"));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Brenmoor"));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Warning);

    select("Top");
    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::NotAPicture);
    EXPECT_FALSE(QFile::exists(log)) << "no editor ran";
}

TEST_F(ExternalEdit, AnEditorThatCannotStartLeavesNoTemporaryFile)
{
    // The file exists but is not made executable, so the failure comes from starting it and not
    // from finding it.
    const QString notExecutable = file(QStringLiteral("not executable"));
    ASSERT_TRUE(test::writeFile(notExecutable, "data"));
    WriteImageEditor(f.workspace.profile(), notExecutable);
    select("Map");
    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::StartFailed);
    EXPECT_TRUE(QDir(file(QStringLiteral("tmp dir"))).isEmpty());
    EXPECT_FALSE(f.workspace.document().isModified());

    // A damaged picture that cannot be written as a bitmap starts no editor either.
    editor("");
    TreeItem* map = find("Map");
    // Works on a copy and puts it back through ReplaceRecord, so the document itself makes the
    // change. A width of 0 is enough for the BMP writer to refuse.
    NoteRecord damaged = f.workspace.document().mainStore().get(map->data());
    damaged.pictureWidth = 0;
    f.workspace.document().ReplaceRecord(f.workspace.document().visibleTree(), map, damaged);
    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::WriteFailed);
    EXPECT_FALSE(QFile::exists(log)) << "no editor ran";
    EXPECT_TRUE(QDir(file(QStringLiteral("tmp dir"))).isEmpty());
}

TEST_F(ExternalEdit, ChoosingAnEditor)
{
    // No editor on PATH, so the default is empty and the user is asked.
    const QString emptyBin = file(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(emptyBin));
    // Stays in force until the test body ends, so no default editor found on PATH can answer for
    // the user in the later steps either.
    ScopedEnv path("PATH", QFile::encodeName(emptyBin));
#ifndef Q_OS_WIN
    EXPECT_TRUE(defaultImageEditor().isEmpty());
#endif
    const QString question = QStringLiteral("A Picture Editor was not found or specified.\nDo you wish to "
                                            "browse for one?\n[If any error occurs, please "
                                            "check the help file for further information]");

    // A setting naming the stub counts as no editor; Cancel at the question gives up.
    WriteImageEditor(f.workspace.profile(), QStringLiteral("C:\\WINDOWS\\PBRUSH.EXE"));
    f.ui.setNextAnswer(Ui::Answer::Cancel);
    EXPECT_TRUE(ChooseImageEditor(f.workspace).isEmpty());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, question);
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Question);
    EXPECT_EQ(f.ui.shown[0].buttons, Ui::Buttons::OkCancel);

    // Browsing to the stub: refused with its message, asked again; then a real one.
    f.ui.shown.clear();
    const QString real = editor("");
    // A setting that names a file which does not exist also leads to the question.
    WriteImageEditor(f.workspace.profile(), file(QStringLiteral("gone.exe")));
    // Answers and file names are queued separately. The run is: Ok to the question, pick the stub,
    // Ok to its message, Ok to the question again, pick the real editor. That makes three
    // messages, with the stub's in the middle.
    f.ui.setNextAnswer(Ui::Answer::Ok);
    f.ui.setNextOpenFile(QStringLiteral("/opt/pbrush.exe"));
    f.ui.setNextAnswer(Ui::Answer::Ok); // the stub message
    f.ui.setNextAnswer(Ui::Answer::Ok);
    f.ui.setNextOpenFile(real);
    EXPECT_EQ(ChooseImageEditor(f.workspace), real);
    ASSERT_EQ(f.ui.shown.size(), 3u);
    EXPECT_EQ(f.ui.shown[1].text, StubImageEditorMessage(QStringLiteral("/opt/pbrush.exe")));
    EXPECT_EQ(
        f.ui.shown[1].text,
        QStringLiteral("The Picture Editor\n \"/opt/pbrush.exe\"\n(and other stub programs) cannot be used.\n"
                       "Please use another image editor (such as mspaint.exe)"));
    EXPECT_EQ(ReadImageEditor(f.workspace.profile()), real) << "the chosen editor is stored";
    EXPECT_TRUE(f.ui.fileChoices.back().mustExist);
#ifdef Q_OS_WIN
    EXPECT_EQ(f.ui.fileChoices.back().defaultExtension, QStringLiteral("exe"));
    EXPECT_EQ(f.ui.fileChoices.back().filter, QStringLiteral("Programs|*.exe;*.com;*.bat|All Files|*.*||"));
#else
    // The file dialog appends a default extension to a name without one, which would
    // turn /usr/bin/kolourpaint into a program that does not exist.
    EXPECT_TRUE(f.ui.fileChoices.back().defaultExtension.isEmpty());
#endif

    // Cancel in the file dialog gives up too.
    f.ui.shown.clear();
    // A stored empty path is read back as empty and not replaced by the default, so the user is
    // asked.
    WriteImageEditor(f.workspace.profile(), QString());
    f.ui.setNextAnswer(Ui::Answer::Ok);
    f.ui.setNextOpenFile(std::nullopt);
    select("Map");
    EXPECT_EQ(EditPictureExternally(f.workspace, pictureUi), ExternalEditResult::NoEditor);
}

TEST(ImageEditorSetting, MissingValueReadsAsTheDefault)
{
    test::MemoryProfile profile;
    // A missing value and an empty one differ: the first gives the platform's default, the second
    // stays empty.
    EXPECT_EQ(ReadImageEditor(profile), defaultImageEditor());
    WriteImageEditor(profile, QString());
    EXPECT_EQ(ReadImageEditor(profile), QString()) << "a stored empty path stays empty";
    WriteImageEditor(profile, QStringLiteral("/usr/bin/kolourpaint"));
    EXPECT_EQ(profile.values.value(QStringLiteral("Options/Image Editor")),
              QStringLiteral("/usr/bin/kolourpaint"));
    // The stub is recognised whatever the case of its name, and behind a Windows path on other
    // platforms too.
    EXPECT_TRUE(IsStubImageEditor(QStringLiteral("c:\\windows\\PBrush.Exe")));
    EXPECT_FALSE(IsStubImageEditor(QStringLiteral("c:\\windows\\mspaint.exe")));
}

// ReloadEditedPicture has no PictureUi to ask for a size, so the file's own size has to be usable
// as it stands.
TEST_F(PictureFlows, ReloadReplacesTheSelectedNotesPicture)
{
    NoteRecord replacement;
    replacement.isPicture = 1;
    replacement.pictureWidth = 480;
    replacement.pictureHeight = 375;
    // 480 pixels make 60 bytes a row. No row has spare bits, so the reloaded note can be compared
    // with these packed bytes directly.
    replacement.pictureData = PackPicture(QByteArray(60 * 375, char(0x3C)));
    const QString path = file(QStringLiteral("edited.bmp"));
    ASSERT_EQ(WritePictureBmp(replacement, path), 1);

    EXPECT_FALSE(ReloadEditedPicture(f.workspace, QString()));
    f.workspace.document().visibleTree().selectItem(find("Map"));
    ASSERT_TRUE(ReloadEditedPicture(f.workspace, path));
    const NoteRecord& note = f.record(find("Map"));
    EXPECT_EQ(note.pictureData, replacement.pictureData);
    EXPECT_EQ(note.pictureWidth, 480);
    // The replacement record has no title, so this shows that only the picture was taken from the
    // file.
    EXPECT_EQ(note.title, QByteArray("Map"));
    EXPECT_TRUE(f.workspace.document().isModified());

    // The successful reload set the flag; it is cleared so that the failing one can be seen to
    // leave it alone.
    f.workspace.SetModified(false);
    EXPECT_FALSE(ReloadEditedPicture(f.workspace, file(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(f.ui.shown.back().text, QStringLiteral("File not found"));
    EXPECT_FALSE(f.workspace.document().isModified());
}

} // namespace
} // namespace brenmoor

namespace brenmoor {
namespace {

TEST_F(PictureFlows, ExportDialogRules)
{
    // The database lives in a folder of its own for this test.
    f.workspace.document().setPath(file(QStringLiteral("notes.pdb")));
    // The proposal uses the folder of the database path alone; notes.pdb itself is not created in
    // this test.
    EXPECT_EQ(DefaultPictureExportName(f.workspace), file(QStringLiteral("Export001.bmp")));
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("Export001.bmp")), "x"));
    EXPECT_EQ(DefaultPictureExportName(f.workspace), file(QStringLiteral("Export002.bmp")));

    const Ui::FileChoice choice = PictureExportFileChoice(QStringLiteral("/a/b.bmp"));
    EXPECT_EQ(choice.initialPath, QStringLiteral("/a/b.bmp"));
    EXPECT_EQ(choice.filter, QStringLiteral("Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"));
    // The overwrite question matters even for the proposed name, since the search ends on an
    // existing one once all hundred are taken.
    EXPECT_TRUE(choice.confirmOverwrite);

    EXPECT_FALSE(CheckExportFileName(f.ui, QString()));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Error : Need a valid export file name to continue !"));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Information);
    EXPECT_TRUE(CheckExportFileName(f.ui, QStringLiteral("x.bmp")));
    // An acceptable name shows no message, so the count stays at the one from the empty name.
    EXPECT_EQ(f.ui.shown.size(), 1u);

    f.workspace.document().visibleTree().selectItem(find("Map"));
    const QString out = file(QStringLiteral("Export002.bmp"));
    EXPECT_EQ(ExportSelectedPicture(f.workspace, out), 1);
    // The exported file has to match the bitmap built from the selected note byte for byte,
    // replacing nothing but the proposed free name.
    EXPECT_EQ(test::readFile(out), BuildPictureBmp(f.record(find("Map"))));
    f.workspace.document().visibleTree().selectItem(find("Top"));
    // A selected text note gives 0, and the target must not be left behind as an empty file.
    EXPECT_EQ(ExportSelectedPicture(f.workspace, file(QStringLiteral("text.bmp"))), 0);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("text.bmp"))));
}

} // namespace
} // namespace brenmoor
