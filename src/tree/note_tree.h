#pragma once

// The tree control of our own: the hierarchy of notes lives here, as it lives in a
// tree-view control on the handheld's desktop companion. Items carry text, images,
// item data (the NoteStore index) and the expanded state; the control keeps the
// caret (selected item), the drop highlight and the first visible item, and behaves
// like a real tree control when items it points at go away or get hidden:
//
// - Deleting the caret's item, or a branch that holds the caret, selects the deleted
//   branch's next sibling, else its previous sibling, else its parent (none when the
//   tree is emptied) and reports it with selectionChanged.
// - Collapsing an ancestor of the caret moves the caret to that ancestor.
// - Selecting an item, or making it the first visible item, expands its ancestors:
//   the caret is always visible.
// - The drop highlight and the first visible item never point into a deleted branch:
//   the drop highlight is cleared, the first visible item moves to the next visible
//   item after the branch (else the one before it).
// - The expanded flag is the item's state, also for an item without children (so a
//   flag loaded from a file survives a save); it only shows once children exist.
//
// Signals, outside a bulk update (a view adapter can follow them one to one):
// - itemsAboutToBeInserted / itemsInserted around every insertion; the parent is
//   null for the top level.
// - itemsAboutToBeRemoved / itemsRemoved around every deletion. A caret, drop
//   highlight or first visible item that has to move is moved (and reported) BEFORE
//   itemsAboutToBeRemoved, while the old items still exist, so no signal ever
//   carries a pointer to a deleted item.
// - childrenAboutToBeSorted / childrenSorted around a sort (a layout change: the
//   same items, in a new order).
// - itemChanged when text or images change (item data is not shown and sends
//   nothing); expandedChanged, selectionChanged, dropHighlightChanged on a change of
//   state; firstVisibleChanged on every setFirstVisible (also when unchanged, so a
//   view scrolls back where the core wants it) and when the first visible item had
//   to move.
//
// Bulk rebuilds are bracketed with beginBulkUpdate()/endBulkUpdate() (nestable; use
// BulkUpdate for RAII). The outermost begin sends modelAboutToBeReset() before any
// change, the outermost end sends modelReset(). Inside the bracket no other signal is
// sent: a view re-reads everything after modelReset (rows, expanded states, drop
// highlight, first visible item, caret). The caret is the exception because the note
// pane follows it: when the caret at the end differs from the one at the outermost
// begin (or that one was deleted meanwhile), selectionChanged(previous, current) is
// sent once after modelReset, previous being null when it was deleted.
//
// Receivers must not change the tree's structure from inside a signal.
//
// Item pointers stay valid until their item is deleted. Operations given an item of
// another tree (or null where an item is needed) do nothing.

#include "storage/platform_file.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace brenmoor {

class NoteStore;
class NoteTree;
class TreeItem;
struct TreeIdentity;

// The room of the child lists' slots: taken, as the items are, from blocks shared by
// every tree of a thread (see NoteTree::reserveItems), so that a load does not go to the
// allocator for every note with sub-notes.
void* TakeSlotRoom(std::size_t bytes);
void GiveSlotRoom(void* room, std::size_t bytes) noexcept;

template <typename T> struct SlotAllocator {
    using value_type = T;
    SlotAllocator() noexcept = default;
    template <typename U> SlotAllocator(const SlotAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(TakeSlotRoom(count * sizeof(T))); }
    void deallocate(T* slots, std::size_t count) noexcept { GiveSlotRoom(slots, count * sizeof(T)); }
    template <typename U> bool operator==(const SlotAllocator<U>&) const noexcept { return true; }
};

using TreeSlots = std::vector<std::unique_ptr<TreeItem>, SlotAllocator<std::unique_ptr<TreeItem>>>;

// The children of one parent, in order. Removing the first or the last child is
// O(1) amortised (a refresh takes the first top-level item off thousands of times in
// a row), and every item knows its slot, so TreeItem::row() is O(1).
class TreeItemList {
public:
    TreeItemList() = default;
    TreeItemList(const TreeItemList&) = delete;
    TreeItemList& operator=(const TreeItemList&) = delete;
    ~TreeItemList();

