#pragma once

// The tree control of our own: the hierarchy of notes lives here, as it lives in a
// tree-view control on the handheld's desktop companion. Items carry text, images,
// item data (the NoteStore index) and the expanded state; the control keeps the
// caret (selected item), the drop highlight and the first visible item, and behaves
// like a real tree control when items it points at go away or get hidden.
//
// A view adapter follows the signals. Bulk rebuilds are bracketed with
// beginBulkUpdate()/endBulkUpdate(): inside the bracket no per-item structure signal
// is sent, and the closing call sends modelReset() once.

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace brenmoor {

class NoteStore;

class TreeItem {
public:
    const QByteArray& text() const { return text_; }
    int image() const { return image_; }
    int selectedImage() const { return selectedImage_; }
    qint32 data() const { return data_; }
    bool isExpanded() const { return expanded_; }
    TreeItem* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    TreeItem* child(int row) const { return children_[size_t(row)].get(); }
    bool hasChildren() const { return !children_.empty(); }
    // Position among its siblings (0-based).
    int row() const;

private:
    friend class NoteTree;
    QByteArray text_;
    int image_ = 0;
    int selectedImage_ = 1;
    qint32 data_ = 0;
    bool expanded_ = false;
    TreeItem* parent_ = nullptr;  // null for top-level items
    mutable int rowHint_ = 0;     // last known row; verified before use
    std::vector<std::unique_ptr<TreeItem>> children_;
};

class NoteTree : public QObject {
    Q_OBJECT
public:
    explicit NoteTree(QObject* parent = nullptr);
    ~NoteTree() override;

    // The NoteStore whose indices the item data hold.
    void setStore(NoteStore* store) { store_ = store; }
    NoteStore* store() const { return store_; }

    // Structure. parent null means the top level. Items are always inserted last.
    TreeItem* insertItem(TreeItem* parent, const QByteArray& text, int image, int selectedImage, qint32 data);
    // Deletes the item with its whole subtree. When the caret was inside it, selects
    // the next sibling, else the previous sibling, else the parent, and reports it.
    void deleteItem(TreeItem* item);
    void deleteAllItems();

    int topLevelCount() const { return int(top_.size()); }
    TreeItem* topLevelItem(int row) const { return top_[size_t(row)].get(); }
    TreeItem* root() const;  // the first top-level item, or null
    TreeItem* firstChild(const TreeItem* item) const;
    TreeItem* nextSibling(const TreeItem* item) const;
    TreeItem* previousSibling(const TreeItem* item) const;
    TreeItem* parentOf(const TreeItem* item) const { return item ? item->parent() : nullptr; }
    int childCount(const TreeItem* parent) const;  // parent null: top level
    TreeItem* childAt(const TreeItem* parent, int row) const;
    bool isEmpty() const { return top_.empty(); }
    // Number of items in the whole tree.
    int count() const { return count_; }
    // Depth of an item: 0 at the top level.
    static int depth(const TreeItem* item);
    // Whether ancestor is item or lies above it.
    static bool isSelfOrAncestor(const TreeItem* ancestor, const TreeItem* item);

    // Item fields.
    void setText(TreeItem* item, const QByteArray& text);
    void setImages(TreeItem* item, int image, int selectedImage);
    void setData(TreeItem* item, qint32 data);

    // Expanded state. Collapsing an ancestor of the caret moves the caret to it.
    void expand(TreeItem* item);
    void collapse(TreeItem* item);
    void toggle(TreeItem* item);
    void setExpanded(TreeItem* item, bool expanded);

    // Caret, drop highlight, first visible item.
    TreeItem* selectedItem() const { return selected_; }
    void selectItem(TreeItem* item);  // null clears the selection
    TreeItem* dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(TreeItem* item);
    TreeItem* firstVisible() const;
    void setFirstVisible(TreeItem* item);  // expands its ancestors, scrolls it to the top
    // Visible order: an item is visible when all its ancestors are expanded.
    TreeItem* nextVisible(const TreeItem* item) const;
    TreeItem* previousVisible(const TreeItem* item) const;
    bool isVisible(const TreeItem* item) const;

    // Stable sort of the children of parent (null: top level) by a comparison of
    // item data returning <0, 0 or >0.
    using Compare = std::function<int(qint32 dataA, qint32 dataB)>;
    void sortChildren(TreeItem* parent, const Compare& compare);

    // Depth-first (pre-order) visit of every item; the callback returns false to stop.
    void forEach(const std::function<bool(TreeItem*)>& visit) const;

    void beginBulkUpdate();
    void endBulkUpdate();
    bool inBulkUpdate() const { return bulkDepth_ > 0; }

Q_SIGNALS:
    void itemsAboutToBeInserted(brenmoor::TreeItem* parent, int first, int last);
    void itemsInserted(brenmoor::TreeItem* parent, int first, int last);
    void itemsAboutToBeRemoved(brenmoor::TreeItem* parent, int first, int last);
    void itemsRemoved(brenmoor::TreeItem* parent, int first, int last);
    void childrenAboutToBeSorted(brenmoor::TreeItem* parent);
    void childrenSorted(brenmoor::TreeItem* parent);
    void itemChanged(brenmoor::TreeItem* item);  // text or images
    void expandedChanged(brenmoor::TreeItem* item, bool expanded);
    void selectionChanged(brenmoor::TreeItem* previous, brenmoor::TreeItem* current);
    void dropHighlightChanged(brenmoor::TreeItem* item);
    void firstVisibleChanged(brenmoor::TreeItem* item);
    void modelAboutToBeReset();
    void modelReset();

private:
    std::vector<std::unique_ptr<TreeItem>>& siblingsOf(TreeItem* parent);
    const std::vector<std::unique_ptr<TreeItem>>& siblingsOf(const TreeItem* parent) const;

    NoteStore* store_ = nullptr;
    std::vector<std::unique_ptr<TreeItem>> top_;
    TreeItem* selected_ = nullptr;
    TreeItem* dropHighlight_ = nullptr;
    TreeItem* firstVisible_ = nullptr;
    int count_ = 0;
    int bulkDepth_ = 0;
};

}  // namespace brenmoor
