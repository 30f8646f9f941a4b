#include "gui/note_edit.h"

#include "storage/windows1252.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

namespace brenmoor {

NoteEdit::NoteEdit(Ui& ui, QWidget* parent) : QPlainTextEdit(parent), ui_(ui)
{
    setObjectName(QStringLiteral("ctl1003"));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    // One history: the document's. The editor keeps none, and leaves the undo and
    // redo keys to the window's "&Undo" and "&Redo".
    setUndoRedoEnabled(false);
}

bool NoteEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void NoteEdit::setHistoryActions(QAction* undo, QAction* redo)
{
    undo_ = undo;
    redo_ = redo;
}

QMenu* NoteEdit::createContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries) {
        QAction* replacement = entry->objectName() == QLatin1String("edit-undo")   ? undo_
                               : entry->objectName() == QLatin1String("edit-redo") ? redo_
                                                                                   : nullptr;
        if (!replacement)
            continue;
        menu->insertAction(entry, replacement);
        menu->removeAction(entry);
        entry->deleteLater();
    }
    return menu;
}

void NoteEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NoteEdit::setNoteReadOnly(bool readOnly)
{
    noteReadOnly_ = readOnly;
    // The key filter refuses typing; read-only also closes paste and drop by mouse,
    // which never pass through the keys. The caret still moves.
    setReadOnly(readOnly);
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

bool NoteEdit::refuses(const QKeyEvent* event) const
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Control:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    // Menu keys and help never were keys of the editor.
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_F1:
        return false;
    default:
        break;
    }
    if (event->modifiers() & Qt::AltModifier)
        return false;
    if (noteReadOnly_)
        return true;
    if (noteLength_ > kMaxNoteLength - 1) {
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Shift:
        case Qt::Key_CapsLock:
        case Qt::Key_Delete:
            return false;
        default:
            return true;
        }
    }
    return false;
}

void NoteEdit::keyPressEvent(QKeyEvent* event)
{
    if (refuses(event)) {
        ui_.beep();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        const QString stored = storable(typed);
        if (stored != typed) {
            textCursor().insertText(stored);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.setPosition(0);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

bool NoteEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !noteReadOnly_ && source->hasText();
}

void NoteEdit::insertFromMimeData(const QMimeData* source)
{
    if (noteReadOnly_ || !source->hasText())
        return;
    textCursor().insertText(storable(source->text()));
    ensureCursorVisible();
}

QString NoteEdit::storable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the handheld's set, one replacement
            result += QLatin1Char('?');
            replaced = true;
        } else if (c == QLatin1Char('\r')) {
            // Line breaks are the editor's own; the note gets "\r\n" when stored.
            if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))
                result += QLatin1Char('\n');
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || IsWindows1252(c)) {
            result += c;
        } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            result += QLatin1Char('\n');
        } else {
            result += QLatin1Char('?');
            replaced = true;
        }
    }
    // Told without a box: a modal box at the first such key would take the keys typed
    // after it, and every keystroke belongs to the note.
    if (replaced)
        Q_EMIT charactersReplaced(QString::fromUtf8(kReplacementNotice));
    return result;
}

} // namespace brenmoor
