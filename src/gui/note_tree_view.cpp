#include "gui/note_tree_view.h"

#include "app/workspace.h"
#include "gui/art.h"
#include "gui/commands.h"
#include "gui/menu_help.h"
#include "gui/menus.h"
#include "gui/note_title_delegate.h"
#include "gui/note_tree_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace brenmoor {

NoteTreeView::NoteTreeView(Workspace& workspace, NoteTreeModel& model, QWidget* parent)
    : QTreeView(parent), workspace_(workspace), tree_(*model.tree()), model_(model),
      intoCursor_(art::Cursor(kIntoCursor)), afterCursor_(art::Cursor(kAfterCursor))
{
    setObjectName(QStringLiteral("ctl1002"));
    setModel(&model_);
    // Titles elided once per row width, not at every paint.
    setItemDelegate(new NoteTitleDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false); // our own drag: pointer feedback, no drag image
    setAcceptDrops(false);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setExpandsOnDoubleClick(true);
    // One column as wide as the view: measuring every title for a content-sized
    // column would cost more than the whole rebuild of a large tree.
    header()->setStretchLastSection(true);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    menuRunner_ = [](QMenu& menu, const QPoint& globalPos) { menu.exec(globalPos); };

    // The core's state shown in the view.
    connect(&tree_, &NoteTree::selectionChanged, this,
            [this](TreeItem*, TreeItem* current) { followSelection(current); });
    connect(&tree_, &NoteTree::expandedChanged, this, &NoteTreeView::followExpanded);
    connect(&tree_, &NoteTree::dropHighlightChanged, this, [this](TreeItem*) { viewport()->update(); });
    connect(&tree_, &NoteTree::firstVisibleChanged, this, &NoteTreeView::followFirstVisible);
    // After a reset the model comes back collapsed: give the items their states again.
    connect(&model_, &QAbstractItemModel::modelReset, this, &NoteTreeView::applyExpandedStates);
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // A moved branch arrives as new rows: its expanded items open again.
                if (!parent.isValid() || isExpanded(parent)) {
                    syncing_ = true;
                    for (int row = first; row <= last; ++row)
                        expandShown(model_.itemFor(model_.index(row, 0, parent)));
                    syncing_ = false;
                }
                if (TreeItem* selected = tree_.selectedItem();
                    selected && model_.itemFor(currentIndex()) != selected)
                    followSelection(selected);
            });
    // An item that goes away cannot stay the drag's source or target.
    connect(&tree_, &NoteTree::itemsAboutToBeRemoved, this, [this](TreeItem*, int, int) {
        if (dragging_)
            endDrag(false);
    });
    connect(&tree_, &NoteTree::modelAboutToBeReset, this, [this] {
        if (dragging_)
            endDrag(false);
    });

    // The user's changes reported to the core.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TreeItem* item = model_.itemFor(index);
        if (!item)
            return;
        if (!syncing_ && !item->isExpanded())
            tree_.expand(item);
        // The expanded items below it open now that they can be seen.
        const bool wasSyncing = syncing_;
        syncing_ = true;
        for (int row = 0; row < item->childCount(); ++row)
            expandShown(item->child(row));
        syncing_ = wasSyncing;
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (TreeItem* item = model_.itemFor(index); item && !syncing_ && item->isExpanded())
            tree_.collapse(item);
    });
    applyExpandedStates();
}

NoteTreeView::~NoteTreeView() = default;

TreeItem* NoteTreeView::itemAt(const QPoint& viewportPos) const
{
    return model_.itemFor(indexAt(viewportPos));
}

QModelIndex NoteTreeView::indexOfItem(const TreeItem* item) const
{
    return model_.indexFor(item);
}

void NoteTreeView::setDragCursors(const QCursor& into, const QCursor& after)
{
    intoCursor_ = into;
    afterCursor_ = after;
    if (dragging_)
        showDragCursor(dragCursor_);
}

// --- The core's state in the view ---

