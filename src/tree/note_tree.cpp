#include "tree/note_tree.h"

#include "storage/platform_file.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace brenmoor {

// --- TreeItemList ---

TreeItemList::~TreeItemList()
{
    destroyBranches(std::move(slots_));
}

void TreeItemList::destroyBranches(TreeSlots items)
{
    // Iterative, so that a very deep branch cannot exhaust the stack: an item's
    // children join the work list before the item goes.
    while (!items.empty()) {
        std::unique_ptr<TreeItem> item = std::move(items.back());
        items.pop_back();
        if (!item)
            continue;
        TreeSlots& children = item->children_.slots_;
        std::move(children.begin(), children.end(), std::back_inserter(items));
        children.clear();
    }
}

void TreeItemList::append(std::unique_ptr<TreeItem> item)
{
    // Most notes with sub-notes have a few: room for them at once spares the
    // allocator two or three regrowths per parent while a database loads.
    if (slots_.capacity() == 0)
        slots_.reserve(4);
    item->list_ = this;
    item->slot_ = slots_.size();
    slots_.push_back(std::move(item));
}

std::unique_ptr<TreeItem> TreeItemList::take(int row)
{
    const size_t slot = head_ + size_t(row);
    std::unique_ptr<TreeItem> item = std::move(slots_[slot]);
    if (slot == head_) {
        // Taking the first item only moves the head; the dead slots are dropped once
        // they outnumber the live ones, which keeps the cost amortised O(1).
        ++head_;
        if (head_ == slots_.size()) {
            slots_.clear();
            head_ = 0;
        } else if (head_ >= 32 && head_ * 2 >= slots_.size()) {
            compact();
        }
    } else if (slot + 1 == slots_.size()) {
        slots_.pop_back();
    } else {
        slots_.erase(slots_.begin() + std::ptrdiff_t(slot));
        renumberFrom(slot);
    }
    item->list_ = nullptr;
    return item;
}

TreeSlots TreeItemList::takeAll()
{
    compact();
    TreeSlots all = std::move(slots_);
    slots_.clear();
    head_ = 0;
    for (auto& item : all)
        item->list_ = nullptr;
    return all;
}

void TreeItemList::moveAllInto(TreeItemList& empty)
{
    compact();
    empty.slots_ = std::move(slots_);
    empty.head_ = 0;
    slots_.clear();
    for (const std::unique_ptr<TreeItem>& item : empty.slots_)
        item->list_ = &empty;
}

void TreeItemList::compact()
{
    if (head_ == 0)
        return;
    slots_.erase(slots_.begin(), slots_.begin() + std::ptrdiff_t(head_));
    head_ = 0;
    renumberFrom(0);
}

void TreeItemList::renumberFrom(size_t slot)
{
    for (size_t i = slot; i < slots_.size(); ++i)
        slots_[i]->slot_ = i;
}

// --- TreeItem ---

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define BRENMOOR_ITEMS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRENMOOR_ITEMS_FROM_THE_HEAP 1
#endif
#endif

#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
// Child lists' slots come in powers of two from four slots up; larger lists (the top
// level of a big database) go to the allocator.
constexpr std::size_t kSmallestSlots = 4 * sizeof(void*);
constexpr std::size_t kLargestSlots = 512 * sizeof(void*);

std::size_t SlotClass(std::size_t bytes)
{
    return std::bit_ceil(std::max(bytes, kSmallestSlots));
}

