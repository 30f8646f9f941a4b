#pragma once

// Control 1002, the visible note tree: a QTreeView over the core's visible tree.
// Expanded state and selection live in the core; the view follows its signals and
// reports the user's changes back. It carries the tree control's own behaviour:
// the context menu, the keys, the right-click rules, in-place renaming and dragging
// a branch with the mouse (pointer feedback only, no drag image), which ends in the
// core's DropBranch.

#include "common/ports.h"

#include <QCursor>
#include <QTreeView>

#include <functional>

class QMenu;

namespace brenmoor {

class NoteTree;
class NoteTreeModel;
class TreeItem;
class Workspace;

class NoteTreeView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kIntoCursor = 197;  // drop into the target
    static constexpr int kAfterCursor = 198; // drop after the target

    NoteTreeView(Workspace& workspace, NoteTreeModel& model, QWidget* parent = nullptr);
    ~NoteTreeView() override;

    NoteTreeModel& noteModel() const { return model_; }
    TreeItem* itemAt(const QPoint& viewportPos) const;
    QModelIndex indexOfItem(const TreeItem* item) const;

    // Whether the command of a context-menu entry can run now.
    void setCommandEnabled(std::function<bool(int command)> enabled) { commandEnabled_ = std::move(enabled); }
    // How a context menu is run; tests replace it to choose an entry.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;
    void setMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }
    void setDragCursors(const QCursor& into, const QCursor& after);

    // The tree control's begin-drag notification, at a viewport position.
    void beginDrag(const QPoint& viewportPos);
    void trackDrag(const QPoint& viewportPos);
    void endDrag(bool drop);
    bool dragging() const { return dragging_; }
    TreeItem* dragSource() const { return dragSource_; }
    TreeItem* dropTarget() const { return dropTarget_; }
    bool dropAfter() const { return dropAfter_; }
    // 197 or 198 while dragging, 0 otherwise.
    int dragCursor() const { return dragCursor_; }
    // The drop indicator: the target highlighted for a drop onto it, a line below it
    // for a drop after it (Ctrl held).
    bool dropLineShown() const;

    // Whether a title is being edited in place.
    bool editingTitle() const { return state() == QAbstractItemView::EditingState; }
    // Starts editing an item's title in place (refused for a read-only note).
    void startTitleEdit(TreeItem* item);
    // Ends an edit in progress and keeps the typed title, as a loss of focus does.
    // Opening a menu or pressing the close box leaves the edit open.
    void finishTitleEdit();

    // The context menu at a screen position, as the tree shows it.
    void openContextMenu(const QPoint& globalPos);

Q_SIGNALS:
    // A command chosen in the context menu or posted by a key (Insert, Delete).
    void commandRequested(int command);
    void helpRequested(int context);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    void postCommand(int command);
    // After a move: the view back at scrollValue, the note in record slot scrolled into
    // sight only if it is out of it.
    void keepInSight(int scrollValue, qint32 slot);
    void showDragCursor(int cursor);
    bool onItemLabel(const QPoint& viewportPos) const;
    void followSelection(TreeItem* current);
    void followExpanded(TreeItem* item, bool expanded);
    // Opens item in the view when the core has it expanded (and so, through expanded(),
    // the expanded items below it).
    void expandShown(TreeItem* item);
    void applyExpandedStates();
    void followFirstVisible(TreeItem* item);

    Workspace& workspace_;
    NoteTree& tree_;
    NoteTreeModel& model_;
    std::function<bool(int)> commandEnabled_;
    MenuRunner menuRunner_;
    QCursor intoCursor_;
    QCursor afterCursor_;

    bool dragging_ = false;
    TreeItem* dragSource_ = nullptr;
    TreeItem* dropTarget_ = nullptr;
    bool dropAfter_ = false;
    int dragCursor_ = 0;
    bool leftPressed_ = false;
    QPoint pressPos_;
    bool syncing_ = false;              // applying the core's state to the view
    bool expandOnShow_ = false;         // expanded states still to apply, once shown
    QPersistentModelIndex editedIndex_; // the title being edited in place
};

} // namespace brenmoor
