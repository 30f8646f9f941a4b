// The note pane: shows the note selected in the visible tree and writes every edit
// of the editor straight back into the note's record.

#include "app/workspace.h"
#include "common/message_format.h"
#include "pictures/picture_codec.h"
#include "storage/windows1252.h"
#include "tree/edit_history.h"

namespace brenmoor {

namespace {

// Words are maximal runs of alphanumeric characters (the ANSI test of Windows).
int CountWords(const QByteArray& bytes)
{
    int words = 0;
    bool inWord = false;
    for (const char c : bytes) {
        const bool alphanumeric = IsCharAlphaNumeric1252(quint8(c));
        if (alphanumeric && !inWord)
            ++words;
        inWord = alphanumeric;
    }
    return words;
}

// Removes characters from the end of text until `count` characters that are not
// carriage returns are gone (the count the maximum applies to), and never leaves the
// carriage return of a cut line break behind. Returns the number of bytes removed.
qsizetype CutCountedCharacters(QByteArray& text, int count)
{
    qsizetype end = text.size();
    while (end > 0 && count > 0) {
        if (text[end - 1] != '\r')
            --count;
        --end;
    }
    while (end > 0 && text[end - 1] == '\r')
        --end;
    const qsizetype removed = text.size() - end;
    text.truncate(end);
    return removed;
}

// The stored size of a picture note: title, text, picture and its header.
QString PictureRecordSizeText(const NoteRecord& record)
{
    return FormatMessage(u"%1!d!", {int(record.title.size() + record.textSize()) + record.pictureSize() + 7});
}

} // namespace

int Workspace::UpdateNoteStatistics(const NoteRecord& record)
{
    const QByteArray& text = record.text();
    const int words = CountWords(record.title) + CountWords(text);
    const int carriageReturns = int(record.title.count('\r') + text.count('\r'));
    const int length = int(record.title.size() + text.size()) - carriageReturns;
    const int excess = length > kMaxNoteLength ? length - kMaxNoteLength : 0;
    pane.noteLength = length - excess;
    pane.recordSizeText = FormatMessage(u"%1!d!", {pane.noteLength});
    pane.wordCountText = FormatMessage(u"%1!d!", {words});
    return excess;
}

void Workspace::ShowSelectedNote()
{
    if (display_.treeBusy || placingStep_)
        return;

    TreeItem* item = document_.visibleTree().selectedItem();
    if (!item) {
        if (TreeItem* first = document_.visibleTree().root()) {
            document_.visibleTree().selectItem(first); // the selection change shows it
            return;
        }
        pane.state = NotePane::State::Empty;
        pane.noteText.clear();
        pane.privateCheck = 0;
        pane.readOnlyCheck = 0;
        pane.categoryChoice = 0;
        pane.categoryEnabled = false;
        pane.pictureBits.clear();
        pane.pictureWidth = 0;
        pane.pictureHeight = 0;
        pane.pictureNotice.clear();
        Q_EMIT paneChanged();
        return;
    }

    pane.currentIndex = item->data();
    const NoteRecord record = document_.mainStore().get(pane.currentIndex);
    pane.noteText = item->text() + record.text();
    pane.privateCheck = record.isPrivate;
    pane.readOnlyCheck = record.isReadOnly;

    pane.categoryChoice = categories.itemIndexOfSlot(record.category);
    // Categories belong to top-level notes.
    pane.categoryEnabled = item->parent() == nullptr;
    Q_EMIT paneChanged();

    if (record.isPicture == 1) {
        pane.state = NotePane::State::Picture;
        pane.pictureBits = UnpackForDisplay(record);
        pane.pictureWidth = ShownPictureWidth(record);
        pane.pictureHeight = ShownPictureHeight(record);
        // A damaged record's claim is shown in part; the record itself stays as it is.
        pane.pictureNotice =
            IsPictureClipped(record)
                ? FormatMessage(
                      u"Damaged picture: only the top left %1!d! x %2!d! of the %3!d! x %4!d! "
                      u"pixels it claims are shown.",
                      {pane.pictureWidth, pane.pictureHeight, record.pictureWidth, record.pictureHeight})
                : QString();
        pane.recordSizeText = PictureRecordSizeText(record);
        pane.noteLength = 0;
        pane.imageSizeText = FormatMessage(u"%1!d! x %2!d!", {record.pictureWidth, record.pictureHeight});
    } else {
        pane.state = NotePane::State::Text;
        pane.pictureBits.clear();
        pane.pictureWidth = 0;
        pane.pictureHeight = 0;
        pane.pictureNotice.clear();
        UpdateNoteStatistics(record);
    }
    Q_EMIT paneChanged();
}

void Workspace::OnNoteTextChanged(const QByteArray& editorText)
{
    pane.noteText = editorText;
    // The pane shows the selected note; without one there is nothing to write to.
    TreeItem* item = document_.visibleTree().selectedItem();
    if (!item)
        return;
    pane.currentIndex = item->data();
    const qsizetype lineEnd = pane.noteText.indexOf('\r');
    NoteTree& tree = document_.visibleTree();
    // A burst of typing in one note is one step.
    EditHistory::Step step(document_.history(), QStringLiteral("Typing"),
                           QStringLiteral("typing %1").arg(document_.recordOf(tree, item).noteId));
    document_.SetText(tree, item, lineEnd < 0 ? QByteArray() : pane.noteText.mid(lineEnd));

    QByteArray title = lineEnd < 0 ? pane.noteText : pane.noteText.left(lineEnd);
    title.replace('\t', QByteArray("    "));
    document_.SetTitle(tree, item, title);
    NoteRecord record = document_.recordOf(tree, item);

    const int excess = UpdateNoteStatistics(record);
    if (excess > 0) {
        // Only the text is cut; the editor text ends with the same bytes.
        QByteArray text = record.text();
        const qsizetype removed = CutCountedCharacters(text, excess);
        document_.SetText(tree, item, text);
        record.setText(text);
        pane.noteText.chop(removed);
        Q_EMIT paneChanged();
        ui().message(QStringLiteral("Text was truncated!"), QStringLiteral("Warning"), Ui::Icon::None,
                     Ui::Buttons::Ok);
        UpdateNoteStatistics(record);
    }
    // Word count and record size go to their boxes.
    Q_EMIT paneChanged();
    SetModified(true);
}

bool Workspace::ChoosePrivate(bool checked)
{
    pane.privateCheck = checked ? 1 : 0;
    TreeItem* item = document_.visibleTree().selectedItem();
    if (!item)
        return true;
    EditHistory::Step step(document_.history(), QStringLiteral("Private"));
    if (checked) {
        if (item->hasChildren() &&
            ui().message(QStringLiteral("WARNING!!\n\nSetting this note to Private will set all sub-notes to "
                                        "private!\n\nDo you wish to continue??\n"),
                         QStringLiteral("Enabling Private Status"), Ui::Icon::None,
                         Ui::Buttons::OkCancel) != Ui::Answer::Ok) {
            pane.privateCheck = 0;
            return false;
        }
        treeCommands_.SetBranchPrivate(item, 1, 1);
        // With private notes hidden the branch leaves the visible tree at once.
        if (display_.privateHidden)
            RefreshTree();
    } else {
        const TreeItem* parent = item->parent();
        if (parent && document_.recordOf(document_.visibleTree(), parent).isPrivate == 1) {
            ui().message(QStringLiteral("ERROR!!\n\nYou must turn off the Private option in the\nEnclosing "
                                        "Parent note before you can turn\noff the Private option in this "
                                        "note.\n\n"),
                         QStringLiteral("Private Error"), Ui::Icon::None, Ui::Buttons::Ok);
            pane.privateCheck = 1;
            return false;
        }
        treeCommands_.SetBranchPrivate(item, 0, 1);
    }
    SetModified(true);
    return true;
}

bool Workspace::ChooseReadOnly(bool checked)
{
    pane.readOnlyCheck = checked ? 1 : 0;
    TreeItem* item = document_.visibleTree().selectedItem();
    if (!item)
        return false;
    EditHistory::Step step(document_.history(), QStringLiteral("Read Only"));
    document_.SetFlags(document_.visibleTree(), item, -1, pane.readOnlyCheck);
    SetModified(true);
    return true;
}

bool Workspace::MayRenameInPlace(const TreeItem* item) const
{
    return item && !document_.mainStore().isReadOnly(item->data());
}

bool Workspace::RenameNote(TreeItem* item, const QByteArray& title)
{
    NoteTree& tree = document_.visibleTree();
    if (!item || !tree.contains(item))
        return false;
    EditHistory::Step step(document_.history(), QStringLiteral("Rename"));
    document_.SetTitle(tree, item, title);
    // The pane shows the renamed note only when it is still the selected one: an edit
    // that ends after the selection moved must not bind the pane to another note than
    // the tree shows, or typing would write one note's text under another's label.
    if (item == tree.selectedItem()) {
        pane.currentIndex = item->data();
        const NoteRecord record = document_.recordOf(tree, item);
        pane.noteText = title + record.text();
        // The boxes show the stored record, whose title just changed.
        if (record.isPicture == 1)
            pane.recordSizeText = PictureRecordSizeText(record);
        else
            UpdateNoteStatistics(record);
        Q_EMIT paneChanged();
    }
    SetModified(true);
    return true;
}

} // namespace brenmoor