void NoteTreeView::followSelection(TreeItem* current)
{
    const QModelIndex index = indexOfItem(current);
    if (index == currentIndex())
        return;
    syncing_ = true;
    if (index.isValid()) {
        setCurrentIndex(index);
        // A hidden view scrolls to its current item when it is shown: laying out every
        // row now, for each rebuild of a load, would be work thrown away.
        if (isVisible())
            scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    syncing_ = false;
}

void NoteTreeView::followExpanded(TreeItem* item, bool expanded)
{
    const QModelIndex index = indexOfItem(item);
    if (!index.isValid() || isExpanded(index) == expanded)
        return;
    syncing_ = true;
    setExpanded(index, expanded);
    syncing_ = false;
}

void NoteTreeView::expandShown(TreeItem* item)
{
    // Opening it reports expanded(), which opens its own expanded children in turn.
    // An item open in the view already is left as it is by setExpanded itself.
    if (item && item->isExpanded()) {
        if (const QModelIndex index = indexOfItem(item); index.isValid())
            setExpanded(index, true);
    }
}

void NoteTreeView::applyExpandedStates()
{
    // A hidden view (the load at start-up rebuilds the tree before the window shows, and
    // again to hide private notes) opens its items once, when it is shown.
    if (!isVisible()) {
        expandOnShow_ = true;
        followSelection(tree_.selectedItem());
        return;
    }
    expandOnShow_ = false;
    // With a layout pending (as after a reset) an item opens by being noted, not by
    // inserting its rows into the laid-out ones, which grows with the rows shown.
    scheduleDelayedItemsLayout();
    // Only the items that can be seen open: one below a collapsed item opens when that
    // one does. Expanding every item of a large tree was most of a rebuild's cost.
    syncing_ = true;
    for (int row = 0; row < tree_.topLevelCount(); ++row)
        expandShown(tree_.topLevelItem(row));
    syncing_ = false;
    followSelection(tree_.selectedItem());
}

bool NoteTreeView::event(QEvent* event)
{
    // Before the view scrolls to its current item on being shown.
    if (event->type() == QEvent::Show && expandOnShow_)
        applyExpandedStates();
    return QTreeView::event(event);
}

void NoteTreeView::updateGeometries()
{
    // A view not shown since its last reset has its rows laid out when it is shown,
    // with its expanded states; its scroll bars, set here, would lay out the rows of
    // a reset (collapsed) model first (the resize that comes before the show).
    if (expandOnShow_)
        return;
    QTreeView::updateGeometries();
}

void NoteTreeView::followFirstVisible(TreeItem* item)
{
    const QModelIndex index = indexOfItem(item);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

void NoteTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (syncing_)
        return;
    TreeItem* item = model_.itemFor(current);
    if (item && item != tree_.selectedItem())
        tree_.selectItem(item);
}

QItemSelectionModel::SelectionFlags NoteTreeView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const
{
    // The selected item is the core's caret, which a click or key with Ctrl held
    // never takes away: the view keeps showing it selected.
    // Nor does a click on the empty space below the last note: the pane and the keys
    // stay with the note that remains selected.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}

void NoteTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    // While a drop target is highlighted it shows as selected, and the selection does not.
    const TreeItem* highlight = tree_.dropHighlight();
    if (!highlight) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem row = option;
    // A drop after the target shows as a line below it (paintEvent), not as a highlight.
    if (model_.itemFor(index) == highlight && !(dragging_ && dropAfter_))
        row.state |= QStyle::State_Selected;
    else
        row.state &= ~QStyle::State_Selected;
    QTreeView::drawRow(painter, row, index);
}

void NoteTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!dragging_ || !dropAfter_)
        return;
    const QModelIndex target = indexOfItem(tree_.dropHighlight());
    if (!target.isValid())
        return;
    // The drop indicator of a drop after the target: a line under its label.
    const QRect rect = visualRect(target);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int y = rect.bottom();
    painter.drawLine(rect.left(), y, rect.right(), y);
}

bool NoteTreeView::dropLineShown() const
{
    return dragging_ && dropAfter_ && indexOfItem(tree_.dropHighlight()).isValid();
}

// --- In-place editing ---

void NoteTreeView::startTitleEdit(TreeItem* item)
{
    const QModelIndex index = indexOfItem(item);
    if (!index.isValid())
        return;
    scrollTo(index);
    QTreeView::edit(index);
}

