#include "tree/edit_history.h"

#include "tree/note_tree.h"
#include "tree/notes_document.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace brenmoor {

namespace {

constexpr int kVisible = 0;
constexpr int kHolding = 1;
constexpr int kPrivate = 2;
constexpr int kClipboard = 3;

// Bookkeeping of an entry beyond the note bytes it keeps.
constexpr qint64 kEntryOverhead = 96;

bool sameRecord(const NoteRecord& a, const NoteRecord& b)
{
    return a.inUse == b.inUse && a.title == b.title && a.isPrivate == b.isPrivate &&
           a.isReadOnly == b.isReadOnly && a.category == b.category && a.isPicture == b.isPicture &&
           a.storedText() == b.storedText() && a.pictureData == b.pictureData &&
           a.pictureWidth == b.pictureWidth && a.pictureHeight == b.pictureHeight &&
           a.siblingOrder == b.siblingOrder && a.noteId == b.noteId && a.parentId == b.parentId;
}

} // namespace

// A branch as it was: its notes' records with their note ids, and expanded states.
struct EditHistory::Branch {
    NoteRecord record;
    bool expanded = false;
    std::vector<Branch> children;
};

struct EditHistory::Entry {
    enum class Kind { Inserted, Removed, Changed, Moved };
    Kind kind = Kind::Changed;
    int tree = kVisible;
    qint32 noteId = 0;
    qint32 parentId = 0;      // the parent (the old one of a move); 0: the top level
    qint32 shownParentId = 0; // Removed: the note it was shown under (a lifted note's differs)
    qint32 newParentId = 0;   // a move's new parent
    Branch branch;            // Inserted, Removed
    NoteRecord before;        // Changed
    NoteRecord after;
    std::vector<std::pair<qint32, bool>> expanded;      // Moved: the branch's states before
    std::vector<std::pair<qint32, bool>> expandedAfter; // and once the step was done
};

// The children of one parent, by note id with their sibling orders, before and after
// the step, in the order a save writes them: hidden private siblings and branches the
// Display filter leaves out (in the other trees) included.
struct EditHistory::ChildOrder {
    int tree = kVisible;
    qint32 parentId = 0;
    std::vector<std::pair<qint32, qint32>> before; // note id, sibling order
    std::vector<std::pair<qint32, qint32>> after;
    bool expandedBefore = false; // the parent's state
    bool expandedAfter = false;
};

// A keeper's state before and after the step.
struct EditHistory::KeptState {
    StateKeeper* keeper = nullptr;
    QByteArray before;
    QByteArray after;
};

struct EditHistory::EditStep {
    QString name;
    QString mergeKey;
    std::vector<Entry> entries;
    std::vector<ChildOrder> orders;
    std::vector<KeptState> states; // only those the step changed, once it is closed
    qint32 nextNoteIdBefore = 1;
    qint32 nextNoteIdAfter = 1;
    // The notes selected in the visible tree when the step began and ended (0: none):
    // an undo selects the first, a redo the second.
    qint32 selectedBefore = 0;
    qint32 selectedAfter = 0;
    qint32 stepNote = 0; // SetStepNote: selected after undo and redo alike
    qint64 bytes = 0;
};

EditHistory::EditHistory(NotesDocument& document, QObject* parent) : QObject(parent), document_(document)
{
    connect(&document_, &NotesDocument::modifiedChanged, this, [this](bool modified) {
        if (!modified && !replaying_)
            SetClean();
    });
    connect(&document_, &NotesDocument::notesReset, this, &EditHistory::Clear);
}

EditHistory::~EditHistory() = default;

QString EditHistory::undoName() const
{
    return canUndo() ? steps_[size_t(index_ - 1)]->name : QString();
}

QString EditHistory::redoName() const
{
    return canRedo() ? steps_[size_t(index_)]->name : QString();
}