// The room for items and child lists: blocks handed out a piece at a time, and the
// pieces given back, chained through their own room by size, to be used again first.
// A load's items and lists come from one block (on large pages), not from tens of
// thousands of allocations. Each thread has a room of its own, so that taking and
// giving back takes no lock (a piece given back on another thread than the one that
// took it joins that thread's room).
class ItemRoom {
public:
    // bytes: sizeof(TreeItem) or a SlotClass up to kLargestSlots.
    void* take(std::size_t bytes)
    {
        Freed*& freed = freedOf(bytes);
        if (freed) {
            Freed* piece = freed;
            freed = piece->next;
            if (bytes == sizeof(TreeItem))
                --freedItems_;
            return piece;
        }
        if (std::size_t(end_ - next_) < bytes) {
            addBlock(std::max(kBlockBytes, bytes));
            PrepareLargeBuffer(next_, qint64(end_ - next_));
        }
        void* piece = next_;
        next_ += bytes;
        return piece;
    }
    void give(void* piece, std::size_t bytes)
    {
        Freed*& freed = freedOf(bytes);
        freed = new (piece) Freed{freed};
        if (bytes == sizeof(TreeItem))
            ++freedItems_;
    }
    // Makes room for bytes more. Returns the block added for it, if one was, whose pages
    // the caller makes ready (or leaves to the first touch of each).
    std::pair<char*, std::size_t> reserve(std::size_t bytes)
    {
        const std::size_t room = freedItems_ * sizeof(TreeItem) + std::size_t(end_ - next_);
        if (bytes <= room)
            return {nullptr, 0};
        addBlock(bytes - room);
        return {next_, std::size_t(end_ - next_)};
    }

private:
    struct Freed {
        Freed* next;
    };
    static_assert(sizeof(TreeItem) >= sizeof(Freed) && sizeof(TreeItem) % alignof(Freed) == 0);
    static_assert(alignof(TreeItem) >= alignof(void*));
    static constexpr std::size_t kBlockBytes = 256 * sizeof(TreeItem);
    static constexpr int kSlotClasses = std::countr_zero(kLargestSlots / kSmallestSlots) + 1;

    Freed*& freedOf(std::size_t bytes)
    {
        if (bytes == sizeof(TreeItem))
            return freedItemList_;
        return freedSlots_[std::countr_zero(bytes / kSmallestSlots)];
    }

    void addBlock(std::size_t bytes)
    {
        // What is left of the current block is used first, as freed items.
        while (std::size_t(end_ - next_) >= sizeof(TreeItem)) {
            give(next_, sizeof(TreeItem));
            next_ += sizeof(TreeItem);
        }
        next_ = static_cast<char*>(::operator new(bytes));
        end_ = next_ + bytes;
    }

    char* next_ = nullptr; // the current block's room not yet handed out
    char* end_ = nullptr;
    Freed* freedItemList_ = nullptr;
    std::size_t freedItems_ = 0; // on freedItemList_
    Freed* freedSlots_[kSlotClasses] = {};
};

// Never destroyed: items may outlive any static object, and their thread.
ItemRoom& Room()
{
    static thread_local ItemRoom* room = new ItemRoom;
    return *room;
}
#endif

// Which items of list which picks, one mark per row, asked before anything moves.
std::vector<char> ChooseItems(const TreeItemList& list, const std::function<bool(const TreeItem*)>& which)
{
    std::vector<char> chosen(size_t(list.size()));
    for (int row = 0; row < list.size(); ++row)
        chosen[size_t(row)] = which(list.at(row)) ? 1 : 0;
    return chosen;
}

} // namespace

void* TreeItem::operator new(std::size_t size)
{
#ifdef BRENMOOR_ITEMS_FROM_THE_HEAP
    return ::operator new(size); // so that the sanitizer sees every item
#else
    return size == sizeof(TreeItem) ? Room().take(size) : ::operator new(size);
#endif
}

void TreeItem::operator delete(void* item, std::size_t size) noexcept
{
#ifdef BRENMOOR_ITEMS_FROM_THE_HEAP
    ::operator delete(item, size);
#else
    if (item && size == sizeof(TreeItem))
        Room().give(item, size);
    else
        ::operator delete(item, size);
#endif
}

void* TakeSlotRoom(std::size_t bytes)
{
#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
    if (bytes <= kLargestSlots)
        return Room().take(SlotClass(bytes));
#endif
    return ::operator new(bytes);
}

void GiveSlotRoom(void* room, std::size_t bytes) noexcept
{
#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
    if (bytes <= kLargestSlots) {
        if (room)
            Room().give(room, SlotClass(bytes));
        return;
    }
#endif
    ::operator delete(room, bytes);
}

int TreeItem::row() const
{
    return list_ ? int(slot_ - list_->head_) : 0;
}

// --- NoteTree ---

// What items name their tree by: a token rather than the tree itself, so that a tree
// can hand all its items to an empty tree by handing over its token.
struct TreeIdentity {};

