// The picture commands in the main window: importing a bitmap through the menu, the
// picture view of the note pane, editing in the external editor and exporting.

#include "gui_fixture.h"

#include "gui/commands.h"
#include "gui/export_picture_dialog.h"
#include "gui/picture_view.h"
#include "gui/resize_image_dialog.h"
#include "pictures/image_editor_settings.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace brenmoor::test {
namespace {

class PictureCommandsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        // A widget gets the keyboard focus only in the active window, which matters to the tests
        // that call setFocus and then send a key.
        window().activateWindow();
    }

    bool visible(int id) const { return window().control(id)->isVisible(); }
    // The cast is unchecked: the id must belong to a line edit, such as 1061, which shows the
    // picture size.
    QString boxText(int id) const { return static_cast<QLineEdit*>(window().control(id))->text(); }
    PictureView& pictureView() const { return *window().pictureView(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    // One Export command serves text notes and picture notes, so the tests look at this same
    // action in both states.
    bool exportEnabled() const { return window().action(command::Export)->isEnabled(); }

    // A monochrome bitmap written by Qt's own BMP writer, black at the top left pixel only.
    QString monochromeBitmap(const QString& name, int width, int height) const
    {
        QImage image(width, height, QImage::Format_Mono);
        // The pixel values are indexes into this table, 0 for black and 1 for white. fill(1)
        // therefore makes the image white, and the 0 set afterwards makes the one black pixel.
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(1);
        image.setPixel(0, 0, 0);
        const QString path = file(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // An editor script that notes that it ran, then runs body on its file "$1".
    void useEditor(const QByteArray& body)
    {
        const QString path = file(QStringLiteral("editor.sh"));
        // The marker's name contains a space, so the path is put in single quotes to reach touch
        // as one argument. The marker is created before body runs, so it exists even if body does
        // nothing or exits at once.
        ASSERT_TRUE(
            writeFile(path, "#!/bin/sh\ntouch '" + QFile::encodeName(ranMarker()) + "'\n" + body + "\n"));
        // A newly written file is not executable, and the script can be started through its #!
        // line only with the owner's execute bit set.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteImageEditor(profile, path);
    }
    QString ranMarker() const { return file(QStringLiteral("editor ran")); }

    // Pending events are delivered after the selection, so the note pane and its controls have
    // settled before a test looks at them.
    void selectShown(const char* title)
    {
        select(title);
        QCoreApplication::processEvents();
    }
    // Returns a copy of the record, so a value read before an edit stays as it was and can be
    // compared with a later one. The title must exist in the visible tree, as the item is
    // dereferenced without a check.
    NoteRecord recordOf(const char* title) const
    {
        return ws().document().mainStore().get(item(title)->data());
    }
};

TEST_F(PictureCommandsTest, ImportingABitmapThroughTheMenuShowsTheNewPictureNote)
{
    // 100 x 80 matches none of the sizes offered, so the dialog has to round up: 100 to 160 and 80
    // to 125.
    const QString bitmap = monochromeBitmap(QStringLiteral("house plan.bmp"), 100, 80);
    ui.setNextOpenFile(bitmap);
    WhenModalShown<ResizeImageDialog>([](ResizeImageDialog& dialog) {
        // The smallest allowed size that holds the bitmap is offered.
        EXPECT_EQ(dialog.widthCombo()->currentText(), QStringLiteral("160"));
        EXPECT_EQ(dialog.heightCombo()->currentText(), QStringLiteral("125"));
        // Choosing 250 instead of the offered 125 gives 160 x 250, which shows below that the
        // picture takes the size picked in the dialog and not the preselected one.
        dialog.heightCombo()->setCurrentIndex(1); // 250
        dialog.okButton()->click();
    });
    QAction* import = window().action(command::ImportPicture);
    ASSERT_TRUE(import->isEnabled());
    ASSERT_TRUE(exportEnabled()) << "a text note is selected: the text export";
    import->trigger();

    ASSERT_EQ(ui.fileChoices.size(), 1u);
    EXPECT_EQ(ui.fileChoices[0].filter,
              QStringLiteral("Bitmap Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"));
    TreeItem* added = item("house plan.bmp");
    ASSERT_NE(added, nullptr) << "titled by the file name";
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), added);
    // Being the next sibling of the note selected at the start fixes both the level and the
    // position of the new note.
    EXPECT_EQ(ws().document().visibleTree().previousSibling(added), item("Welcome to Brenmoor"))
        << "right after the selection";
    EXPECT_TRUE(view().editingTitle()) << "the user types the title at once";
    EXPECT_TRUE(ws().document().isModified());

    // The pane shows the picture, not the editor.
    EXPECT_TRUE(pictureView().isVisible());
    EXPECT_EQ(pictureView().image().size(), QSize(160, 250));
    // Two neighbours of opposite colour check position and polarity at once: a mirrored or an
    // inverted picture would fail here.
    EXPECT_EQ(pictureView().image().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(pictureView().image().pixelColor(1, 0), QColor(Qt::white));
    // A picture note swaps one group of controls for another. The first loop lists those that must
    // appear and the second those that must go; the id is printed with a failure to tell them
    // apart.
    for (int id : {1050, 1056, 1058, 1061})
        EXPECT_TRUE(visible(id)) << id;
    for (int id : {1049, 1003, 1051, 1054, 1055})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_EQ(static_cast<QLabel*>(window().control(1058))->text(), QStringLiteral("Image Size"));
    EXPECT_EQ(boxText(1061), QStringLiteral("160 x 250"));
    // The bars are set up for the picture.
    EXPECT_TRUE(window().control(1048)->isVisible());
    // A bar's maximum is the picture's size less one, 250 - 1 = 249 and 160 - 1 = 159, and does
    // not depend on how much of the picture fits in the view.
    EXPECT_EQ(pictureView().scroll().verticalBar().maximum(), 249);
    EXPECT_EQ(pictureView().scroll().horizontalBar().maximum(), 159);
    EXPECT_TRUE(exportEnabled());

    // Back on a text note: the view and its bars go, Export is the text export's.
    // Escape ends the title edit with the title unchanged.
    if (QWidget* titleEdit = view().indexWidget(view().currentIndex()))
        QTest::keyClick(titleEdit, Qt::Key_Escape);
    EXPECT_FALSE(view().editingTitle());
    selectShown("A one-line note");
    EXPECT_FALSE(pictureView().isVisible());
    // Hiding the view is not enough: it must also drop the picture, so that the old one is not
    // kept for a later note.
    EXPECT_FALSE(pictureView().hasPicture());
    EXPECT_FALSE(window().control(1048)->isVisible());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_TRUE(exportEnabled());
}

TEST_F(PictureCommandsTest, ImportCancelledOrUnreadableCreatesNothing)
{
    const int before = ws().document().visibleTree().count();
    // No value stands for a cancelled file dialog, so the command ends before a size is asked for.
    ui.setNextOpenFile(std::nullopt);
    window().action(command::ImportPicture)->trigger();
    EXPECT_TRUE(ui.shown.empty());

    const QString bitmap = monochromeBitmap(QStringLiteral("map.bmp"), 100, 80);
    ui.setNextOpenFile(bitmap);
    // Here a file is chosen and the size dialog is cancelled, the second point at which the import
    // can be given up without a message.
    WhenModalShown<ResizeImageDialog>([](ResizeImageDialog& dialog) { dialog.cancelButton()->click(); });
    window().action(command::ImportPicture)->trigger();
    EXPECT_TRUE(ui.shown.empty());

    // The extension passes the filter but the content is no bitmap, so the refusal has to come
    // from reading the file.
    const QString text = file(QStringLiteral("not a bitmap.bmp"));
    ASSERT_TRUE(writeFile(text, "plain text"));
    ui.setNextOpenFile(text);
    window().action(command::ImportPicture)->trigger();
    // The list was still empty after both cancelled imports, so this one message belongs to the
    // unreadable file.
    EXPECT_EQ(ui.shown.size(), 1u) << "the import status is shown";

    EXPECT_EQ(ws().document().visibleTree().count(), before);
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(PictureCommandsTest, ExportWritesTheSelectedPictureNote)
{
    selectShown("Sketch of the house");
    ASSERT_TRUE(exportEnabled());
    const QString target = file(QStringLiteral("sketch.bmp"));
    WhenModalShown<ExportPictureDialog>([target](ExportPictureDialog& dialog) {
        // Only the end of the path is compared, as the name is offered with a folder in front.
        EXPECT_TRUE(dialog.fileEdit()->text().endsWith(QStringLiteral("Export001.bmp")));
        dialog.fileEdit()->setText(target);
        dialog.exportButton()->click();
    });
    window().action(command::Export)->trigger();
    // The file must equal, byte for byte, the bitmap built from the stored record, so the view
    // plays no part in what is expected.
    EXPECT_EQ(readFile(target), BuildPictureBmp(recordOf("Sketch of the house")));
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(PictureCommandsTest, AnEditedPictureReplacesTheNotesPicture)
{
    NoteRecord bigger;
    bigger.isPicture = 1;
    bigger.pictureWidth = 320;
    bigger.pictureHeight = 250;
    // A row holds one bit per pixel, so 320 pixels take 40 bytes and 250 rows take 10000. A set
    // bit is black, hence 0xFF throughout.
    bigger.pictureData = PackPicture(QByteArray(40 * 250, char(0xFF))); // all black
    const QString replacement = file(QStringLiteral("bigger.bmp"));
    ASSERT_TRUE(writeFile(replacement, BuildPictureBmp(bigger)));
    // The script copies the prepared bitmap over the file it was given. The short sleep keeps it
    // running for a while, so the command has to wait for its end to see the new picture.
    useEditor("sleep 0.2\ncp '" + QFile::encodeName(replacement) + "' \"$1\"");
    selectShown("Sketch of the house");
    const QString title = QString::fromLatin1(recordOf("Sketch of the house").title);

    // The checks follow with no waiting of their own, so the double click must return with the
    // edit complete and the view refreshed.
    QTest::mouseDClick(&pictureView(), Qt::LeftButton, Qt::NoModifier, {20, 20});
    EXPECT_TRUE(QFile::exists(ranMarker()));
    EXPECT_TRUE(ws().document().isModified());
    EXPECT_EQ(pictureView().image().size(), QSize(320, 250));
    EXPECT_EQ(pictureView().image().pixelColor(300, 200), QColor(Qt::black));
    EXPECT_EQ(boxText(1061), QStringLiteral("320 x 250"));
    EXPECT_EQ(pictureView().scroll().horizontalBar().maximum(), 319) << "the bars follow the new size";
    // The title was read before the edit: the picture and its size are replaced while the note
    // keeps its name.
    EXPECT_EQ(QString::fromLatin1(recordOf("Sketch of the house").title), title);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PictureCommandsTest, AnEditorThatChangesNothingLeavesTheNoteAlone)
{
    useEditor("exit 0");
    selectShown("Sketch of the house");
    const QByteArray picture = recordOf("Sketch of the house").pictureData;
    const QImage shown = pictureView().image();
    pictureView().setFocus();
    // Insert is the keyboard's way to start the editor, beside the double click, and needs the
    // focus on the picture view.
    QTest::keyClick(&pictureView(), Qt::Key_Insert);
    // Without this check the test would also pass if the editor had not started at all; the marker
    // shows that it ran and left the file alone.
    EXPECT_TRUE(QFile::exists(ranMarker()));
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_EQ(recordOf("Sketch of the house").pictureData, picture);
    EXPECT_EQ(pictureView().image(), shown);
}

TEST_F(PictureCommandsTest, AReadOnlyPictureRunsNoEditor)
{
    useEditor("exit 0");
    selectShown("Sketch of the house");
    static_cast<QCheckBox*>(window().control(1005))->click(); // "&Read Only"
    // Confirms that the click reached the stored record, so the refusal below comes from the
    // note's own flag.
    ASSERT_EQ(recordOf("Sketch of the house").isReadOnly, 1);

    QTest::mouseDClick(&pictureView(), Qt::LeftButton, Qt::NoModifier, {20, 20});
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("This Picture is ReadOnly and cannot be edited!"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Brenmoor"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
    // The script would have left its marker, so its absence shows that the refusal came before the
    // editor was started.
    EXPECT_FALSE(QFile::exists(ranMarker()));
}

} // namespace
} // namespace brenmoor::test
