/*
 * Carries pictures into the notes document along two routes. Importing loads a bitmap, asks for a
 * size, converts it and inserts a new note beside the selected one. Editing writes the selected
 * note's picture to a temporary bitmap, runs an external program on it, and loads the file back if
 * it changed. Both routes read bitmaps through BitmapImporter, whose Load must succeed before
 * Convert, and Convert before GetPictureInfo is used. An edited note is tracked by its index in
 * the main store, because the selection can change while the editor runs.
 */
#include "pictures/picture_flows.h"

#include "common/program.h"
#include "pictures/image_editor_settings.h"
#include "pictures/picture_export.h"
#include "storage/safe_write.h"
#include "tree/core_context.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace brenmoor {

namespace {

const QString kTooManyToImport =
    QStringLiteral("This picture cannot be imported: a database can hold at most 10,000 notes.");
const QString kTooDeepToImport =
    QStringLiteral("This picture cannot be imported: notes can be nested at most 20 levels deep.");

// A folder does not count, and neither does a bare command name unless such a file is in the
// current directory, since the search path is not consulted.
bool EditorExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A file that cannot be opened leaves the digest empty. If the editor deletes the bitmap, the
// state therefore differs from the earlier one and the reload is tried, which then reports the
// failure.
struct FileState {
    QDateTime modified;
    QByteArray digest;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const QString& path)
{
    FileState state;
    state.modified = QFileInfo(path).lastModified();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        state.digest = hash.result();
    }
    return state;
}

} // namespace