NoteTree::NoteTree(QObject* parent) : QObject(parent), identity_(std::make_unique<TreeIdentity>()) {}

NoteTree::~NoteTree()
{
    // Nothing is reported: the receivers may already be gone.
    selected_ = dropHighlight_ = firstVisible_ = bulkStartSelection_ = nullptr;
}

TreeItemList& NoteTree::siblingsOf(TreeItem* parent)
{
    return parent ? parent->children_ : top_;
}

const TreeItemList& NoteTree::siblingsOf(const TreeItem* parent) const
{
    return parent ? parent->children_ : top_;
}

bool NoteTree::contains(const TreeItem* item) const
{
    return item && item->owner_ == identity_.get() && item->list_;
}

#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
namespace {

// The room of count items with their child lists: a list's slots are at most twice its
// items, and at least kSmallestSlots.
std::pair<char*, std::size_t> ReserveRoom(int count)
{
    if (count <= 0)
        return {nullptr, 0};
    return Room().reserve(size_t(count) * (sizeof(TreeItem) + 3 * sizeof(void*)));
}

} // namespace
#endif

void NoteTree::reserveItems(int count)
{
#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
    const auto [block, bytes] = ReserveRoom(count);
    PrepareLargeBuffer(block, qint64(bytes));
#else
    Q_UNUSED(count);
#endif
}

LargeBufferPreparation NoteTree::reserveItemsAhead(int count)
{
#ifndef BRENMOOR_ITEMS_FROM_THE_HEAP
    const auto [block, bytes] = ReserveRoom(count);
    return LargeBufferPreparation(block, qint64(bytes));
#else
    Q_UNUSED(count);
    return LargeBufferPreparation(nullptr, 0);
#endif
}

bool NoteTree::isDying(const TreeItem* item) const
{
    return item && (dyingAll_ || (dying_ && isSelfOrAncestor(dying_, item)));
}

TreeItem* NoteTree::insertItem(TreeItem* parent, const QByteArray& text, int image, int selectedImage,
                               qint32 data)
{
    if (parent && (!contains(parent) || isDying(parent)))
        return nullptr;
    TreeItemList& siblings = siblingsOf(parent);
    const int row = siblings.size();
    if (!inBulkUpdate())
        Q_EMIT itemsAboutToBeInserted(parent, row, row);
    std::unique_ptr<TreeItem> owned(new TreeItem(text, image, selectedImage, data, parent, identity_.get()));
    TreeItem* item = owned.get();
    siblings.append(std::move(owned));
    ++count_;
    if (!inBulkUpdate())
        Q_EMIT itemsInserted(parent, row, row);
    return item;
}

void NoteTree::moveStateOutOfBranch(TreeItem* branch)
{
    const bool bulk = inBulkUpdate();
    if (bulk && bulkStartSelection_ && isSelfOrAncestor(branch, bulkStartSelection_)) {
        bulkStartSelection_ = nullptr;
        bulkStartSelectionDeleted_ = true;
    }
    if (selected_ && isSelfOrAncestor(branch, selected_)) {
        TreeItem* replacement = nextSibling(branch);
        if (!replacement)
            replacement = previousSibling(branch);
        if (!replacement)
            replacement = branch->parent_;
        changeSelection(replacement);
    }
    if (dropHighlight_ && isSelfOrAncestor(branch, dropHighlight_)) {
        dropHighlight_ = nullptr;
        if (!bulk)
            Q_EMIT dropHighlightChanged(nullptr);
    }
    if (firstVisible_ && isSelfOrAncestor(branch, firstVisible_)) {
        TreeItem* replacement = nextVisibleAfterBranch(branch);
        if (!replacement)
            replacement = previousVisible(branch);
        firstVisible_ = replacement;
        if (!bulk)
            Q_EMIT firstVisibleChanged(firstVisible());
    }
}

void NoteTree::deleteItem(TreeItem* item)
{
    if (!contains(item) || isDying(item))
        return;
    const TreeItem* outerDying = dying_;
    dying_ = item;
    moveStateOutOfBranch(item);
    TreeItem* parent = item->parent_;
    const int row = item->row();
    const int removed = branchSize(item);
    if (!inBulkUpdate())
        Q_EMIT itemsAboutToBeRemoved(parent, row, row);
    std::unique_ptr<TreeItem> owned = siblingsOf(parent).take(row);
    count_ -= removed;
    owned.reset();
    dying_ = outerDying;
    if (!inBulkUpdate())
        Q_EMIT itemsRemoved(parent, row, row);
}

