#include "tree/shown_outline.h"

#include "storage/note_store.h"
#include "tree/edit_history.h"
#include "tree/note_tree.h"
#include "tree/notes_document.h"

#include <algorithm>
#include <unordered_map>

namespace brenmoor {

namespace {

// Notes are named by their store slot: in a state this covers, every item has a slot
// of its own.
constexpr int kTop = -1;    // the top level as a parent
constexpr int kAsTree = -2; // the parent is the one its tree gives the item

class Planner {
public:
    explicit Planner(const NotesDocument& document)
        : store_(document.mainStore()), holding_(document.holdingTree()), visible_(document.visibleTree()),
          hidden_(document.privateTree())
    {
    }

    std::optional<ShownOutline> Plan()
    {
        if (!Gather())
            return std::nullopt;
        const bool reattached = hidden_.topLevelCount() > 0;
        Reattach();
        if (reattached)
            ReturnLifted();
        Order();
        ShownOutline outline;
        outline.notes.reserve(size_t(count_));
        Walk(outline.notes);
        outline.orders = std::move(orders_);
        return outline;
    }

private:
    const NoteRecord& record(int slot) const { return store_.at(slot); }

    int parentOf(int slot) const
    {
        if (parent_[size_t(slot)] != kAsTree)
            return parent_[size_t(slot)];
        const TreeItem* parent = item_[size_t(slot)]->parent();
        return parent ? parent->data() : kTop;
    }

    // Visits the children of node (a slot or kTop) in their order at this point.
    template <typename Visit> void forEachChild(int node, Visit visit) const
    {
        const auto sorted = sorted_.find(node);
        if (sorted != sorted_.end()) {
            for (int child : sorted->second)
                visit(child);
            return;
        }
        // The children its tree gives it, less those moved away, then those it received.
        const auto stays = [&](int child) {
            return parent_[size_t(child)] == kAsTree || parent_[size_t(child)] == node;
        };
        if (node == kTop) {
            for (int child : top_)
                if (stays(child))
                    visit(child);
        } else {
            const TreeItem* item = item_[size_t(node)];
            for (int row = 0; row < item->childCount(); ++row) {
                const int child = item->child(row)->data();
                if (stays(child))
                    visit(child);
            }
        }
        const auto received = appended_.find(node);
        if (received != appended_.end())
            for (int child : received->second)
                if (parent_[size_t(child)] == node)
                    visit(child);
    }

    std::vector<int> childrenOf(int node) const
    {
        std::vector<int> children;
        forEachChild(node, [&](int child) { children.push_back(child); });
        return children;
    }

    // Every item of the three trees by slot and note id; which hidden branch holds it.
    bool Gather()
    {
        const size_t slots = size_t(store_.size());
        item_.assign(slots, nullptr);
        parent_.assign(slots, kAsTree);
        branch_.assign(slots, 0);
        byNoteId_.reserve(size_t(holding_.count() + visible_.count() + hidden_.count()));
        bool usable = true;
        const auto gatherTree = [&](const NoteTree& tree, bool hidden) {
            for (int row = 0; usable && row < tree.topLevelCount(); ++row) {
                std::vector<const TreeItem*> pending{tree.topLevelItem(row)};
                while (usable && !pending.empty()) {
                    const TreeItem* item = pending.back();
                    pending.pop_back();
                    const qint32 slot = item->data();
                    if (slot < 0 || size_t(slot) >= slots || item_[size_t(slot)] ||
                        !byNoteId_.emplace(record(slot).noteId, slot).second) {
                        usable = false;
                        break;
                    }
                    item_[size_t(slot)] = item;
                    branch_[size_t(slot)] = hidden ? row + 1 : 0;
                    ++count_;
                    for (int child = item->childCount() - 1; child >= 0; --child)
                        pending.push_back(item->child(child));
                }
            }
        };
        gatherTree(holding_, false);
        gatherTree(visible_, false);
        gatherTree(hidden_, true);
        if (!usable)
            return false;
        // The visible tree's top level follows holdingTree's, as the refresh gathers it.
        top_.reserve(size_t(holding_.topLevelCount() + visible_.topLevelCount()));
        for (const NoteTree* tree : {&holding_, &visible_})
            for (int row = 0; row < tree->topLevelCount(); ++row)
                top_.push_back(tree->topLevelItem(row)->data());
        return true;
    }

    void moveTo(int slot, int parent)
    {
        parent_[size_t(slot)] = parent;
        appended_[parent].push_back(slot);
        if (parent != kTop)
            received_.push_back(parent);
    }

    // The hidden branches, each below the note its parentId names when that note is
    // back already (gathered, or in an earlier hidden branch), else at the top level.
    void Reattach()
    {
        for (int row = 0; row < hidden_.topLevelCount(); ++row) {
            const int slot = hidden_.topLevelItem(row)->data();
            const qint32 parentId = record(slot).parentId;
            int parent = kTop;
            if (parentId != 0) {
                const auto found = byNoteId_.find(parentId);
                if (found != byNoteId_.end() && branch_[size_t(found->second)] <= row)
                    parent = found->second;
            }
            moveTo(slot, parent);
        }
    }