TreeItem* InsertPictureNote(CoreContext& ws, TreeItem* parent, const PictureInfo& info)
{
    NoteRecord record;
    record.title = info.name;
    record.category = ws.filterCategory();
    record.isPicture = 1;
    // A block of the note's own, not shared with the importer.
    record.pictureData = QByteArray(info.data.constData(), info.data.size());
    record.pictureWidth = info.width;
    record.pictureHeight = info.height;

    NoteTree& tree = ws.document().visibleTree();
    // Stays None unless InsertNote gives a reason. A null item with neither of the two known
    // reasons is passed on as a fatal error instead of a message.
    InsertRefusal refusal = InsertRefusal::None;
    TreeItem* item = ws.document().InsertNote(tree, parent, record, &refusal);
    if (!item) {
        if (refusal == InsertRefusal::TooMany)
            ws.ui().message(kTooManyToImport, kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        else if (refusal == InsertRefusal::TooDeep)
            ws.ui().message(kTooDeepToImport, kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        else
            Q_EMIT ws.treeCommands().fatalError(1);
        return nullptr;
    }
    tree.selectItem(item);
    ws.document().SetModified(true);
    return item;
}

TreeItem* AddImportedPicture(CoreContext& ws, const PictureInfo& info, TreeItem* anchor)
{
    TreeItem* parent = anchor ? anchor->parent() : nullptr;
    // The new note gets the anchor's order plus 5: after an anchor at 30 it gets 35. Without an
    // anchor it gets 5 at the top level. InsertPictureNote only appends it to the parent's
    // children, so PlaceItem has to apply this order afterwards.
    const qint32 order = anchor ? ws.document().mainStore().get(anchor->data()).siblingOrder + 5 : 5;
    TreeItem* item = InsertPictureNote(ws, parent, info);
    if (item)
        ws.treeCommands().PlaceItem(item, order);
    return item;
}

// The document is touched only after loading, sizing and converting have all succeeded, so
// cancelling either dialog or a bad file leaves it as it was. Cancelling shows no message; a
// failed load or conversion shows the importer's status.
TreeItem* ImportPicture(CoreContext& ws, PictureUi& pictureUi)
{
    Ui::FileChoice choice;
    choice.defaultExtension = QStringLiteral("bmp");
    choice.filter = QStringLiteral("Bitmap Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");

    const std::optional<QString> path = ws.ui().chooseOpenFile(choice);
    if (!path || path->isEmpty())
        return nullptr;

    BitmapImporter importer;
    if (importer.Load(*path) != 1) {
        ShowImportStatus(ws.ui(), importer.status());
        return nullptr;
    }
    const ResizeChoice model(*path, importer.bitmapWidth(), importer.bitmapHeight());
    const std::optional<PictureSize> size = pictureUi.chooseSize(model);
    if (!size)
        return nullptr;
    if (importer.Convert(size->width, size->height) != 1) {
        ShowImportStatus(ws.ui(), importer.status());
        return nullptr;
    }
    TreeItem* item =
        AddImportedPicture(ws, *importer.GetPictureInfo(), ws.document().visibleTree().selectedItem());
    // Started here and not in AddImportedPicture, which must also work for callers that have no
    // PictureUi.
    if (item)
        pictureUi.startLabelEdit(item);
    return item;
}

QString ChooseImageEditor(CoreContext& ws)
{
    QString editor = ReadImageEditor(ws.profile());
    // The default is saved even if no such file exists. For example, a setting that names a
    // deleted program is replaced by the default, which is returned without a question if it
    // exists; otherwise the loop below asks.
    if (!EditorExists(editor)) {
        editor = defaultImageEditor();
        WriteImageEditor(ws.profile(), editor);
    }
    if (IsStubImageEditor(editor))
        editor.clear();
    // Ends only with an existing file or with the user cancelling. A stub choice is cleared after
    // its message, so the question comes again.
    while (!EditorExists(editor)) {
        const Ui::Answer answer = ws.ui().message(
            QStringLiteral(
                "A Picture Editor was not found or specified.\nDo you wish to browse for one?\n[If any "
                "error occurs, please check the help file for further information]"),
            kProgramName, Ui::Icon::Question, Ui::Buttons::OkCancel);
        if (answer != Ui::Answer::Ok)
            return QString();
        // The settings dialog's choice: outside Windows it has no default extension, which
        // the file dialog would append to a program name such as /usr/bin/kolourpaint.
        const std::optional<QString> chosen = ws.ui().chooseOpenFile(ImageEditorFileChoice());
        if (!chosen)
            return QString();
        editor = *chosen;
        if (IsStubImageEditor(editor)) {
            ws.ui().message(StubImageEditorMessage(editor), kProgramName, Ui::Icon::Question,
                            Ui::Buttons::Ok);
            editor.clear();
        }
        // The choice is stored before the loop tests it. After a stub this stores an empty
        // setting, which makes the next call start from the default again.
        WriteImageEditor(ws.profile(), editor);
    }
    return editor;
}

ExternalEditResult EditPictureExternally(CoreContext& ws, PictureUi& pictureUi)
{
    TreeItem* selected = ws.document().visibleTree().selectedItem();
    if (!selected)
        return ExternalEditResult::NoSelection;
    // Both the index and the copy of the record are taken before any dialog or waiting, so the
    // edit stays tied to this note even if the selection moves.
    const int index = selected->data();
    const NoteRecord record = ws.document().mainStore().get(index);
    if (record.isPicture != 1)
        return ExternalEditResult::NotAPicture;
    if (record.isReadOnly == 1) {
        ws.ui().message(QStringLiteral("This Picture is ReadOnly and cannot be edited!"), kProgramName,
                        Ui::Icon::Warning, Ui::Buttons::Ok);
        return ExternalEditResult::ReadOnly;
    }
    const QString editor = ChooseImageEditor(ws);
    if (editor.isEmpty())
        return ExternalEditResult::NoEditor;

    // A fresh file of our own in the temporary folder (created exclusively, readable
    // by the user only); the object removes it when it goes out of scope. The bitmap
    // replaces it whole through the safe writer, keeping its permissions.
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/brenmoorXXXXXX.bmp"));
    if (!temporary.open())
        return ExternalEditResult::WriteFailed;
    const QString path = temporary.fileName();
    // Closing keeps the name and the file, which is removed only when the object is destroyed. An
    // open handle could keep the safe writer from replacing the file on Windows.
    temporary.close();
    const QByteArray bitmap = BuildPictureBmp(record);
    if (bitmap.isEmpty() || !SafeWriteFile(path, bitmap))
        return ExternalEditResult::WriteFailed;
    // Must follow our own write and precede the start of the editor; otherwise that write would
    // count as an edit, or a quick edit would be missed.
    const FileState before = StateOf(path);

    QProcess process;
    process.setProgram(editor);
    process.setArguments({QDir::toNativeSeparators(path)});
    process.setStandardInputFile(QProcess::nullDevice());
    // With the default pipes, QProcess would collect all the editor's output in memory for as long
    // as it runs.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return ExternalEditResult::StartFailed;
    // waitForFinished returns false both when the step times out and when the process is no longer
    // running. The state check tells the two apart and keeps the loop from going on forever.
    while (!process.waitForFinished(kEditorWaitStepMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        pictureUi.whileEditorRuns();
    }

    // Compared by time and by content: a coarse file-system clock must not hide an edit.
    ExternalEditResult result = ExternalEditResult::Unchanged;
    // A difference in either time or content is enough, so saving the same picture again also
    // triggers a reload. The editor's exit code plays no part.
    if (!(StateOf(path) == before))
        result = ReloadEditedPicture(ws, path, index) ? ExternalEditResult::Reloaded
                                                      : ExternalEditResult::ReloadFailed;
    pictureUi.bringToFront();
    return result;
}

bool ReloadEditedPicture(CoreContext& ws, const QString& path, int storeIndex)
{
    if (path.isEmpty())
        return false;
    BitmapImporter importer;
    // Load failing skips Convert, so status() describes the step that failed. Converting at the
    // bitmap's own size means that resizing the picture in the editor also changes the note's
    // width and height.
    if (importer.Load(path) != 1 || importer.Convert(importer.bitmapWidth(), importer.bitmapHeight()) != 1) {
        ShowImportStatus(ws.ui(), importer.status());
        return false;
    }
    const PictureInfo& info = *importer.GetPictureInfo();
    bool replaced = false;
    NotesDocument& document = ws.document();
    if (storeIndex >= 0 && storeIndex < document.mainStore().size()) {
        // The note the editor was started on, wherever the user has moved meanwhile.
        const NoteRecord& record = document.mainStore().at(storeIndex);
        TreeItem* item = nullptr;
        NoteTree* tree = document.findMainItem(storeIndex, &item);
        // The note may have been deleted or may no longer be a picture by now. Nothing is replaced
        // then and no message appears; the caller only gets false.
        if (record.inUse == 1 && record.isPicture == 1 && tree) {
            document.SetPicture(*tree, item, info.width, info.height, info.data);
            replaced = true;
        }
    }
    // Runs even when nothing was replaced, whereas the document is marked modified only after a
    // replacement.
    ws.showSelectedNote();
    if (replaced)
        ws.document().SetModified(true);
    return replaced;
}

bool ReloadEditedPicture(CoreContext& ws, const QString& path)
{
    TreeItem* selected = ws.document().visibleTree().selectedItem();
    // Without a selection, -1 fails the range check after the bitmap has been loaded, so the
    // result is false.
    return ReloadEditedPicture(ws, path, selected ? selected->data() : -1);
}

} // namespace brenmoor