void NoteTree::deleteAllItems()
{
    if (top_.empty())
        return;
    releaseStateForAll();
    const bool bulk = inBulkUpdate();
    const int last = top_.size() - 1;
    if (!bulk)
        Q_EMIT itemsAboutToBeRemoved(nullptr, 0, last);
    count_ = 0;
    TreeItemList::destroyBranches(top_.takeAll()); // all branches in one pass
    if (!bulk)
        Q_EMIT itemsRemoved(nullptr, 0, last);
}

void NoteTree::moveAllItemsTo(NoteTree& destination)
{
    if (!canTransferTo(destination) || top_.empty())
        return;
    BulkUpdate sourceBulk(*this);
    BulkUpdate destinationBulk(destination);
    releaseStateForAll();
    if (!destination.top_.empty()) {
        transferTopLevel(destination, std::vector<char>(size_t(top_.size()), 1));
        return;
    }
    // Into an empty tree (a load's distribution): the items go without a visit each,
    // the top-level ones with their list as it is.
    std::swap(identity_, destination.identity_);
    top_.moveAllInto(destination.top_);
    destination.count_ = count_;
    count_ = 0;
}

bool NoteTree::moveTopLevelItemsTo(NoteTree& destination, const std::function<bool(const TreeItem*)>& which)
{
    if (!canTransferTo(destination) || !which || selected_ || dropHighlight_ || firstVisible_)
        return false;
    if (top_.empty())
        return true;
    const std::vector<char> chosen = ChooseItems(top_, which);
    BulkUpdate sourceBulk(*this);
    BulkUpdate destinationBulk(destination);
    transferTopLevel(destination, chosen);
    return true;
}

bool NoteTree::splitTopLevelItemsTo(NoteTree& kept, NoteTree& away,
                                    const std::function<bool(const TreeItem*)>& which,
                                    const std::function<bool(qint32 data)>& apart, const Placed& placed)
{
    if (&kept == &away || !canTransferTo(kept) || !canTransferTo(away) || !which || !apart || selected_ ||
        dropHighlight_ || firstVisible_ || bulkStartSelection_)
        return false;
    if (top_.empty())
        return true;
    const std::vector<char> chosen = ChooseItems(top_, which);
    BulkUpdate sourceBulk(*this);
    BulkUpdate keptBulk(kept);
    BulkUpdate awayBulk(away);

    // An item still to be dealt out, with the parents its place depends on.
    struct Pending {
        std::unique_ptr<TreeItem> item;
        TreeItem* keptParent; // nearest ancestor that went to kept
        TreeItem* awayParent; // the parent, when it went to away
    };
    std::vector<Pending> pending;
    TreeSlots all = top_.takeAll();
    for (size_t row = all.size(); row-- > 0;) {
        if (chosen[row])
            pending.push_back({std::move(all[row]), nullptr, nullptr});
    }
    for (size_t row = 0; row < all.size(); ++row) {
        if (!chosen[row])
            top_.append(std::move(all[row]));
    }
    int movedToKept = 0;
    int movedAway = 0;
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        TreeItem* item = next.item.get();
        const bool goesAway = apart(item->data_);
        NoteTree& destination = goesAway ? away : kept;
        TreeItem* parent = goesAway ? next.awayParent : next.keptParent;
        TreeItem* keptParent = goesAway ? next.keptParent : item;
        TreeItem* awayParent = goesAway ? item : nullptr;
        // The children wait their turn; their list keeps its room, where they mostly
        // come back (below an item that stays with its parent's tree).
        TreeItemList& children = item->children_;
        for (size_t slot = children.slots_.size(); slot-- > children.head_;) {
            children.slots_[slot]->list_ = nullptr;
            pending.push_back({std::move(children.slots_[slot]), keptParent, awayParent});
        }
        children.slots_.clear();
        children.head_ = 0;
        item->parent_ = parent;
        item->owner_ = destination.identity_.get();
        destination.siblingsOf(parent).append(std::move(next.item));
        ++(goesAway ? movedAway : movedToKept);
        if (placed)
            placed(destination, item);
    }
    count_ -= movedToKept + movedAway;
    kept.count_ += movedToKept;
    away.count_ += movedAway;
    return true;
}