void EditHistory::BeginEdit(const QString& name, const QString& mergeKey)
{
    if (depth_++ > 0)
        return;
    const bool joins = !mergeKey.isEmpty() && mergeable_ && index_ > 0 && index_ == int(steps_.size()) &&
                       cleanIndex_ != index_ && steps_.back()->mergeKey == mergeKey && lastEdit_.isValid() &&
                       lastEdit_.elapsed() < kBurstPauseMs;
    if (joins) {
        current_ = steps_.back().get();
        return;
    }
    open_ = std::make_unique<EditStep>();
    open_->name = name;
    open_->mergeKey = mergeKey;
    open_->nextNoteIdBefore = document_.nextNoteId();
    open_->selectedBefore = selectedNoteId();
    for (StateKeeper* keeper : keepers_)
        open_->states.push_back({keeper, keeper->CaptureState(), QByteArray()});
    current_ = open_.get();
}

void EditHistory::addStateKeeper(StateKeeper* keeper)
{
    if (keeper && std::find(keepers_.begin(), keepers_.end(), keeper) == keepers_.end())
        keepers_.push_back(keeper);
}

void EditHistory::removeStateKeeper(StateKeeper* keeper)
{
    keepers_.erase(std::remove(keepers_.begin(), keepers_.end(), keeper), keepers_.end());
    const auto dropKept = [keeper](EditStep& step) {
        auto& states = step.states;
        states.erase(std::remove_if(states.begin(), states.end(),
                                    [keeper](const KeptState& kept) { return kept.keeper == keeper; }),
                     states.end());
    };
    for (auto& step : steps_)
        dropKept(*step);
    if (open_)
        dropKept(*open_);
}

void EditHistory::SetStepNote(qint32 noteId)
{
    if (current_)
        current_->stepNote = noteId;
}

void EditHistory::EndEdit()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    EditStep* step = current_;
    current_ = nullptr;
    if (!step)
        return;
    for (ChildOrder& order : step->orders) {
        NoteTree* tree = nullptr;
        TreeItem* parent = findNote(order.tree, order.parentId, &tree);
        order.after.clear();
        if (order.parentId != 0 && !parent)
            continue;
        order.expandedAfter = parent && parent->isExpanded();
        order.after = childrenOf(order.tree, order.parentId);
    }
    // A command may open a moved branch again (a move by keyboard), or a new note once
    // it is in place (a paste opens what was open when copied); redo does too.
    for (Entry& entry : step->entries) {
        NoteTree* tree = nullptr;
        if (entry.kind == Entry::Kind::Inserted) {
            if (const TreeItem* inserted = findNote(entry.tree, entry.noteId, &tree))
                entry.branch.expanded = inserted->isExpanded();
            continue;
        }
        if (entry.kind != Entry::Kind::Moved)
            continue;
        entry.expandedAfter.clear();
        if (const TreeItem* moved = findNote(entry.tree, entry.noteId, &tree))
            collectExpanded(*tree, moved, entry.expandedAfter);
    }
    step->nextNoteIdAfter = document_.nextNoteId();
    step->selectedAfter = selectedNoteId();
    for (KeptState& kept : step->states)
        kept.after = kept.keeper->CaptureState();
    step->states.erase(std::remove_if(step->states.begin(), step->states.end(),
                                      [](const KeptState& kept) { return kept.before == kept.after; }),
                       step->states.end());
    qint64 bytes = 0;
    for (const Entry& entry : step->entries)
        bytes += kEntryOverhead + sizeOf(entry.branch) + sizeOf(entry.before) + sizeOf(entry.after);
    for (const KeptState& kept : step->states)
        bytes += kEntryOverhead + kept.before.size() + kept.after.size();
    bytes_ += bytes - step->bytes;
    step->bytes = bytes;

    if (step != open_.get()) {
        // A burst of typing joined the newest step.
        lastEdit_.start();
        trim();
        Q_EMIT changed();
        return;
    }
    std::unique_ptr<EditStep> done = std::move(open_);
    if (done->entries.empty() && done->states.empty())
        return;
    // A new step ends the steps that were undone.
    while (int(steps_.size()) > index_) {
        bytes_ -= steps_.back()->bytes;
        steps_.pop_back();
    }
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    steps_.push_back(std::move(done));
    ++index_;
    mergeable_ = true;
    lastEdit_.start();
    trim();
    Q_EMIT changed();
}

