// MainWindow: the note pane's controls, bound to the Workspace's pane members.
// Text crosses into the core as Windows-1252 with "\r\n" line breaks.

#include "gui/main_window.h"

#include "app/workspace.h"
#include "gui/note_edit.h"
#include "gui/picture_view.h"
#include "storage/windows1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextCursor>

#include <algorithm>

namespace brenmoor {

namespace {

QString editorTextOf(const QByteArray& noteText)
{
    QString text = FromWindows1252(noteText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QByteArray noteTextOf(const QString& editorText)
{
    QString text = editorText;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToWindows1252(text);
}

} // namespace

void MainWindow::applyPane()
{
    Workspace& ws = workspace();
    const NotePane& pane = ws.pane;
    writingPane_ = true;

    const QString text = editorTextOf(pane.noteText);
    const QString shown = noteEdit_->toPlainText();
    if (shown != text) {
        noteEdit_->setPlainText(text);
        // While the user types, the caret goes to the end of what changed: after an undo
        // where the text went, after a redo behind what came back, after a cut to the
        // maximum length to the end of what is left.
        if (noteEdit_->hasFocus()) {
            qsizetype prefix = 0;
            const qsizetype common = std::min(shown.size(), text.size());
            while (prefix < common && shown[prefix] == text[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < common - prefix &&
                   shown[shown.size() - 1 - suffix] == text[text.size() - 1 - suffix])
                ++suffix;
            QTextCursor caret = noteEdit_->textCursor();
            caret.setPosition(int(text.size() - suffix));
            noteEdit_->setTextCursor(caret);
            noteEdit_->ensureCursorVisible();
        }
    }
    noteEdit_->setNoteReadOnly(pane.readOnlyCheck == 1);
    noteEdit_->setNoteLength(pane.noteLength);
    static_cast<QCheckBox*>(controls_.at(1004))->setChecked(pane.privateCheck == 1);
    static_cast<QCheckBox*>(controls_.at(1005))->setChecked(pane.readOnlyCheck == 1);
    const auto setBox = [this](int id, const QString& text) {
        auto* box = static_cast<QLineEdit*>(controls_.at(id));
        // Setting the same text repaints the box and the group behind it, as for every
        // rebuild of the tree that keeps the note selected.
        if (box->text() != text)
            box->setText(text);
        if (box->hasSelectedText())
            box->deselect();
        if (box->cursorPosition() != 0)
            box->setCursorPosition(0); // a narrow box shows the start of its text
    };
    setBox(1052, pane.recordSizeText);
    setBox(1055, pane.wordCountText);
    setBox(1061, pane.imageSizeText);
    if (pane.categoryChoice >= 0 && pane.categoryChoice < categoryCombo_->count())
        categoryCombo_->setCurrentIndex(pane.categoryChoice);
    else if (categoryCombo_->count() > 0)
        categoryCombo_->setCurrentIndex(0);
    if (ws.display().filterIndex >= 0 && ws.display().filterIndex < displayCombo_->count())
        displayCombo_->setCurrentIndex(ws.display().filterIndex);
    applyPaneVisibility();
    writingPane_ = false;
}

void MainWindow::applyPaneVisibility()
{
    const NotePane& pane = workspace().pane;
    const auto show = [this](std::initializer_list<int> ids, bool visible) {
        for (int id : ids)
            controls_.at(id)->setVisible(visible);
    };
    // The picture view shows and hides itself and its scroll bars with its picture.
    switch (pane.state) {
    case NotePane::State::Text:
        show({1049, 1003, 1051, 1054, 1055, 1053, 1052, 1004, 1005, 1008, 1014, 1044}, true);
        show({1050, 1056, 1058, 1061}, false);
        pictureView_->ClearPicture();
        break;
    case NotePane::State::Picture:
        show({1050, 1056, 1058, 1061, 1053, 1052, 1004, 1005, 1008, 1014, 1044}, true);
        show({1049, 1003, 1051, 1054, 1055}, false);
        pictureView_->SetPicture(pane.pictureWidth, pane.pictureHeight, pane.pictureBits);
        pictureView_->setNotice(pane.pictureNotice);
        break;
    case NotePane::State::Empty:
        show({1049, 1003, 1050, 1051, 1054, 1055, 1056, 1058, 1061, 1053, 1052, 1004, 1005, 1008, 1014},
             false);
        pictureView_->ClearPicture();
        break;
    }
    if (pane.state != NotePane::State::Empty) {
        controls_.at(1044)->setEnabled(true);
        updateCategoryControls();
    }
    updateExportState();
    updatePrivateIndicator();
    updateZoomState(); // --- desktop conventions: zoom with a picture only ---
}

void MainWindow::updateCategoryControls()
{
    // Categories belong to top-level notes; the combo and the button work through the
    // handlers the categories install (main_window_categories.cpp).
    const bool enabled = workspace().pane.categoryEnabled;
    categoryCombo_->setEnabled(enabled && handlers_.count(1008));
    controls_.at(1014)->setEnabled(enabled && handlers_.count(1014));
}

void MainWindow::updatePrivateIndicator()
{
    const bool hidden = workspace().display().privateHidden;
    controls_.at(1070)->setVisible(hidden);
    controls_.at(1136)->setVisible(hidden);
}

void MainWindow::fillCategoryCombos()
{
    Workspace& ws = workspace();
    writingPane_ = true;
    displayCombo_->clear();
    for (const ComboEntry& entry : ws.categories.displayEntries())
        displayCombo_->addItem(FromWindows1252(entry.text));
    if (ws.display().filterIndex >= 0 && ws.display().filterIndex < displayCombo_->count())
        displayCombo_->setCurrentIndex(ws.display().filterIndex);
    categoryCombo_->clear();
    for (const ComboEntry& entry : ws.categories.itemCategoryEntries())
        categoryCombo_->addItem(FromWindows1252(entry.text));
    if (ws.pane.categoryChoice >= 0 && ws.pane.categoryChoice < categoryCombo_->count())
        categoryCombo_->setCurrentIndex(ws.pane.categoryChoice);
    writingPane_ = false;
}

void MainWindow::onEditorTextChanged()
{
    if (writingPane_)
        return;
    Workspace& ws = workspace();
    if (ws.pane.state != NotePane::State::Text || ws.display().treeBusy)
        return;
    ws.OnNoteTextChanged(noteTextOf(noteEdit_->toPlainText()));
}

void MainWindow::onPrivateClicked(bool checked)
{
    // A refused change puts the box back.
    if (!workspace().ChoosePrivate(checked))
        static_cast<QCheckBox*>(controls_.at(1004))->setChecked(!checked);
}

void MainWindow::onReadOnlyClicked(bool checked)
{
    if (workspace().ChooseReadOnly(checked))
        noteEdit_->setNoteReadOnly(checked);
}

void MainWindow::focusNoteEditor()
{
    noteEdit_->setFocus(Qt::OtherFocusReason);
    noteEdit_->selectAll();
    noteEdit_->ensureCursorVisible();
}

} // namespace brenmoor
