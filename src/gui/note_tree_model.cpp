/*
 * Presents a NoteTree to Qt's views without copying it: an index carries a row and the TreeItem
 * pointer itself, so lookups go straight to the tree, and only the built icons are cached. A null
 * item stands for the invisible root in both directions, matching Qt's invalid index. Changes
 * arrive as pairs of tree signals, one before and one after, which open and close Qt's own begin
 * and end calls, so the tree must emit both halves around the change itself. Edits run the other
 * way, through the rename handler, and come back as itemChanged.
 */
#include "gui/note_tree_model.h"

#include "storage/windows1252.h"

namespace brenmoor {

// A null tree leaves a valid but empty model with nothing connected.
NoteTreeModel::NoteTreeModel(NoteTree* tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree)
{
    if (!tree_)
        return;
    connect(tree_, &NoteTree::itemsAboutToBeInserted, this, &NoteTreeModel::onAboutToInsert);
    connect(tree_, &NoteTree::itemsInserted, this, [this] { endInsertRows(); });
    connect(tree_, &NoteTree::itemsAboutToBeRemoved, this, &NoteTreeModel::onAboutToRemove);
    connect(tree_, &NoteTree::itemsRemoved, this, [this] { endRemoveRows(); });
    connect(tree_, &NoteTree::childrenAboutToBeSorted, this, &NoteTreeModel::onAboutToSort);
    connect(tree_, &NoteTree::childrenSorted, this, &NoteTreeModel::onSorted);
    connect(tree_, &NoteTree::itemChanged, this, &NoteTreeModel::onItemChanged);
    connect(tree_, &NoteTree::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(tree_, &NoteTree::modelReset, this, [this] { endResetModel(); });
    connect(tree_, &QObject::destroyed, this, &NoteTreeModel::onTreeDestroyed);
}

NoteTreeModel::~NoteTreeModel() = default;

void NoteTreeModel::setIconProvider(IconProvider provider)
{
    iconProvider_ = std::move(provider);
    // The cache is keyed by image numbers alone, so entries from the previous provider would
    // otherwise still be returned.
    iconCache_.clear();
    if (rowCount() > 0) {
        // Every row may show another picture now; a reset is the cheap way to say so
        // for a whole tree.
        beginResetModel();
        endResetModel();
    }
}

QModelIndex NoteTreeModel::indexFor(const TreeItem* item) const
{
    // Membership is checked before item->row() is called, so an item the tree does not hold is
    // never asked for its row.
    if (!tree_ || !tree_->contains(item))
        return {};
    return createIndex(item->row(), 0, const_cast<TreeItem*>(item));
}

TreeItem* NoteTreeModel::itemFor(const QModelIndex& index) const
{
    // Another model's index carries a pointer of some other type, which the cast below would
    // misread.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TreeItem*>(index.internalPointer());
}

QModelIndex NoteTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // A foreign parent must be refused here: itemFor() would turn it into null, and its children
    // would appear to be the top-level items.
    if (!tree_ || column != 0 || parent.column() > 0 || (parent.isValid() && parent.model() != this))
        return {};
    TreeItem* item = tree_->childAt(itemFor(parent), row);
    return item ? createIndex(row, 0, item) : QModelIndex();
}

QModelIndex NoteTreeModel::parent(const QModelIndex& child) const
{
    const TreeItem* item = itemFor(child);
    return item ? indexFor(item->parent()) : QModelIndex();
}

int NoteTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!tree_ || parent.column() > 0)
        return 0;
    return tree_->childCount(itemFor(parent));
}

int NoteTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : 1;
}

bool NoteTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