bool NoteTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The model refuses read-only notes (its editable predicate): the edit does not start.
    const bool started = QTreeView::edit(index, trigger, event);
    if (started && state() == QAbstractItemView::EditingState)
        editedIndex_ = index;
    return started;
}

void NoteTreeView::finishTitleEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // As a loss of focus does: the typed title is kept.
    if (QWidget* editor = indexWidget(editedIndex_)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// --- Commands ---

void NoteTreeView::postCommand(int command)
{
    // Posted, not sent: the key's own handling finishes first.
    QTimer::singleShot(0, this, [this, command] { Q_EMIT commandRequested(command); });
}

void NoteTreeView::openContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    QMenu* popup = menu.addMenu(TreeContextMenuTitle());
    // Menu 177 is tracked as its "&Tree Edit" popup.
    FillMenu(popup, TreeContextMenu(), [this](const MenuNode& node, QMenu* owner) {
        auto* action = new QAction(node.text, owner);
        action->setData(node.id);
        action->setStatusTip(CommandPrompt(node.id));
        action->setEnabled(!commandEnabled_ || commandEnabled_(node.id));
        connect(action, &QAction::triggered, this, [this, id = node.id] { Q_EMIT commandRequested(id); });
        return action;
    });
    popup->setObjectName(QStringLiteral("menu177"));
    // F1 on a highlighted entry asks for the command's help, as in the main menu.
    popup->installEventFilter(this);
    for (QMenu* subMenu : popup->findChildren<QMenu*>())
        subMenu->installEventFilter(this);
    menuRunner_(*popup, globalPos);
}

bool NoteTreeView::eventFilter(QObject* watched, QEvent* event)
{
    const int context = MenuHelpContext(watched, event);
    if (context < 0)
        return QTreeView::eventFilter(watched, event);
    if (context > 0)
        Q_EMIT helpRequested(context);
    return true;
}

void NoteTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's own menu request comes with the right button (handled there); the
    // keyboard's with the Applications key (handled in keyPressEvent).
    event->accept();
}

// --- Mouse ---

bool NoteTreeView::onItemLabel(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return false;
    // On its indent, expand button, icon or label, not in the empty row to its right.
    const QRect cell = visualRect(index);
    const int labelRight = cell.left() + sizeHintForIndex(index).width();
    return viewportPos.x() < labelRight;
}

void NoteTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Only the right button alone, without Shift or Ctrl, opens the menu.
        if (event->buttons() != Qt::RightButton ||
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            event->accept();
            return;
        }
        const QPoint pos = event->position().toPoint();
        if (onItemLabel(pos)) {
            setFocus(Qt::MouseFocusReason);
            tree_.selectItem(itemAt(pos));
        }
        openContextMenu(viewport()->mapToGlobal(pos));
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        // Empty space: the tree takes the focus, the selection stays.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        pressPos_ = event->position().toPoint();
        // The kind of drop follows Ctrl as it is now, also when it went down elsewhere.
        dropAfter_ = (event->modifiers() & Qt::ControlModifier) != 0;
    }
    QTreeView::mousePressEvent(event);
}

void NoteTreeView::focusOutEvent(QFocusEvent* event)
{
    // The tree no longer sees Ctrl go up: a release elsewhere must not leave every
    // later drag dropping after its target.
    if (!dragging_)
        dropAfter_ = false;
    QTreeView::focusOutEvent(event);
}

void NoteTreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (dragging_) {
        trackDrag(pos);
        event->accept();
        return;
    }
    if (leftPressed_ && (event->buttons() & Qt::LeftButton)) {
        if ((pos - pressPos_).manhattanLength() >= QApplication::startDragDistance() &&
            state() != QAbstractItemView::EditingState)
            beginDrag(pressPos_);
        if (dragging_)
            trackDrag(pos);
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void NoteTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
        if (dragging_) {
            endDrag(true);
            event->accept();
            return;
        }
    }
    QTreeView::mouseReleaseEvent(event);
}

void NoteTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// --- Dragging a branch ---

void NoteTreeView::showDragCursor(int cursor)
{
    dragCursor_ = cursor;
    if (cursor == kIntoCursor)
        viewport()->setCursor(intoCursor_);
    else if (cursor == kAfterCursor)
        viewport()->setCursor(afterCursor_);
    else
        viewport()->unsetCursor();
}