    int size() const { return int(slots_.size() - head_); }
    bool empty() const { return slots_.size() == head_; }
    // Null for a row out of range.
    TreeItem* at(int row) const
    {
        return row >= 0 && row < size() ? slots_[head_ + size_t(row)].get() : nullptr;
    }
    TreeItem* first() const { return at(0); }
    TreeItem* last() const { return at(size() - 1); }

private:
    friend class NoteTree;
    friend class TreeItem;
    void append(std::unique_ptr<TreeItem> item);
    std::unique_ptr<TreeItem> take(int row);
    TreeSlots takeAll();
    // Hands every item, in its slot, to an empty list.
    void moveAllInto(TreeItemList& empty);
    void compact();
    void renumberFrom(size_t slot);
    // Frees the items with their whole branches.
    static void destroyBranches(TreeSlots items);

    TreeSlots slots_; // [0, head_) are already taken
    size_t head_ = 0;
};

class TreeItem {
public:
    TreeItem() = default;
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    const QByteArray& text() const { return text_; }
    int image() const { return image_; }
    int selectedImage() const { return selectedImage_; }
    qint32 data() const { return data_; }
    bool isExpanded() const { return expanded_; }
    TreeItem* parent() const { return parent_; }
    int childCount() const { return children_.size(); }
    TreeItem* child(int row) const { return children_.at(row); } // null out of range
    bool hasChildren() const { return !children_.empty(); }
    // Position among its siblings (0-based), O(1).
    int row() const;

    // Items are made in blocks shared by every tree of a thread (see NoteTree::reserveItems).
    static void* operator new(std::size_t size);
    static void operator delete(void* item, std::size_t size) noexcept;

private:
    friend class NoteTree;
    friend class TreeItemList;
    // Every field set as it is declared: a load makes tens of thousands in a row.
    TreeItem(const QByteArray& text, int image, int selectedImage, qint32 data, TreeItem* parent,
             const TreeIdentity* owner)
        : text_(text), image_(image), selectedImage_(selectedImage), data_(data), parent_(parent),
          owner_(owner)
    {
    }

    QByteArray text_;
    int image_ = 0;
    int selectedImage_ = 1;
    qint32 data_ = 0;
    bool expanded_ = false;
    TreeItem* parent_ = nullptr;          // null for top-level items
    TreeItemList* list_ = nullptr;        // the list that holds this item
    const TreeIdentity* owner_ = nullptr; // names the tree the item belongs to
    size_t slot_ = 0;                     // index in list_->slots_
    TreeItemList children_;
};

class NoteTree : public QObject {
    Q_OBJECT
public:
    explicit NoteTree(QObject* parent = nullptr);
    ~NoteTree() override;

    // The NoteStore whose indices the item data hold.
    void setStore(const NoteStore* store) { store_ = store; }
    const NoteStore* store() const { return store_; }

    // Makes room for count more items, of any tree, made on this thread, with the slots
    // of their child lists, in one allocation: a load inserts tens of thousands at once.
    // Items are otherwise made a block at a time, and the room of deleted items and
    // lists is used again for new ones (it is not given back).
    static void reserveItems(int count);
    // The same, with the pages of the room brought in while the caller goes on (a load
    // reads its records meanwhile), as LargeBufferPreparation does; the room is this
    // thread's at once. Keep the returned preparation until the first item is made.
    [[nodiscard]] static LargeBufferPreparation reserveItemsAhead(int count);