bool NoteTree::canTransferTo(const NoteTree& destination) const
{
    return &destination != this && !dying_ && !dyingAll_ && !destination.dying_ && !destination.dyingAll_;
}

void NoteTree::transferTopLevel(NoteTree& destination, const std::vector<char>& chosen)
{
    TreeSlots all = top_.takeAll();
    std::vector<TreeItem*> pending;
    pending.reserve(all.size());
    for (size_t row = 0; row < all.size(); ++row) {
        if (chosen[row]) {
            pending.push_back(all[row].get());
            destination.top_.append(std::move(all[row]));
        } else {
            top_.append(std::move(all[row]));
        }
    }
    int moved = 0;
    while (!pending.empty()) {
        TreeItem* item = pending.back();
        pending.pop_back();
        item->owner_ = destination.identity_.get();
        ++moved;
        const TreeItemList& children = item->children_;
        for (size_t slot = children.head_; slot < children.slots_.size(); ++slot)
            pending.push_back(children.slots_[slot].get());
    }
    count_ -= moved;
    destination.count_ += moved;
}

bool NoteTree::reparentInBulk(TreeItem* item, TreeItem* newParent)
{
    if (!inBulkUpdate() || !contains(item) || isDying(item))
        return false;
    if (newParent && (!contains(newParent) || isDying(newParent) || isSelfOrAncestor(item, newParent)))
        return false;
    std::unique_ptr<TreeItem> owned = item->list_->take(item->row());
    item->parent_ = newParent;
    siblingsOf(newParent).append(std::move(owned));
    return true;
}

void NoteTree::releaseStateForAll()
{
    const bool bulk = inBulkUpdate();
    if (bulk && bulkStartSelection_) {
        bulkStartSelection_ = nullptr;
        bulkStartSelectionDeleted_ = true;
    }
    dyingAll_ = true;
    changeSelection(nullptr);
    dyingAll_ = false;
    if (dropHighlight_) {
        dropHighlight_ = nullptr;
        if (!bulk)
            Q_EMIT dropHighlightChanged(nullptr);
    }
    if (firstVisible_) {
        firstVisible_ = nullptr;
        if (!bulk)
            Q_EMIT firstVisibleChanged(nullptr);
    }
}

TreeItem* NoteTree::root() const
{
    return top_.first();
}

TreeItem* NoteTree::firstChild(const TreeItem* item) const
{
    return item ? item->children_.first() : root();
}

TreeItem* NoteTree::nextSibling(const TreeItem* item) const
{
    return item && item->list_ ? item->list_->at(item->row() + 1) : nullptr;
}

TreeItem* NoteTree::previousSibling(const TreeItem* item) const
{
    return item && item->list_ ? item->list_->at(item->row() - 1) : nullptr;
}

int NoteTree::childCount(const TreeItem* parent) const
{
    return siblingsOf(parent).size();
}

TreeItem* NoteTree::childAt(const TreeItem* parent, int row) const
{
    return siblingsOf(parent).at(row);
}

int NoteTree::depth(const TreeItem* item)
{
    int levels = 0;
    for (const TreeItem* p = item ? item->parent_ : nullptr; p; p = p->parent_)
        ++levels;
    return levels;
}

