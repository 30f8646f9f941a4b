/*
 * Checks the picture dialogs on their own first, then the picture commands on a workspace without
 * the main window. Modal dialogs are driven by a handler that WhenShown queues, so it has to be
 * armed before the call that blocks in the dialog. Messages and file choices go to a scripted ui,
 * whose lists the tests read afterwards. For the commands, a PictureView is wired to the edit flow
 * by hand: an edit request runs the external editor on the selected note, then the workspace's
 * pane is copied back into the view. The editor is a small shell script that leaves a marker file,
 * which tells an editor that changed nothing from one that did not run.
 */
#include "gui/export_picture_dialog.h"
#include "gui/picture_view.h"
#include "gui/qt_picture_ui.h"
#include "gui/resize_image_dialog.h"

#include "app/workspace.h"
#include "pictures/image_editor_settings.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"
#include "pictures/picture_flows.h"

#include "support/notes_builder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace brenmoor {
namespace {

// Runs action on the modal dialog of type T as soon as the event loop shows it.
template <typename T> void WhenShown(std::function<void(T&)> action)
{
    // A zero timer fires once an event loop runs, and the next one to run is that of the modal
    // dialog opened after this call. The action is captured by copy because this function has
    // returned by then.
    QTimer::singleShot(0, [action] {
        // The cast gives null both when no dialog is open and when one of another type is, so the
        // action does not run on the wrong dialog.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

// --- ResizeImageDialog ---

TEST(ResizeImageDialog, ShowsTheBitmapAndPreselectsTheSmallestSizeThatHoldsIt)
{
    struct Case {
        int width, height;
        const char* widthEntry;
        const char* heightEntry;
    };
    // The cases are a size below the smallest entries, one above the largest, which gets the last
    // entries 800 and 500, and one at the edges: 161 is just too wide for 160 and moves up to 320,
    // while 250 fits its entry exactly.
    for (const Case& c :
         {Case{100, 80, "160", "125"}, Case{900, 600, "800", "500"}, Case{161, 250, "320", "250"}}) {
        ResizeImageDialog dialog(ResizeChoice(QStringLiteral("/pictures/map.bmp"), c.width, c.height));
        EXPECT_EQ(dialog.widthCombo()->currentText(), QString::fromLatin1(c.widthEntry)) << c.width;
        EXPECT_EQ(dialog.heightCombo()->currentText(), QString::fromLatin1(c.heightEntry)) << c.height;
        EXPECT_EQ(dialog.widthEdit()->text(), QString::number(c.width));
        EXPECT_EQ(dialog.heightEdit()->text(), QString::number(c.height));
        // The preselected entries are a mere offer until OK is pressed, so for the first case this
        // is still 100 x 80 and not 160 x 125.
        EXPECT_EQ(dialog.chosenSize(), (PictureSize{c.width, c.height})) << "before OK: the bitmap's size";
    }

    ResizeImageDialog dialog(ResizeChoice(QStringLiteral("/pictures/map.bmp"), 100, 80));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Resize Image"));
    EXPECT_EQ(dialog.fileNameEdit()->toPlainText(), QStringLiteral("/pictures/map.bmp"));
    EXPECT_TRUE(dialog.fileNameEdit()->isReadOnly());
    EXPECT_TRUE(dialog.widthEdit()->isReadOnly());
    EXPECT_TRUE(dialog.heightEdit()->isReadOnly());
    QStringList widths, heights;
    for (int i = 0; i < dialog.widthCombo()->count(); ++i)
        widths << dialog.widthCombo()->itemText(i);
    for (int i = 0; i < dialog.heightCombo()->count(); ++i)
        heights << dialog.heightCombo()->itemText(i);
    EXPECT_EQ(widths, QStringList({"160", "320", "480", "640", "800"}));
    EXPECT_EQ(heights, QStringList({"125", "250", "375", "500"}));
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
}

TEST(ResizeImageDialog, OkTakesTheSelectedEntriesAndCancelNothing)
{
    const ResizeChoice model(QStringLiteral("/pictures/map.bmp"), 100, 80);
    // Indexes 1 and 3 pick 320 and 500, both different from the preselected 160 and 125, so the
    // result must come from the boxes.
    WhenShown<ResizeImageDialog>([](ResizeImageDialog& dialog) {
        dialog.widthCombo()->setCurrentIndex(1);
        dialog.heightCombo()->setCurrentIndex(3);
        // The boxes are lists to choose from: nothing can be typed over them, and typed
        // digits only move to the entry they begin.
        EXPECT_FALSE(dialog.widthCombo()->isEditable());
        EXPECT_FALSE(dialog.heightCombo()->isEditable());
        EXPECT_EQ(dialog.widthCombo()->lineEdit(), nullptr);
        dialog.okButton()->click();
    });
    EXPECT_EQ(ResizeImageDialog::choose(model), (PictureSize{320, 500}));

    // A queued handler serves one dialog, so it is armed anew for the second call.
    WhenShown<ResizeImageDialog>([](ResizeImageDialog& dialog) { dialog.cancelButton()->click(); });
    EXPECT_EQ(ResizeImageDialog::choose(model), std::nullopt);

    ResizeImageDialog dialog(model);
    // On the dialog itself a cancelled choice reads as 0 x 0, whereas choose gives its caller an
    // empty optional.
    dialog.reject();
    EXPECT_EQ(dialog.chosenSize(), (PictureSize{0, 0}));

    // The port the import flow calls goes through the same dialog.
    QtPictureUi pictureUi(nullptr);
    // OK is pressed with the boxes untouched, so the preselected entries become the result.
    WhenShown<ResizeImageDialog>([](ResizeImageDialog& dialog) { dialog.okButton()->click(); });
    EXPECT_EQ(pictureUi.chooseSize(model), (PictureSize{160, 125}));
}

TEST(ResizeImageDialog, F1AsksForItsHelpContext)
{
    ResizeImageDialog dialog(ResizeChoice(QString(), 100, 80));
    QSignalSpy help(&dialog, &ResizeImageDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    // Asserted, because the next line reads the first recorded signal, which must exist.
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 360481);
}

// --- ExportPictureDialog ---

class ExportDialogTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // Google Test builds a new fixture for each test, so every test gets an empty directory and
    // the export numbers start again at 001. The directory is deleted along with its files when
    // the fixture goes.
    QTemporaryDir dir;
    test::ScriptedUi ui;
};

TEST_F(ExportDialogTest, OffersTheFirstFreeNameBesideTheDatabase)
{
    {
        // An empty database path leaves no folder to go beside, so the bare file name is offered.
        ExportPictureDialog dialog(ui, QString());
        EXPECT_EQ(dialog.fileEdit()->text(), QStringLiteral("Export001.bmp"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Picture"));
        EXPECT_EQ(dialog.browseButton()->text(), QStringLiteral("&Browse File..."));
        EXPECT_EQ(dialog.exportButton()->text(), QStringLiteral("Export &Picture"));
        EXPECT_TRUE(dialog.exportButton()->isDefault());
        EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    }
    const QString database = file(QStringLiteral("notes.pdb"));
    {
        ExportPictureDialog dialog(ui, database);
        EXPECT_EQ(dialog.fileEdit()->text(), file(QStringLiteral("Export001.bmp")));
    }
    // Takes 001 to 009, so that the next number has two digits: the name keeps a width of three
    // and becomes Export010.bmp, not Export0010.bmp.
    for (int n = 1; n <= 9; ++n)
        ASSERT_TRUE(test::writeFile(file(QStringLiteral("Export00%1.bmp").arg(n)), "x"));
    // The name is worked out for a new dialog, so this one is built after the files exist.
    ExportPictureDialog dialog(ui, database);
    EXPECT_EQ(dialog.fileEdit()->text(), file(QStringLiteral("Export010.bmp")));
}

TEST_F(ExportDialogTest, AnEmptyNameIsRefusedAndTheDialogStays)
{
    ExportPictureDialog dialog(ui, QString());
    dialog.fileEdit()->clear();
    // Clicking the button rather than calling accept sends the empty name through the dialog's own
    // check.
    dialog.exportButton()->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Error : Need a valid export file name to continue !"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Information);
    EXPECT_EQ(dialog.result(), 0) << "still open";

    // The same dialog is used again: a refusal must leave it able to accept a valid name later.
    dialog.fileEdit()->setText(file(QStringLiteral("out.bmp")));
    dialog.exportButton()->click();
    // Export ends with the dialog's own result code, which a caller compares against to tell an
    // export from a cancel.
    EXPECT_EQ(dialog.result(), ExportPictureDialog::kExportResult);
    EXPECT_EQ(dialog.fileName(), file(QStringLiteral("out.bmp")));
}

TEST_F(ExportDialogTest, BrowsingStartsFromTheTypedNameAndKeepsItOnCancel)
{
    ExportPictureDialog dialog(ui, QString());
    dialog.fileEdit()->setText(QStringLiteral("typed.bmp"));
    // No value plays the part of a cancelled save dialog, after which the typed name has to
    // survive.
    ui.setNextSaveFile(std::nullopt);
    dialog.browseButton()->click();
    ASSERT_EQ(ui.fileChoices.size(), 1u);
    // This refers into the ui's own record, so it is read before the next browse, which can add to
    // that record.
    const Ui::FileChoice& choice = ui.fileChoices[0];
    EXPECT_EQ(choice.initialPath, QStringLiteral("typed.bmp"));
    EXPECT_EQ(choice.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(choice.filter, QStringLiteral("Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"));
    EXPECT_TRUE(choice.confirmOverwrite);
    EXPECT_EQ(dialog.fileEdit()->text(), QStringLiteral("typed.bmp"));

    ui.setNextSaveFile(file(QStringLiteral("chosen.bmp")));
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.fileEdit()->text(), file(QStringLiteral("chosen.bmp")));
}

TEST(ExportDialogHelp, F1AsksForItsHelpContext)
{
    test::ScriptedUi ui;
    ExportPictureDialog dialog(ui, QString());
    QSignalSpy help(&dialog, &ExportPictureDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 66617);
}

// --- The picture commands on a workspace, with the picture view ---

class PictureCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One bit per pixel: 160 pixels take 20 bytes a row, and 125 rows make 2500 bytes. Zero
        // bits are white, and 0x80 sets the highest bit of the first byte, which is the leftmost
        // pixel of the top row.
        QByteArray rows(20 * 125, '\0');
        rows[0] = char(0x80); // top left pixel black
        picture = PackPicture(rows);
        test::NoteSpec map;
        map.flags = kFlagPicture;
        map.title = "Map";
        // Copied from map, so the two notes differ only in title and the read-only flag. The loop
        // below goes through pointers in order to fill in both originals before they are loaded.
        test::NoteSpec fixed = map;
        fixed.flags = kFlagPicture | kFlagReadOnly;
        fixed.title = "Fixed";
        for (test::NoteSpec* note : {&map, &fixed}) {
            note->pictureWidth = 160;
            note->pictureHeight = 125;
            note->pictureData = picture;
        }
        ASSERT_TRUE(f.load({map, fixed}));
        // Exports are offered beside the database, so this path sends them into the temporary
        // directory.
        f.workspace.document().setPath(file(QStringLiteral("notes.pdb")));
        // Comes after loading and setting the path, so that a modified flag seen in a test was
        // raised by the command under test.
        f.workspace.SetModified(false);

        window.resize(400, 200);
        view = new PictureView(&window);
        // The view is 68 high and the picture 125, so it does not fit, yet the point 20, 20 that
        // the tests click lies inside the view.
        view->setGeometry(10, 10, 191, 68);
        horizontal = new QScrollBar(Qt::Horizontal, &window);
        vertical = new QScrollBar(Qt::Vertical, &window);
        view->setScrollBars(horizontal, vertical);
        // As the main window wires it: the edit runs the core flow, the pane's new
        // picture goes back into the view.
        QObject::connect(view, &PictureView::editRequested, view, [this] {
            // The flow returns when the edit is over, and the pane is read after that; the other
            // way round, the view would be given the old picture.
            lastResult = EditPictureExternally(f.workspace, pictureUi);
            showPane();
        });
        window.show();
    }
    void select(const char* title)
    {
        // Selecting in the tree does not by itself refresh this view. The workspace fills its pane
        // for the selected note, then showPane copies the pane into the view, so the three steps
        // have to keep this order.
        f.workspace.document().visibleTree().selectItem(f.find(f.workspace.document().visibleTree(), title));
        f.workspace.ShowSelectedNote();
        showPane();
    }
    void showPane()
    {
        // The view is fed from the pane and not from the record, so it shows what the workspace
        // decided to display. When the pane holds no picture the view is cleared, or the last one
        // would remain.
        const NotePane& pane = f.workspace.pane;
        if (pane.state == NotePane::State::Picture)
            view->SetPicture(pane.pictureWidth, pane.pictureHeight, pane.pictureBits);
        else
            view->ClearPicture();
    }
    // An editor script that notes that it ran, then runs body on its file "$1".
    void useEditor(const QByteArray& body)
    {
        const QString path = file(QStringLiteral("editor.sh"));
        // Single quotes keep the marker's path, which has a space in it, together as one argument.
        // The touch comes before body, so the marker tells of a start whatever body does.
        ASSERT_TRUE(test::writeFile(path, "#!/bin/sh\ntouch '" + QFile::encodeName(ranMarker()) + "'\n" +
                                              body + "\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The editor is looked up in the workspace's profile, so this has to happen before the
        // edit is requested.
        WriteImageEditor(f.workspace.profile(), path);
    }
    QString ranMarker() const { return file(QStringLiteral("editor ran")); }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the window and its view go before the workspace
    // that the edit handler uses, and the directory goes last.
    test::WorkspaceFixture f;
    QWidget window;
    // Takes the window's address, so it is declared after the window.
    QtPictureUi pictureUi{&window};
    // The view and both bars are children of window, which deletes them; these pointers do not own
    // them.
    PictureView* view = nullptr;
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;
    QByteArray picture;
    // Stays empty until an edit request has been handled, so comparing it with a result also fails
    // when the click or key did not reach the view.
    std::optional<ExternalEditResult> lastResult;
};

TEST_F(PictureCommands, AnEditedPictureComesBackIntoTheView)
{
    // The editor saves the picture at another allowed size.
    NoteRecord bigger;
    bigger.isPicture = 1;
    bigger.pictureWidth = 320;
    bigger.pictureHeight = 250;
    // 320 pixels are 40 bytes a row, times 250 rows; with every bit set the whole picture is
    // black.
    bigger.pictureData = PackPicture(QByteArray(40 * 250, char(0xFF))); // all black
    const QString replacement = file(QStringLiteral("bigger.bmp"));
    ASSERT_TRUE(test::writeFile(replacement, BuildPictureBmp(bigger)));
    // The script overwrites the file it was given after a short sleep, so the result can be
    // Reloaded only if the flow waits for the script to end.
    useEditor("sleep 0.2\ncp '" + QFile::encodeName(replacement) + "' \"$1\"");
    select("Map");
    ASSERT_EQ(view->image().size(), QSize(160, 125));

    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, {20, 20});
    EXPECT_EQ(lastResult, ExternalEditResult::Reloaded);
    EXPECT_TRUE(f.workspace.document().isModified());
    EXPECT_EQ(view->image().size(), QSize(320, 250));
    // The point lies outside the former 160 x 125 picture, so it can be black only in the new one.
    EXPECT_EQ(view->image().pixelColor(200, 200), QColor(Qt::black));
    EXPECT_TRUE(horizontal->isEnabled()) << "the bars follow the new size";
    // The maximum is the width less one, 320 - 1 = 319.
    EXPECT_EQ(view->scroll().horizontalBar().maximum(), 319);
}

TEST_F(PictureCommands, AnEditorThatChangesNothingLeavesNoteAndViewAlone)
{
    useEditor("exit 0");
    select("Map");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Insert);
    // Unchanged has to mean that the editor ran and left the file as it was, and the marker is the
    // evidence for the first half.
    EXPECT_TRUE(QFile::exists(ranMarker()));
    EXPECT_EQ(lastResult, ExternalEditResult::Unchanged);
    EXPECT_FALSE(f.workspace.document().isModified());
    // Compared with the packed bytes from SetUp, so packing the same picture again with a
    // different outcome would be noticed too.
    EXPECT_EQ(f.record(f.find(f.workspace.document().visibleTree(), "Map")).pictureData, picture);
    EXPECT_EQ(view->image().size(), QSize(160, 125));
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(PictureCommands, DoubleClickingAReadOnlyPictureStartsNoEditor)
{
    useEditor("exit 0");
    select("Fixed");
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, {20, 20});
    // The request does reach the flow, which answers ReadOnly; the view itself does not hold the
    // double click back.
    EXPECT_EQ(lastResult, ExternalEditResult::ReadOnly);
    // The message arrives at the workspace's ui, not at pictureUi, which is why it can be read
    // here.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("This Picture is ReadOnly and cannot be edited!"));
    EXPECT_FALSE(QFile::exists(ranMarker()));
    EXPECT_FALSE(f.workspace.document().isModified());
}

TEST_F(PictureCommands, ExportWritesTheSelectedPictureAndReportsAFailure)
{
    select("Map");
    // The offered name is accepted as it stands: the database is notes.pdb in the temporary
    // directory, so the file becomes Export001.bmp there.
    WhenShown<ExportPictureDialog>([](ExportPictureDialog& dialog) { dialog.exportButton()->click(); });
    EXPECT_TRUE(ExportSelectedPicture(f.workspace, &window));
    const NoteRecord& map = f.record(f.find(f.workspace.document().visibleTree(), "Map"));
    EXPECT_EQ(test::readFile(file(QStringLiteral("Export001.bmp"))), BuildPictureBmp(map));

    // The next export offers the next name; cancelling writes nothing.
    WhenShown<ExportPictureDialog>([](ExportPictureDialog& dialog) {
        // The first export left Export001.bmp on disk, which moves the offer on to 002.
        EXPECT_TRUE(dialog.fileEdit()->text().endsWith(QStringLiteral("Export002.bmp")));
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(ExportSelectedPicture(f.workspace, &window));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Export002.bmp"))));
    // Neither a successful export nor a cancelled one shows a message, so the single message
    // further down belongs to the failure.
    EXPECT_TRUE(f.ui.shown.empty());

    // The folder does not exist, so the file cannot be created, whatever rights the user running
    // the test has.
    const QString unwritable = file(QStringLiteral("no such folder/out.bmp"));
    WhenShown<ExportPictureDialog>([unwritable](ExportPictureDialog& dialog) {
        dialog.fileEdit()->setText(unwritable);
        dialog.exportButton()->click();
    });
    // A failed write gives false just as a cancel does; what sets the two apart is the warning,
    // which names the path.
    EXPECT_FALSE(ExportSelectedPicture(f.workspace, &window));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_TRUE(f.ui.shown[0].text.contains(unwritable));
    EXPECT_EQ(f.ui.shown[0].icon, Ui::Icon::Warning);
}

} // namespace
} // namespace brenmoor