    // Structure. parent null means the top level. Items are always inserted last,
    // collapsed. Returns null (inserting nothing) for a parent of another tree.
    TreeItem* insertItem(TreeItem* parent, const QByteArray& text, int image, int selectedImage, qint32 data);
    // Deletes the item with its whole subtree. When the caret was inside it, selects
    // the next sibling, else the previous sibling, else the parent, and reports it.
    void deleteItem(TreeItem* item);
    // Empties the tree; a caret is reported gone with selectionChanged(old, null).
    void deleteAllItems();
    // Hands every item, branches and expanded states as they are, to the end of
    // destination's top level without re-creating them (item pointers stay valid and
    // now belong to destination). This tree is left as deleteAllItems leaves it. Both
    // trees report it as a bulk update.
    void moveAllItemsTo(NoteTree& destination);
    // The same for the top-level items which picks, in their order; the others stay.
    // Refused (false, nothing moved) while this tree has a caret, drop highlight or
    // first visible item of its own, which the move would have to carry off.
    bool moveTopLevelItemsTo(NoteTree& destination, const std::function<bool(const TreeItem*)>& which);
    // Deals the branches of the top-level items which picks out to two trees, item by
    // item, without re-creating them (item pointers, texts, images, data and expanded
    // states stay as they are). Each item is visited in pre-order and appended last
    // to its new parent: an item apart says no to goes to kept, below its nearest
    // ancestor that went to kept (else to kept's top level); an item apart says yes
    // to goes to away, below its parent when that went to away too (else to away's
    // top level). The other top-level items stay. Refused (false, nothing moved) as
    // moveTopLevelItemsTo is, and for destinations that are this tree or the same.
    // placed, when given, is called with each item once it is in its new tree (before
    // its children are), so that a caller can set its fields in the same walk.
    using Placed = std::function<void(NoteTree& tree, TreeItem* item)>;
    bool splitTopLevelItemsTo(NoteTree& kept, NoteTree& away,
                              const std::function<bool(const TreeItem*)>& which,
                              const std::function<bool(qint32 data)>& apart, const Placed& placed = {});

    // Inside a bulk update only: makes item, with its branch and expanded states, the
    // last child of newParent (null: the top level) without re-creating it; item
    // pointers stay valid. Refused (false) outside a bulk update, for items of another
    // tree and for a newParent inside item's own branch.
    bool reparentInBulk(TreeItem* item, TreeItem* newParent);

    int topLevelCount() const { return top_.size(); }
    TreeItem* topLevelItem(int row) const { return top_.at(row); } // null out of range
    TreeItem* root() const;                                        // the first top-level item, or null
    TreeItem* firstChild(const TreeItem* item) const;              // item null: the root
    TreeItem* nextSibling(const TreeItem* item) const;
    TreeItem* previousSibling(const TreeItem* item) const;
    TreeItem* parentOf(const TreeItem* item) const { return item ? item->parent() : nullptr; }
    int childCount(const TreeItem* parent) const;             // parent null: top level
    TreeItem* childAt(const TreeItem* parent, int row) const; // null out of range
    bool isEmpty() const { return top_.empty(); }
    // Number of items in the whole tree.
    int count() const { return count_; }
    // Depth of an item: 0 at the top level.
    static int depth(const TreeItem* item);
    // Depth of the deepest item below item: 0 for item alone (and for null).
    static int height(const TreeItem* item);
    // Whether ancestor is item or lies above it.
    static bool isSelfOrAncestor(const TreeItem* ancestor, const TreeItem* item);
    // Whether the item belongs to this tree.
    bool contains(const TreeItem* item) const;

    // Item fields.
    void setText(TreeItem* item, const QByteArray& text);
    void setImages(TreeItem* item, int image, int selectedImage);
    void setData(TreeItem* item, qint32 data);
    // Gives every item's text bytes of its own, letting go of any block they share
    // (the file image of a load); nothing shown changes, so nothing is told.
    void ownTexts();

    // Expanded state. Collapsing an ancestor of the caret moves the caret to it.
    void expand(TreeItem* item);
    void collapse(TreeItem* item);
    void toggle(TreeItem* item);
    void setExpanded(TreeItem* item, bool expanded);

    // Caret, drop highlight, first visible item.
    TreeItem* selectedItem() const { return selected_; }
    void selectItem(TreeItem* item); // null clears the selection; expands ancestors
    TreeItem* dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(TreeItem* item); // null removes it
    // The item at the top of the view: the one last set, else the root.
    TreeItem* firstVisible() const;
    void setFirstVisible(TreeItem* item); // expands its ancestors, scrolls it to the top
    // For a view that scrolled by itself: records its top item without a signal.
    void setFirstVisibleFromView(TreeItem* item);
    // Visible order: an item is visible when all its ancestors are expanded.
    TreeItem* nextVisible(const TreeItem* item) const;
    TreeItem* previousVisible(const TreeItem* item) const;
    bool isVisible(const TreeItem* item) const;