int NoteTree::height(const TreeItem* item)
{
    if (!item)
        return 0;
    // Iterative, so that no depth of a tree read from elsewhere can exhaust the stack.
    int height = 0;
    std::vector<std::pair<const TreeItem*, int>> pending{{item, 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        height = std::max(height, depth);
        for (int row = 0; row < current->childCount(); ++row)
            pending.emplace_back(current->child(row), depth + 1);
    }
    return height;
}

bool NoteTree::isSelfOrAncestor(const TreeItem* ancestor, const TreeItem* item)
{
    if (!ancestor)
        return false;
    for (const TreeItem* p = item; p; p = p->parent_) {
        if (p == ancestor)
            return true;
    }
    return false;
}

TreeItem* NoteTree::nextInBranch(const TreeItem* item, const TreeItem* branch) const
{
    if (item->hasChildren())
        return item->children_.first();
    for (const TreeItem* p = item; p && p != branch; p = p->parent_) {
        if (TreeItem* next = nextSibling(p))
            return next;
    }
    return nullptr;
}

int NoteTree::branchSize(const TreeItem* branch) const
{
    int size = 0;
    for (const TreeItem* item = branch; item; item = nextInBranch(item, branch))
        ++size;
    return size;
}

void NoteTree::setText(TreeItem* item, const QByteArray& text)
{
    if (!contains(item))
        return;
    // A refresh sets every item's text again from its record, which mostly shares the
    // item's bytes: those need not be read to know they are equal.
    const bool same = (item->text_.constData() == text.constData() && item->text_.size() == text.size()) ||
                      item->text_ == text;
    if (same)
        return;
    item->text_ = text;
    if (!inBulkUpdate())
        Q_EMIT itemChanged(item);
}

void NoteTree::ownTexts()
{
    for (TreeItem* item = root(); item; item = nextInBranch(item, nullptr))
        if (!item->text_.isNull())
            item->text_ = QByteArray(item->text_.constData(), item->text_.size());
}

void NoteTree::setImages(TreeItem* item, int image, int selectedImage)
{
    if (!contains(item) || (item->image_ == image && item->selectedImage_ == selectedImage))
        return;
    item->image_ = image;
    item->selectedImage_ = selectedImage;
    if (!inBulkUpdate())
        Q_EMIT itemChanged(item);
}

void NoteTree::setData(TreeItem* item, qint32 data)
{
    if (contains(item))
        item->data_ = data;
}

void NoteTree::setExpandedFlag(TreeItem* item, bool expanded)
{
    if (item->expanded_ == expanded)
        return;
    item->expanded_ = expanded;
    if (!inBulkUpdate())
        Q_EMIT expandedChanged(item, expanded);
}

void NoteTree::expandAncestors(TreeItem* item)
{
    std::vector<TreeItem*> ancestors;
    for (TreeItem* p = item->parent_; p; p = p->parent_)
        ancestors.push_back(p);
    // Outermost first, as a user would open them.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        setExpandedFlag(*it, true);
}

void NoteTree::expand(TreeItem* item)
{
    if (contains(item))
        setExpandedFlag(item, true);
}

void NoteTree::collapse(TreeItem* item)
{
    if (!contains(item))
        return;
    // Move what would be hidden first, while the view still shows it.
    if (selected_ && selected_ != item && isSelfOrAncestor(item, selected_))
        changeSelection(item);
    if (firstVisible_ && firstVisible_ != item && isSelfOrAncestor(item, firstVisible_)) {
        firstVisible_ = item;
        if (!inBulkUpdate())
            Q_EMIT firstVisibleChanged(item);
    }
    setExpandedFlag(item, false);
}

void NoteTree::toggle(TreeItem* item)
{
    if (!contains(item))
        return;
    if (item->expanded_)
        collapse(item);
    else
        expand(item);
}

void NoteTree::setExpanded(TreeItem* item, bool expanded)
{
    if (expanded)
        expand(item);
    else
        collapse(item);
}

void NoteTree::changeSelection(TreeItem* item)
{
    TreeItem* previous = selected_;
    if (previous == item)
        return;
    selected_ = item;
    if (!inBulkUpdate())
        Q_EMIT selectionChanged(previous, item);
}

void NoteTree::selectItem(TreeItem* item)
{
    if (item && (!contains(item) || isDying(item)))
        return;
    if (item)
        expandAncestors(item);
    changeSelection(item);
}

void NoteTree::setDropHighlight(TreeItem* item)
{
    if ((item && (!contains(item) || isDying(item))) || item == dropHighlight_)
        return;
    dropHighlight_ = item;
    if (!inBulkUpdate())
        Q_EMIT dropHighlightChanged(item);
}

TreeItem* NoteTree::firstVisible() const
{
    return firstVisible_ ? firstVisible_ : root();
}

void NoteTree::setFirstVisible(TreeItem* item)
{
    if (item && (!contains(item) || isDying(item)))
        return;
    if (item)
        expandAncestors(item);
    firstVisible_ = item;
    if (!inBulkUpdate())
        Q_EMIT firstVisibleChanged(firstVisible());
}

void NoteTree::setFirstVisibleFromView(TreeItem* item)
{
    if (!item || contains(item))
        firstVisible_ = item;
}

TreeItem* NoteTree::nextVisibleAfterBranch(const TreeItem* item) const
{
    for (const TreeItem* p = item; p; p = p->parent_) {
        if (TreeItem* next = nextSibling(p))
            return next;
    }
    return nullptr;
}

TreeItem* NoteTree::nextVisible(const TreeItem* item) const
{
    if (!item)
        return nullptr;
    if (item->expanded_ && item->hasChildren())
        return item->children_.first();
    return nextVisibleAfterBranch(item);
}

TreeItem* NoteTree::previousVisible(const TreeItem* item) const
{
    if (!item)
        return nullptr;
    TreeItem* previous = previousSibling(item);
    if (!previous)
        return item->parent_;
    while (previous->expanded_ && previous->hasChildren())
        previous = previous->children_.last();
    return previous;
}

bool NoteTree::isVisible(const TreeItem* item) const
{
    if (!item)
        return false;
    for (const TreeItem* p = item->parent_; p; p = p->parent_) {
        if (!p->expanded_)
            return false;
    }
    return true;
}

void NoteTree::sortChildren(TreeItem* parent, const Compare& compare)
{
    if ((parent && !contains(parent)) || !compare)
        return;
    TreeItemList& children = siblingsOf(parent);
    if (children.size() < 2)
        return;
    const auto before = [&compare](const std::unique_ptr<TreeItem>& a, const std::unique_ptr<TreeItem>& b) {
        return compare(a->data_, b->data_) < 0;
    };
    // The children mostly come in a few runs that are in order already (a refresh puts
    // one ordered run of branches after another): those are merged as they stand, a
    // linear pass each, so that sorting thousands of items costs no more than reading
    // them. Many runs are sorted. Either way equal items keep their order.
    constexpr size_t kMostRunsMerged = 8;
    std::vector<size_t> runStarts{0};
    for (size_t i = children.head_ + 1; i < children.slots_.size(); ++i) {
        if (before(children.slots_[i], children.slots_[i - 1])) {
            runStarts.push_back(i - children.head_);
            if (runStarts.size() > kMostRunsMerged)
                break;
        }
    }
    if (runStarts.size() == 1)
        return; // in order already
    if (!inBulkUpdate())
        Q_EMIT childrenAboutToBeSorted(parent);
    children.compact();
    auto& slots = children.slots_;
    if (runStarts.size() > kMostRunsMerged) {
        std::stable_sort(slots.begin(), slots.end(), before);
    } else {
        runStarts.push_back(slots.size());
        for (size_t run = 1; run + 1 < runStarts.size(); ++run)
            std::inplace_merge(slots.begin(), slots.begin() + std::ptrdiff_t(runStarts[run]),
                               slots.begin() + std::ptrdiff_t(runStarts[run + 1]), before);
    }
    children.renumberFrom(0);
    if (!inBulkUpdate())
        Q_EMIT childrenSorted(parent);
}

void NoteTree::forEach(const std::function<bool(TreeItem*)>& visit) const
{
    for (TreeItem* item = root(); item; item = nextInBranch(item, nullptr)) {
        if (!visit(item))
            return;
    }
}

void NoteTree::beginBulkUpdate()
{
    if (bulkDepth_++ > 0)
        return;
    bulkStartSelection_ = selected_;
    bulkStartSelectionDeleted_ = false;
    Q_EMIT modelAboutToBeReset();
}

void NoteTree::endBulkUpdate()
{
    if (bulkDepth_ == 0 || --bulkDepth_ > 0)
        return;
    TreeItem* previous = bulkStartSelection_;
    const bool changed = bulkStartSelectionDeleted_ || previous != selected_;
    bulkStartSelection_ = nullptr;
    bulkStartSelectionDeleted_ = false;
    Q_EMIT modelReset();
    if (changed)
        Q_EMIT selectionChanged(previous, selected_);
}

} // namespace brenmoor