void NoteTreeView::beginDrag(const QPoint& viewportPos)
{
    if (dragging_)
        endDrag(false);
    TreeItem* source = itemAt(viewportPos);
    if (!source)
        return;
    dragSource_ = source;
    dragging_ = true;
    dropTarget_ = nullptr;
    viewport()->grabMouse();
    showDragCursor(dropAfter_ ? kAfterCursor : kIntoCursor);
}

void NoteTreeView::trackDrag(const QPoint& viewportPos)
{
    if (!dragging_)
        return;
    if (TreeItem* under = itemAt(viewportPos)) {
        tree_.setDropHighlight(under);
        dropTarget_ = under;
    }
    // Outside the client area: one line or step per mouse move, in one direction
    // only (a corner position scrolls neither way).
    const QRect client = viewport()->rect();
    const bool above = viewportPos.y() < client.top();
    const bool below = viewportPos.y() > client.bottom();
    const bool left = viewportPos.x() < client.left();
    const bool right = viewportPos.x() > client.right();
    const int sides = int(above) + int(below) + int(left) + int(right);
    if (sides != 1)
        return;
    if (below)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (above)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (left)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void NoteTreeView::endDrag(bool drop)
{
    if (!dragging_)
        return;
    TreeItem* source = dragSource_;
    TreeItem* target = dropTarget_;
    const bool after = dropAfter_;
    dragging_ = false;
    dragSource_ = nullptr;
    dropTarget_ = nullptr;
    viewport()->releaseMouse();
    showDragCursor(0);
    if (tree_.dropHighlight())
        tree_.setDropHighlight(nullptr);
    // Without a target the drop changes nothing.
    if (!drop || !source || !target)
        return;
    // The moved branch is re-created; its record keeps its slot, by which it is found
    // again. The view stays where the user dropped, with the branch in sight.
    const qint32 slot = source->data();
    const int top = verticalScrollBar()->value();
    workspace_.DropBranch(source, target, after);
    keepInSight(top, slot);
}

void NoteTreeView::keepInSight(int scrollValue, qint32 slot)
{
    TreeItem* moved = nullptr;
    tree_.forEach([&](TreeItem* item) {
        if (item->data() != slot)
            return true;
        moved = item;
        return false;
    });
    if (moved) {
        // Dropped into a collapsed note, the branch would vanish from sight: its new
        // parent opens, and the branch the user carried stays the selected one.
        for (TreeItem* parent = moved->parent(); parent; parent = parent->parent())
            if (!parent->isExpanded())
                tree_.expand(parent);
        tree_.selectItem(moved);
    }
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrollValue);
    if (const QModelIndex index = indexOfItem(moved); index.isValid())
        scrollTo(index, QAbstractItemView::EnsureVisible);
}

// --- Keys ---

void NoteTreeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Control:
        dropAfter_ = true;
        if (dragging_) {
            showDragCursor(kAfterCursor);
            viewport()->update();
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_F2: // the desktop's own key for a rename in place
        if (event->modifiers() == Qt::NoModifier) {
            if (TreeItem* selected = tree_.selectedItem())
                edit(indexOfItem(selected), QAbstractItemView::AllEditTriggers, event);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        postCommand(command::NewSubNote);
        break;
    case Qt::Key_Delete:
        postCommand(command::DeleteBranch);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A title being edited takes Enter itself (its editor ends the edit).
        if (TreeItem* selected = tree_.selectedItem())
            tree_.toggle(selected);
        event->accept();
        return;
    case Qt::Key_Menu: {
        const QRect window(mapToGlobal(QPoint(0, 0)), size());
        const int right = window.left() + window.width();
        const int bottom = window.top() + window.height();
        openContextMenu(QPoint((window.left() + right) / 2, (window.top() + bottom) / 2));
        event->accept();
        return;
    }
    case Qt::Key_F1:
        Q_EMIT helpRequested(command::kControlHelpBase + 1002);
        event->accept();
        return;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void NoteTreeView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        dropAfter_ = false;
        if (dragging_) {
            showDragCursor(kIntoCursor);
            viewport()->update();
        }
    }
    QTreeView::keyReleaseEvent(event);
}

} // namespace brenmoor