    // Stable sort of the children of parent (null: top level) by a comparison of
    // item data returning <0, 0 or >0.
    using Compare = std::function<int(qint32 dataA, qint32 dataB)>;
    void sortChildren(TreeItem* parent, const Compare& compare);

    // Depth-first (pre-order) visit of every item; the callback returns false to stop.
    // The callback must not change the tree's structure.
    void forEach(const std::function<bool(TreeItem*)>& visit) const;

    void beginBulkUpdate();
    void endBulkUpdate();
    bool inBulkUpdate() const { return bulkDepth_ > 0; }

    // Brackets a bulk update for the lifetime of the object.
    class BulkUpdate {
    public:
        explicit BulkUpdate(NoteTree& tree) : tree_(tree) { tree_.beginBulkUpdate(); }
        ~BulkUpdate() { tree_.endBulkUpdate(); }
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        NoteTree& tree_;
    };

Q_SIGNALS:
    void itemsAboutToBeInserted(brenmoor::TreeItem* parent, int first, int last);
    void itemsInserted(brenmoor::TreeItem* parent, int first, int last);
    void itemsAboutToBeRemoved(brenmoor::TreeItem* parent, int first, int last);
    void itemsRemoved(brenmoor::TreeItem* parent, int first, int last);
    void childrenAboutToBeSorted(brenmoor::TreeItem* parent);
    void childrenSorted(brenmoor::TreeItem* parent);
    void itemChanged(brenmoor::TreeItem* item); // text or images
    void expandedChanged(brenmoor::TreeItem* item, bool expanded);
    void selectionChanged(brenmoor::TreeItem* previous, brenmoor::TreeItem* current);
    void dropHighlightChanged(brenmoor::TreeItem* item);
    void firstVisibleChanged(brenmoor::TreeItem* item);
    void modelAboutToBeReset();
    void modelReset();

private:
    TreeItemList& siblingsOf(TreeItem* parent);
    const TreeItemList& siblingsOf(const TreeItem* parent) const;
    void changeSelection(TreeItem* item);
    void expandAncestors(TreeItem* item);
    void setExpandedFlag(TreeItem* item, bool expanded);
    // The first item after item's branch in visible order, or null.
    TreeItem* nextVisibleAfterBranch(const TreeItem* item) const;
    // The next item in pre-order that still lies in branch, or null.
    TreeItem* nextInBranch(const TreeItem* item, const TreeItem* branch) const;
    int branchSize(const TreeItem* branch) const;
    void moveStateOutOfBranch(TreeItem* branch);
    // Clears caret, drop highlight and first visible item before every item goes.
    void releaseStateForAll();
    bool canTransferTo(const NoteTree& destination) const;
    // Moves the top-level items whose entry in chosen is set, with their branches.
    void transferTopLevel(NoteTree& destination, const std::vector<char>& chosen);

    const NoteStore* store_ = nullptr;
    std::unique_ptr<TreeIdentity> identity_; // what this tree's items name it by
    TreeItemList top_;
    TreeItem* selected_ = nullptr;
    TreeItem* dropHighlight_ = nullptr;
    TreeItem* firstVisible_ = nullptr;
    int count_ = 0;
    int bulkDepth_ = 0;
    // The caret at the outermost beginBulkUpdate (null once that item is deleted).
    TreeItem* bulkStartSelection_ = nullptr;
    bool bulkStartSelectionDeleted_ = false;
    // The branch being deleted (or the whole tree): receivers of the signals sent while
    // it goes away must not select, highlight or insert into it.
    const TreeItem* dying_ = nullptr;
    bool dyingAll_ = false;
    bool isDying(const TreeItem* item) const;
};

} // namespace brenmoor