void EditHistory::trim()
{
    while (steps_.size() > 1 && (int(steps_.size()) > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= steps_.front()->bytes;
        steps_.pop_front();
        --index_;
        cleanIndex_ = cleanIndex_ > 0 ? cleanIndex_ - 1 : -1;
    }
}

void EditHistory::Clear()
{
    steps_.clear();
    index_ = 0;
    cleanIndex_ = 0;
    bytes_ = 0;
    mergeable_ = false;
    Q_EMIT changed();
}

void EditHistory::forgetAll()
{
    // The notes moved on without a step: no step can be replayed over them now.
    const bool hadSteps = !steps_.empty();
    steps_.clear();
    index_ = 0;
    cleanIndex_ = -1;
    bytes_ = 0;
    mergeable_ = false;
    if (hadSteps)
        Q_EMIT changed();
}

void EditHistory::SetClean()
{
    cleanIndex_ = index_;
    mergeable_ = false;
}

bool EditHistory::accepts(const NoteTree& tree)
{
    // The TreeClipboard's notes are not the database's: no step keeps them.
    if (replaying_ || passive_ > 0 || &tree == &document_.clipboardTree())
        return false;
    if (!current_) {
        forgetAll();
        return false;
    }
    return true;
}

int EditHistory::treeKind(const NoteTree& tree) const
{
    if (&tree == &document_.holdingTree())
        return kHolding;
    if (&tree == &document_.privateTree())
        return kPrivate;
    if (&tree == &document_.clipboardTree())
        return kClipboard;
    return kVisible;
}

NoteTree& EditHistory::treeOfKind(int kind) const
{
    switch (kind) {
    case kHolding:
        return document_.holdingTree();
    case kPrivate:
        return document_.privateTree();
    case kClipboard:
        return document_.clipboardTree();
    default:
        return document_.visibleTree();
    }
}

qint32 EditHistory::noteIdOf(const NoteTree& tree, const TreeItem* item) const
{
    return item ? document_.recordOf(tree, item).noteId : 0;
}

qint32 EditHistory::ownParentOf(const NoteTree& tree, const TreeItem* item) const
{
    // A note of the database names its parent in its record, also where the view
    // shows it elsewhere (a note lifted out of a hidden private parent, a hidden
    // private branch at the top of privateTree).
    if (&tree == &document_.clipboardTree())
        return noteIdOf(tree, item->parent());
    return document_.recordOf(tree, item).parentId;
}

qint32 EditHistory::selectedNoteId() const
{
    const NoteTree& tree = document_.visibleTree();
    return noteIdOf(tree, tree.selectedItem());
}

std::pair<qint32, qint32> EditHistory::childEntry(const NoteTree& tree, const TreeItem* item) const
{
    const NoteRecord record = document_.recordOf(tree, item);
    return {record.noteId, record.siblingOrder};
}

TreeItem* EditHistory::findNote(int kind, qint32 noteId, NoteTree** tree) const
{
    *tree = &treeOfKind(kind);
    if (noteId == 0)
        return nullptr;
    // The display may have moved a note between the three main trees since.
    std::vector<NoteTree*> trees{*tree};
    if (kind != kClipboard)
        for (int other : {kVisible, kPrivate, kHolding})
            if (other != kind)
                trees.push_back(&treeOfKind(other));
    for (NoteTree* candidate : trees) {
        const NoteStore* store = candidate->store();
        TreeItem* found = nullptr;
        candidate->forEach([&](TreeItem* item) {
            const qint32 slot = item->data();
            if (slot < 0 || slot >= store->size() || store->at(slot).noteId != noteId)
                return true;
            found = item;
            return false;
        });
        if (found) {
            *tree = candidate;
            return found;
        }
    }
    return nullptr;
}

EditHistory::Branch EditHistory::captureBranch(const NoteTree& tree, const TreeItem* item) const
{
    Branch branch;
    branch.record = document_.recordOf(tree, item);
    branch.expanded = item->isExpanded();
    for (int row = 0; row < item->childCount(); ++row)
        branch.children.push_back(captureBranch(tree, item->child(row)));
    return branch;
}

bool EditHistory::restoreBranch(NoteTree& tree, TreeItem* parent, const Branch& branch,
                                RestoredItems* restored)
{
    TreeItem* item = document_.RestoreNote(tree, parent, branch.record);
    if (!item)
        return false;
    if (restored)
        restored->emplace(branch.record.noteId, std::make_pair(&tree, item));
    for (const Branch& child : branch.children)
        if (!restoreBranch(tree, item, child, restored))
            return false;
    tree.setExpanded(item, branch.expanded);
    return true;
}

void EditHistory::captureOrder(EditStep& step, const NoteTree& tree, const TreeItem* parent)
{
    captureOrder(step, treeKind(tree), noteIdOf(tree, parent));
}

void EditHistory::captureOrder(EditStep& step, int kind, qint32 parentId)
{
    const bool clipboard = kind == kClipboard;
    for (const ChildOrder& order : step.orders)
        if (order.parentId == parentId && (order.tree == kClipboard) == clipboard)
            return;
    ChildOrder order;
    order.tree = kind;
    order.parentId = parentId;
    NoteTree* tree = nullptr;
    const TreeItem* parent = findNote(kind, parentId, &tree);
    order.expandedBefore = parent && parent->isExpanded();
    order.before = childrenOf(kind, parentId);
    step.orders.push_back(std::move(order));
}

std::vector<std::pair<qint32, qint32>> EditHistory::childrenOf(int kind, qint32 parentId) const
{
    std::vector<std::pair<qint32, qint32>> children;
    NoteTree* tree = nullptr;
    const TreeItem* parent = findNote(kind, parentId, &tree);
    if (parentId != 0 && !parent)
        return children;
    if (kind == kClipboard) {
        for (int row = 0; row < tree->childCount(parent); ++row)
            children.push_back(childEntry(*tree, tree->childAt(parent, row)));
        return children;
    }
    // The order a save writes them in. The display refresh that shows every note
    // gathers the notes below the parent from wherever the view put them: the
    // branches the Display filter left out (holdingTree) and the shown ones, then
    // the hidden private branches (privateTree), then the notes lifted out of a
    // hidden private parent to be shown under a visible ancestor; and it sorts them
    // by sibling order, the top level always and a parent below it when notes come
    // back to it.
    const auto add = [&](const NoteTree& held, const TreeItem* item) {
        const NoteStore* store = held.store();
        const qint32 slot = item->data();
        if (!store || slot < 0 || slot >= store->size())
            return;
        const NoteRecord& record = store->at(slot);
        if (record.parentId == parentId)
            children.emplace_back(record.noteId, record.siblingOrder);
    };
    bool merged = parentId == 0;
    if (parentId == 0) {
        // A note at the top of a tree whose record names a parent stays at the top
        // when the refresh does not find that parent: a hidden private branch whose
        // parent is neither shown nor in a hidden branch before it, a lifted note
        // whose parent is no private note, a note whose parent is gone.
        // (gathered only once such a note is met: the usual top level has none)
        std::unordered_map<qint32, bool> shown; // note id -> private
        bool gathered = false;
        const auto gather = [&] {
            if (gathered)
                return;
            gathered = true;
            for (int each : {kHolding, kVisible})
                treeOfKind(each).forEach([&](TreeItem* item) {
                    const NoteStore* store = treeOfKind(each).store();
                    const qint32 slot = item->data();
                    if (store && slot >= 0 && slot < store->size())
                        shown.emplace(store->at(slot).noteId, store->at(slot).isPrivate == 1);
                    return true;
                });
        };
        for (int each : {kHolding, kVisible}) {
            const NoteTree& held = treeOfKind(each);
            for (int row = 0; row < held.topLevelCount(); ++row) {
                const TreeItem* item = held.topLevelItem(row);
                const qint32 named = ownParentOf(held, item);
                if (named != 0)
                    gather();
                const auto found = shown.find(named);
                NoteTree* holder = nullptr;
                const bool privateParentHidden =
                    named != 0 && found == shown.end() && findNote(kPrivate, named, &holder);
                if (named == 0 || !(privateParentHidden || (found != shown.end() && found->second)))
                    children.push_back(childEntry(held, item));
            }
        }
        const NoteTree& hidden = document_.privateTree();
        std::unordered_set<qint32> reattached;
        for (int row = 0; row < hidden.topLevelCount(); ++row) {
            const TreeItem* item = hidden.topLevelItem(row);
            const qint32 named = ownParentOf(hidden, item);
            if (named != 0)
                gather();
            if (named == 0 || (shown.count(named) == 0 && reattached.count(named) == 0))
                children.push_back(childEntry(hidden, item));
            const std::function<void(const TreeItem*)> mark = [&](const TreeItem* node) {
                reattached.insert(noteIdOf(hidden, node));
                for (int child = 0; child < node->childCount(); ++child)
                    mark(node->child(child));
            };
            mark(item);
        }
    } else {
        for (int row = 0; row < tree->childCount(parent); ++row)
            add(*tree, tree->childAt(parent, row));
        const size_t own = children.size();
        const NoteTree& hidden = document_.privateTree();
        // Only hidden private notes take notes out of their parents.
        if (hidden.isEmpty())
            return children;
        if (tree != &hidden)
            for (int row = 0; row < hidden.topLevelCount(); ++row)
                add(hidden, hidden.topLevelItem(row));
        for (int each : {kHolding, kVisible}) {
            const NoteTree& held = treeOfKind(each);
            held.forEach([&](TreeItem* item) {
                if (item->parent() != parent)
                    add(held, item);
                return true;
            });
        }
        merged = children.size() > own;
    }
    if (merged)
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return children;
}

void EditHistory::applyOrders(const EditStep& step, bool after)
{
    for (const ChildOrder& order : step.orders) {
        NoteTree* tree = nullptr;
        TreeItem* parent = findNote(order.tree, order.parentId, &tree);
        if (order.parentId != 0 && !parent)
            continue;
        const std::vector<std::pair<qint32, qint32>>& ids = after ? order.after : order.before;
        // The notes take the order of the list, numbered afresh wherever the view
        // shows them, so that the next merge of the trees puts each back in its place.
        std::unordered_map<qint32, int> rank;
        for (size_t at = 0; at < ids.size(); ++at)
            rank.emplace(ids[at].first, int(at));
        std::unordered_map<qint32, TreeItem*> shown;
        for (int row = 0; row < tree->childCount(parent); ++row) {
            TreeItem* child = tree->childAt(parent, row);
            shown.emplace(noteIdOf(*tree, child), child);
        }
        for (size_t at = 0; at < ids.size(); ++at) {
            const qint32 siblingOrder = qint32(16 * (at + 1));
            const auto here = shown.find(ids[at].first);
            NoteTree* holder = nullptr;
            if (here != shown.end())
                document_.SetSiblingOrder(*tree, here->second, siblingOrder);
            else if (TreeItem* child = findNote(order.tree, ids[at].first, &holder))
                document_.SetSiblingOrder(*holder, child, siblingOrder);
        }
        // The rows follow; a note shown here that the list does not know (lifted out
        // of a hidden parent) goes last and keeps its order.
        const NoteStore* store = tree->store();
        const auto rankOf = [&](qint32 slot) {
            const auto found = rank.find(store->get(slot).noteId);
            return found == rank.end() ? int(ids.size()) : found->second;
        };
        tree->sortChildren(parent, [&](qint32 a, qint32 b) {
            const int rankA = rankOf(a);
            const int rankB = rankOf(b);
            return rankA < rankB ? -1 : (rankA > rankB ? 1 : 0);
        });
        if (parent)
            tree->setExpanded(parent, after ? order.expandedAfter : order.expandedBefore);
    }
}

void EditHistory::noteInserted(NoteTree& tree, TreeItem* item)
{
    if (!accepts(tree))
        return;
    Entry entry;
    entry.kind = Entry::Kind::Inserted;
    entry.tree = treeKind(tree);
    entry.branch = captureBranch(tree, item);
    entry.noteId = entry.branch.record.noteId;
    entry.parentId = ownParentOf(tree, item);
    current_->entries.push_back(std::move(entry));
}

void EditHistory::childrenAboutToChange(const NoteTree& tree, const TreeItem* parent)
{
    if (current_ && !replaying_ && passive_ == 0 && &tree != &document_.clipboardTree())
        captureOrder(*current_, tree, parent);
}

void EditHistory::branchAboutToBeRemoved(NoteTree& tree, TreeItem* item)
{
    if (!accepts(tree))
        return;
    captureOrder(*current_, treeKind(tree), ownParentOf(tree, item));
    Entry entry;
    entry.kind = Entry::Kind::Removed;
    entry.tree = treeKind(tree);
    entry.branch = captureBranch(tree, item);
    entry.noteId = entry.branch.record.noteId;
    entry.parentId = ownParentOf(tree, item);
    entry.shownParentId = noteIdOf(tree, item->parent());
    current_->entries.push_back(std::move(entry));
}

void EditHistory::recordChanged(const NoteTree& tree, const TreeItem* item, const NoteRecord& before,
                                const NoteRecord& after)
{
    if (sameRecord(before, after))
        return;
    if (!accepts(tree))
        return;
    const int kind = treeKind(tree);
    if (before.siblingOrder != after.siblingOrder)
        captureOrder(*current_, kind, ownParentOf(tree, item));
    // Successive changes of one note (its text, then its title) make one entry.
    if (!current_->entries.empty()) {
        Entry& last = current_->entries.back();
        if (last.kind == Entry::Kind::Changed && last.noteId == before.noteId &&
            (last.tree == kClipboard) == (kind == kClipboard)) {
            last.after = after;
            return;
        }
    }
    Entry entry;
    entry.kind = Entry::Kind::Changed;
    entry.tree = kind;
    entry.noteId = before.noteId;
    entry.before = before;
    entry.after = after;
    current_->entries.push_back(std::move(entry));
}

void EditHistory::branchAboutToMove(NoteTree& tree, TreeItem* item, TreeItem* newParent)
{
    if (!accepts(tree))
        return;
    captureOrder(*current_, treeKind(tree), ownParentOf(tree, item));
    captureOrder(*current_, tree, newParent);
    Entry entry;
    entry.kind = Entry::Kind::Moved;
    entry.tree = treeKind(tree);
    entry.noteId = noteIdOf(tree, item);
    entry.parentId = ownParentOf(tree, item);
    entry.newParentId = noteIdOf(tree, newParent);
    const std::function<void(const TreeItem*)> collect = [&](const TreeItem* node) {
        entry.expanded.emplace_back(noteIdOf(tree, node), node->isExpanded());
        for (int row = 0; row < node->childCount(); ++row)
            collect(node->child(row));
    };
    collect(item);
    current_->entries.push_back(std::move(entry));
}

bool EditHistory::apply(EditStep& step, bool undo)
{
    std::unordered_set<qint32> gone; // notes removed by this replay
    // The items this replay restored, by note id: a branch deleted note by note comes
    // back note by note, each below one restored just before.
    RestoredItems restored;
    const auto replayOne = [&](const Entry& entry) {
        NoteTree* tree = nullptr;
        const bool restores = (entry.kind == Entry::Kind::Removed) == undo;
        switch (entry.kind) {
        case Entry::Kind::Inserted:
        case Entry::Kind::Removed: {
            if (restores) {
                TreeItem* parent = nullptr;
                const auto cached = entry.parentId != 0 ? restored.find(entry.parentId) : restored.end();
                if (cached != restored.end()) {
                    tree = cached->second.first;
                    parent = cached->second.second;
                } else {
                    parent = findNote(entry.tree, entry.parentId, &tree);
                }
                // A note lifted out of a hidden private parent comes back where it was
                // shown when its parent is restored after it; the next display refresh
                // returns it to its parent.
                if (entry.parentId != 0 && !parent && entry.shownParentId != entry.parentId)
                    parent = findNote(entry.tree, entry.shownParentId, &tree);
                if (entry.parentId != 0 && !parent && entry.shownParentId != 0)
                    return false;
                return restoreBranch(*tree, parent, entry.branch, &restored);
            }
            TreeItem* item = findNote(entry.tree, entry.noteId, &tree);
            // A lifted note shown again below its parent went with the parent's branch.
            if (!item)
                return gone.count(entry.noteId) > 0;
            const std::function<void(const TreeItem*)> collect = [&](const TreeItem* node) {
                gone.insert(noteIdOf(*tree, node));
                for (int row = 0; row < node->childCount(); ++row)
                    collect(node->child(row));
            };
            collect(item);
            document_.RemoveBranch(*tree, item);
            restored.clear();
            return true;
        }
        case Entry::Kind::Changed: {
            TreeItem* item = findNote(entry.tree, entry.noteId, &tree);
            if (!item)
                return false;
            NoteRecord record = undo ? entry.before : entry.after;
            // A display refresh may have renumbered the note since; only a step that
            // moved it among its siblings puts its old order back.
            if (entry.before.siblingOrder == entry.after.siblingOrder)
                record.siblingOrder = document_.recordOf(*tree, item).siblingOrder;
            document_.ReplaceRecord(*tree, item, record);
            return true;
        }
        case Entry::Kind::Moved: {
            TreeItem* item = findNote(entry.tree, entry.noteId, &tree);
            if (!item)
                return false;
            const qint32 parentId = undo ? entry.parentId : entry.newParentId;
            NoteTree* parentTree = nullptr;
            TreeItem* parent = findNote(entry.tree, parentId, &parentTree);
            if (parentId != 0 && (!parent || parentTree != tree))
                return false;
            // The move re-creates the items, collapsed. Notes of the branch that were
            // hidden when the step was recorded did not move with it then and keep
            // their states; on undo every note gets its old state back.
            std::vector<std::pair<qint32, bool>> states;
            const std::function<void(const TreeItem*)> collect = [&](const TreeItem* node) {
                states.emplace_back(noteIdOf(*tree, node), node->isExpanded());
                for (int row = 0; row < node->childCount(); ++row)
                    collect(node->child(row));
            };
            collect(item);
            TreeItem* moved = document_.MoveBranch(*tree, item, parent);
            if (!moved)
                return false;
            std::unordered_map<qint32, bool> recorded(entry.expanded.begin(), entry.expanded.end());
            for (const auto& [noteId, expanded] : states) {
                const auto found = recorded.find(noteId);
                if (found != recorded.end() && !undo)
                    continue;
                NoteTree* holder = nullptr;
                if (TreeItem* node = findNote(entry.tree, noteId, &holder))
                    holder->setExpanded(node, found != recorded.end() ? found->second : expanded);
            }
            return true;
        }
        }
        return false;
    };

    bool ok = true;
    if (undo) {
        for (auto it = step.entries.rbegin(); ok && it != step.entries.rend(); ++it)
            ok = replayOne(*it);
    } else {
        for (auto it = step.entries.begin(); ok && it != step.entries.end(); ++it)
            ok = replayOne(*it);
    }
    if (!ok)
        return false;
    applyOrders(step, !undo);
    if (!undo) {
        for (const Entry& entry : step.entries)
            for (const auto& [noteId, expanded] : entry.expandedAfter) {
                NoteTree* holder = nullptr;
                if (TreeItem* node = findNote(entry.tree, noteId, &holder))
                    holder->setExpanded(node, expanded);
            }
    }
    document_.setNextNoteId(undo ? step.nextNoteIdBefore : step.nextNoteIdAfter);
    for (const KeptState& kept : step.states)
        kept.keeper->RestoreState(undo ? kept.before : kept.after);
    return true;
}

qint32 EditHistory::noteOfStep(const EditStep& step, bool undo)
{
    if (step.stepNote != 0)
        return step.stepNote;
    // A step that changed no note (the categories) keeps the note the user had.
    if (step.entries.empty())
        return undo ? step.selectedBefore : step.selectedAfter;
    const Entry& first = step.entries.front();
    if (undo)
        return step.selectedBefore != 0              ? step.selectedBefore
               : first.kind == Entry::Kind::Inserted ? first.parentId
                                                     : first.noteId;
    // A move concerns the note moved, whatever the tree selected when its item went.
    return first.kind == Entry::Kind::Moved     ? first.noteId
           : step.selectedAfter != 0            ? step.selectedAfter
           : first.kind == Entry::Kind::Removed ? first.parentId
                                                : first.noteId;
}

bool EditHistory::Undo()
{
    return canUndo() && replay(*steps_[size_t(index_ - 1)], true);
}

bool EditHistory::Redo()
{
    return canRedo() && replay(*steps_[size_t(index_)], false);
}

bool EditHistory::replay(EditStep& step, bool undo)
{
    replaying_ = true;
    const bool ok = apply(step, undo);
    replaying_ = false;
    mergeable_ = false;
    if (!ok) {
        forgetAll();
        document_.SetModified(true);
        return false;
    }
    index_ += undo ? -1 : 1;
    collectReplayed(step);
    document_.SetModified(!isClean());
    Q_EMIT changed();
    Q_EMIT stepApplied(noteOfStep(step, undo));
    return true;
}

void EditHistory::collectExpanded(const NoteTree& tree, const TreeItem* top,
                                  std::vector<std::pair<qint32, bool>>& states) const
{
    std::vector<const TreeItem*> pending{top};
    while (!pending.empty()) {
        const TreeItem* node = pending.back();
        pending.pop_back();
        states.emplace_back(noteIdOf(tree, node), node->isExpanded());
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
}

void EditHistory::collectReplayed(const EditStep& step)
{
    replayedNotes_.clear();
    const std::function<void(const Branch&)> addBranch = [&](const Branch& branch) {
        replayedNotes_.push_back(branch.record.noteId);
        for (const Branch& child : branch.children)
            addBranch(child);
    };
    for (const Entry& entry : step.entries) {
        switch (entry.kind) {
        case Entry::Kind::Inserted:
        case Entry::Kind::Removed:
            addBranch(entry.branch);
            break;
        case Entry::Kind::Changed: {
            // A sibling only renumbered around the note the step is about.
            NoteRecord renumbered = entry.before;
            renumbered.siblingOrder = entry.after.siblingOrder;
            if (!sameRecord(renumbered, entry.after))
                replayedNotes_.push_back(entry.noteId);
            break;
        }
        case Entry::Kind::Moved:
            replayedNotes_.push_back(entry.noteId);
            break;
        }
    }
}

qint64 EditHistory::sizeOf(const NoteRecord& record)
{
    return record.title.size() + record.textSize() + record.pictureData.size();
}

qint64 EditHistory::sizeOf(const Branch& branch)
{
    qint64 bytes = sizeOf(branch.record);
    for (const Branch& child : branch.children)
        bytes += kEntryOverhead + sizeOf(child);
    return bytes;
}

} // namespace brenmoor