    bool isSelfOrAncestor(int ancestor, int slot) const
    {
        for (int at = slot; at != kTop; at = parentOf(at))
            if (at == ancestor)
                return true;
        return false;
    }

    // Notes below another note than the one their parentId names go back below it when
    // that note is private (ReturnLiftedNotes), in depth-first order.
    void ReturnLifted()
    {
        std::vector<int> lifted;
        std::vector<int> pending;
        const auto push = [&](int node) {
            const size_t mark = pending.size();
            forEachChild(node, [&](int child) { pending.push_back(child); });
            std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
        };
        push(kTop);
        while (!pending.empty()) {
            const int slot = pending.back();
            pending.pop_back();
            const int parent = parentOf(slot);
            const qint32 actualParentId = parent == kTop ? 0 : record(parent).noteId;
            const qint32 parentId = record(slot).parentId;
            if (parentId != 0 && parentId != actualParentId)
                lifted.push_back(slot);
            push(slot);
        }
        for (int slot : lifted) {
            const auto found = byNoteId_.find(record(slot).parentId);
            if (found == byNoteId_.end())
                continue;
            const int parent = found->second;
            if (record(parent).isPrivate != 1 || isSelfOrAncestor(slot, parent))
                continue;
            moveTo(slot, parent);
        }
    }

    // A stable sort by sibling order, then the orders the refresh's renumbering gives.
    void OrderChildren(int node)
    {
        std::vector<int> children = childrenOf(node);
        std::stable_sort(children.begin(), children.end(),
                         [this](int a, int b) { return record(a).siblingOrder < record(b).siblingOrder; });
        const qint32 parentId = node == kTop ? 0 : record(node).noteId;
        for (size_t row = 0; row < children.size(); ++row) {
            const NoteRecord& child = record(children[row]);
            const qint32 order = qint32(16 * (row + 1));
            if (child.parentId == parentId && child.siblingOrder != order)
                orders_.emplace_back(item_[size_t(children[row])], order);
        }
        sorted_[node] = std::move(children);
    }

    // Each parent that received notes, then the top level. A parent's renumbering
    // changes the orders of its own children only, so the orders read are the ones
    // the refresh reads.
    void Order()
    {
        std::sort(received_.begin(), received_.end());
        received_.erase(std::unique(received_.begin(), received_.end()), received_.end());
        for (int parent : received_)
            OrderChildren(parent);
        OrderChildren(kTop);
    }

    // Depth-first as the save walks the visible tree: a note is shown in the outline
    // when it is top-level or every ancestor is expanded.
    void Walk(std::vector<NoteToWrite>& notes) const
    {
        struct Pending {
            int slot;
            int depth;
            bool shown; // top-level, or every ancestor expanded
        };
        std::vector<Pending> pending;
        std::vector<int> children;
        const auto push = [&](int node, int depth, bool shown) {
            children.clear();
            forEachChild(node, [&](int child) { children.push_back(child); });
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_back({*it, depth, shown});
        };
        push(kTop, 0, true);
        while (!pending.empty()) {
            const Pending at = pending.back();
            pending.pop_back();
            const TreeItem* item = item_[size_t(at.slot)];
            quint8 flags = 0;
            if (at.shown)
                flags |= kFlagVisible;
            if (item->isExpanded())
                flags |= kFlagExpanded;
            notes.push_back({&record(at.slot), at.depth, flags});
            push(at.slot, at.depth + 1, at.shown && item->isExpanded());
        }
    }

    const NoteStore& store_;
    const NoteTree& holding_;
    const NoteTree& visible_;
    const NoteTree& hidden_;
    int count_ = 0;
    std::vector<const TreeItem*> item_; // by slot
    std::vector<int> parent_;           // by slot: kAsTree, kTop or the parent's slot
    std::vector<int> branch_;           // by slot: 0, or 1 + the row of its hidden branch
    std::unordered_map<qint32, int> byNoteId_;
    std::vector<int> top_; // the gathered top level
    std::unordered_map<int, std::vector<int>> appended_;
    std::unordered_map<int, std::vector<int>> sorted_;
    std::vector<int> received_;
    std::vector<std::pair<const TreeItem*, qint32>> orders_;
};

} // namespace

std::optional<ShownOutline> PlanShownOutline(const NotesDocument& document)
{
    return Planner(document).Plan();
}

void AdoptShownOrders(NotesDocument& document, const ShownOutline& outline)
{
    EditHistory::Unrecorded view(document.history());
    for (const auto& [item, order] : outline.orders)
        document.SetSiblingOrder(document.mainTreeHolding(item), item, order);
}

} // namespace brenmoor
