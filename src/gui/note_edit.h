#pragma once

// Control 1003, the note text editor. Its key filter refuses typing into a
// read-only note and beyond the maximum note length, with a beep; text that the
// handheld cannot store is replaced before it reaches the note.

#include "common/ports.h"
#include "storage/notes_format.h"

#include <QPlainTextEdit>

namespace brenmoor {

class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxNoteLength = brenmoor::kMaxNoteLength;

    NoteEdit(Ui& ui, QWidget* parent = nullptr);

    // The shown note's read-only check and length (without carriage returns).
    void setNoteReadOnly(bool readOnly);
    bool noteReadOnly() const { return noteReadOnly_; }
    void setNoteLength(int length) { noteLength_ = length; }

    // The line that tells why characters became '?'.
    static constexpr const char* kReplacementNotice =
        "The handheld cannot store some of these characters. They have been replaced by \"?\".";

    // Characters outside Windows-1252 become '?'; charactersReplaced tells it.
    QString storable(const QString& text);

    // The window's "&Undo" and "&Redo": the context menu offers them in place of the
    // editor's own, which would have no history to replay.
    void setHistoryActions(QAction* undo, QAction* redo);
    // The context menu as the user gets it (the caller owns it).
    QMenu* createContextMenu();

Q_SIGNALS:
    // Shown where it takes no focus (the status bar).
    void charactersReplaced(const QString& notice);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    bool refuses(const QKeyEvent* event) const;
    Ui& ui_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    bool noteReadOnly_ = false;
    int noteLength_ = 0;
};

} // namespace brenmoor
