#pragma once

// A thin QAbstractItemModel over a NoteTree, for a QTreeView. One column: the item's
// title (Windows-1252 bytes shown as text) with its icon. The model follows the
// tree's signals one to one (inserted and removed rows, sorts as layout changes,
// bulk rebuilds as one reset) and never changes the tree by itself: renaming goes
// to the main window's handler, which changes the note and relabels the item.
//
// Expanded state, caret, drop highlight and first visible item are not model data;
// the view's sync helper follows the tree's own signals for them and uses
// indexFor()/itemFor() to translate.

#include "tree/note_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPersistentModelIndex>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace brenmoor {

class NoteTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Extra roles, for delegates and the sync helper.
    enum Role {
        ImageRole = Qt::UserRole + 1, // int: the item's image index
        SelectedImageRole,            // int: the image shown while selected
        ItemDataRole,                 // int: the item data (NoteStore index)
    };

    // The picture for an image index of the tree's image list.
    using IconProvider = std::function<QIcon(int image)>;
    // Renames the item in place; returns whether the new text was accepted.
    using RenameHandler = std::function<bool(TreeItem* item, const QString& text)>;
    // Whether in-place editing may start on the item.
    using EditablePredicate = std::function<bool(const TreeItem* item)>;

    explicit NoteTreeModel(NoteTree* tree, QObject* parent = nullptr);
    ~NoteTreeModel() override;

    NoteTree* tree() const { return tree_; }

    // The icon of an item shows its image normally and its selected image in the
    // view's selected mode, as a tree control does.
    void setIconProvider(IconProvider provider);
    void setRenameHandler(RenameHandler handler) { renameHandler_ = std::move(handler); }
    // Without a predicate nothing is editable.
    void setEditablePredicate(EditablePredicate editable) { editable_ = std::move(editable); }

    // Column 0 index of an item (invalid for null or an item of another tree).
    QModelIndex indexFor(const TreeItem* item) const;
    // The item of an index of this model, or null.
    TreeItem* itemFor(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void onAboutToInsert(TreeItem* parent, int first, int last);
    void onAboutToRemove(TreeItem* parent, int first, int last);
    void onAboutToSort(TreeItem* parent);
    void onSorted(TreeItem* parent);
    void onItemChanged(TreeItem* item);
    void onTreeDestroyed();
    QIcon iconFor(int image, int selectedImage) const;

    NoteTree* tree_ = nullptr; // null once the tree is destroyed
    IconProvider iconProvider_;
    RenameHandler renameHandler_;
    EditablePredicate editable_;
    mutable std::map<std::pair<int, int>, QIcon> iconCache_;
    // Persistent indexes held across a sort, with the items they stand for.
    std::vector<std::pair<QModelIndex, TreeItem*>> sortingIndexes_;
    QList<QPersistentModelIndex> sortingParents_;
};

} // namespace brenmoor