// Needs a provider to be set, since calling an empty std::function throws; data() checks this. The
// key is the pair, so images (3, 4) and (3, 5) get separate icons although their normal picture is
// the same.
QIcon NoteTreeModel::iconFor(int image, int selectedImage) const
{
    const auto key = std::make_pair(image, selectedImage);
    if (auto found = iconCache_.find(key); found != iconCache_.end())
        return found->second;
    const QIcon normal = iconProvider_(image);
    const QIcon selected = iconProvider_(selectedImage);
    QIcon icon;
    QList<QSize> sizes = normal.availableSizes();
    // An icon that lists no sizes is still asked for one, or the loop would add nothing.
    if (sizes.isEmpty())
        sizes << QSize(16, 16);
    for (const QSize& size : sizes) {
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
        if (!selected.isNull())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    // Without a normal picture the icon may hold only the selected one, which Qt would then show
    // for unselected rows too. The empty icon is cached as well.
    if (normal.isNull())
        icon = QIcon();
    iconCache_.emplace(key, icon);
    return icon;
}

QVariant NoteTreeModel::data(const QModelIndex& index, int role) const
{
    const TreeItem* item = itemFor(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return FromWindows1252(item->text());
    case Qt::DecorationRole:
        if (iconProvider_)
            return iconFor(item->image(), item->selectedImage());
        return {};
    case ImageRole:
        return item->image();
    case SelectedImageRole:
        return item->selectedImage();
    case ItemDataRole:
        return item->data();
    default:
        return {};
    }
}

bool NoteTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TreeItem* item = itemFor(index);
    // The flags are checked here as well as by the view, so a direct call cannot rename an item
    // the predicate refuses.
    if (!item || role != Qt::EditRole || !renameHandler_ || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The handler relabels the item through the tree; itemChanged then tells the view.
    return renameHandler_(item, value.toString());
}

Qt::ItemFlags NoteTreeModel::flags(const QModelIndex& index) const
{
    const TreeItem* item = itemFor(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_ && editable_(item))
        result |= Qt::ItemIsEditable;
    return result;
}

void NoteTreeModel::onAboutToInsert(TreeItem* parent, int first, int last)
{
    // Both ends are inclusive: 2 to 4 announces three rows.
    beginInsertRows(indexFor(parent), first, last);
}

void NoteTreeModel::onAboutToRemove(TreeItem* parent, int first, int last)
{
    beginRemoveRows(indexFor(parent), first, last);
}

void NoteTreeModel::onAboutToSort(TreeItem* parent)
{
    sortingParents_ = {QPersistentModelIndex(indexFor(parent))};
    Q_EMIT layoutAboutToBeChanged(sortingParents_, QAbstractItemModel::VerticalSortHint);
    sortingIndexes_.clear();
    // Taken after the signal, because its receivers may create persistent indexes of their own
    // while handling it. The list covers the whole model, not just the sorted branch.
    const QModelIndexList persistent = persistentIndexList();
    sortingIndexes_.reserve(size_t(persistent.size()));
    for (const QModelIndex& index : persistent)
        sortingIndexes_.emplace_back(index, itemFor(index));
}

// An item that sorts from row 3 to row 0 has its persistent index moved from 3 to 0 with the same
// pointer. This must be done before layoutChanged, when views use their persistent indexes again.
void NoteTreeModel::onSorted(TreeItem*)
{
    // Items keep their identity through a sort; only their rows change.
    for (const auto& [index, item] : sortingIndexes_)
        changePersistentIndex(index, createIndex(item->row(), index.column(), item));
    sortingIndexes_.clear();
    Q_EMIT layoutChanged(sortingParents_, QAbstractItemModel::VerticalSortHint);
    sortingParents_.clear();
}

void NoteTreeModel::onItemChanged(TreeItem* item)
{
    const QModelIndex index = indexFor(item);
    Q_EMIT dataChanged(index, index,
                       {Qt::DisplayRole, Qt::EditRole, Qt::DecorationRole, ImageRole, SelectedImageRole});
}

void NoteTreeModel::onTreeDestroyed()
{
    // The items are gone already: forget them before anyone can ask.
    tree_ = nullptr;
    // With tree_ null, rowCount() gives 0 and index() an invalid index, so views that ask again
    // after the reset find an empty model.
    beginResetModel();
    endResetModel();
}

} // namespace brenmoor
