#include "tree/note_tree.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <random>

using namespace brenmoor;

namespace {

// Records every signal of a tree as text, naming items by their text.
class SignalLog {
public:
    explicit SignalLog(NoteTree& tree)
    {
        auto rows = [this](const char* what) {
            return [this, what](TreeItem* parent, int first, int last) {
                add(QStringLiteral("%1(%2,%3,%4)").arg(what, name(parent)).arg(first).arg(last));
            };
        };
        QObject::connect(&tree, &NoteTree::itemsAboutToBeInserted, &tree, rows("aboutToInsert"));
        QObject::connect(&tree, &NoteTree::itemsInserted, &tree, rows("inserted"));
        QObject::connect(&tree, &NoteTree::itemsAboutToBeRemoved, &tree, rows("aboutToRemove"));
        QObject::connect(&tree, &NoteTree::itemsRemoved, &tree, rows("removed"));
        QObject::connect(&tree, &NoteTree::childrenAboutToBeSorted, &tree,
                         [this](TreeItem* p) { add("aboutToSort(" + name(p) + ")"); });
        QObject::connect(&tree, &NoteTree::childrenSorted, &tree,
                         [this](TreeItem* p) { add("sorted(" + name(p) + ")"); });
        QObject::connect(&tree, &NoteTree::itemChanged, &tree,
                         [this](TreeItem* i) { add("changed(" + name(i) + ")"); });
        QObject::connect(&tree, &NoteTree::expandedChanged, &tree, [this](TreeItem* i, bool on) {
            add(QStringLiteral("%1(%2)").arg(on ? "expanded" : "collapsed", name(i)));
        });
        QObject::connect(&tree, &NoteTree::selectionChanged, &tree,
                         [this](TreeItem* previous, TreeItem* current) {
                             add("select(" + name(previous) + "->" + name(current) + ")");
                         });
        QObject::connect(&tree, &NoteTree::dropHighlightChanged, &tree,
                         [this](TreeItem* i) { add("drop(" + name(i) + ")"); });
        QObject::connect(&tree, &NoteTree::firstVisibleChanged, &tree,
                         [this](TreeItem* i) { add("top(" + name(i) + ")"); });
        QObject::connect(&tree, &NoteTree::modelAboutToBeReset, &tree, [this] { add("aboutToReset"); });
        QObject::connect(&tree, &NoteTree::modelReset, &tree, [this] { add("reset"); });
    }

    QStringList take()
    {
        QStringList all = entries_;
        entries_.clear();
        return all;
    }

private:
    // Reading the text of an item also proves the pointer is still alive (ASan).
    static QString name(const TreeItem* item) { return item ? QString::fromLatin1(item->text()) : "-"; }
    void add(const QString& entry) { entries_ << entry; }
    QStringList entries_;
};

// A small tree built from an outline: each line's leading spaces give its depth.
//   A            (data 0)
//    A1          (data 1)
//    A2
//     A2a
//    A3
//   B
//   C
struct Fixture {
    NoteTree tree;
    std::map<QByteArray, TreeItem*> items;

    explicit Fixture(const char* outline = "A\n A1\n A2\n  A2a\n A3\nB\nC\n")
    {
        std::vector<TreeItem*> stack;
        qint32 data = 0;
        for (const QByteArray& line : QByteArray(outline).split('\n')) {
            if (line.isEmpty())
                continue;
            const qsizetype depth = line.size() - line.trimmed().size();
            stack.resize(size_t(depth));
            TreeItem* parent = depth > 0 ? stack.back() : nullptr;
            TreeItem* item = tree.insertItem(parent, line.trimmed(), 0, 1, data++);
            items[line.trimmed()] = item;
            stack.push_back(item);
        }
    }
    TreeItem* operator[](const char* name) { return items.at(name); }
    void expandAll()
    {
        tree.forEach([this](TreeItem* i) {
            tree.expand(i);
            return true;
        });
    }
};

QByteArray textOf(const TreeItem* item)
{
    return item ? item->text() : QByteArray("-");
}

// The whole tree as an outline, checking parent links and rows on the way.
QByteArray outline(const NoteTree& tree)
{
    QByteArray out;
    int items = 0;
    tree.forEach([&](TreeItem* item) {
        const TreeItem* parent = item->parent();
        EXPECT_EQ(tree.childAt(parent, item->row()), item) << item->text().constData();
        out += QByteArray(NoteTree::depth(item), ' ') + item->text() + '\n';
        ++items;
        return true;
    });
    EXPECT_EQ(tree.count(), items);
    return out;
}

} // namespace

TEST(NoteTree, InsertsLastWithAllFieldsAndNavigates)
{
    Fixture f;
    NoteTree& tree = f.tree;
    EXPECT_EQ(outline(tree), "A\n A1\n A2\n  A2a\n A3\nB\nC\n");
    EXPECT_EQ(tree.count(), 7);
    EXPECT_EQ(tree.topLevelCount(), 3);

    TreeItem* picture = tree.insertItem(f["A"], "P", 2, 3, 42);
    EXPECT_EQ(picture->row(), 3);
    EXPECT_EQ(picture->text(), "P");
    EXPECT_EQ(picture->image(), 2);
    EXPECT_EQ(picture->selectedImage(), 3);
    EXPECT_EQ(picture->data(), 42);
    EXPECT_FALSE(picture->isExpanded());
    EXPECT_EQ(tree.count(), 8);

    EXPECT_EQ(tree.root(), f["A"]);
    EXPECT_EQ(tree.firstChild(nullptr), f["A"]);
    EXPECT_EQ(tree.firstChild(f["A"]), f["A1"]);
    EXPECT_EQ(tree.firstChild(f["B"]), nullptr);
    EXPECT_EQ(tree.nextSibling(f["A2"]), f["A3"]);
    EXPECT_EQ(tree.nextSibling(f["C"]), nullptr);
    EXPECT_EQ(tree.previousSibling(f["A2"]), f["A1"]);
    EXPECT_EQ(tree.previousSibling(f["A"]), nullptr);
    EXPECT_EQ(tree.parentOf(f["A2a"]), f["A2"]);
    EXPECT_EQ(tree.parentOf(f["B"]), nullptr);
    EXPECT_EQ(tree.childAt(nullptr, 2), f["C"]);
    EXPECT_EQ(tree.childAt(nullptr, 3), nullptr);
    EXPECT_EQ(tree.childAt(f["A"], -1), nullptr);
    EXPECT_EQ(NoteTree::depth(f["A2a"]), 2);
    EXPECT_TRUE(NoteTree::isSelfOrAncestor(f["A"], f["A2a"]));
    EXPECT_FALSE(NoteTree::isSelfOrAncestor(f["A2a"], f["A"]));
}

TEST(NoteTree, DeleteRemovesTheWholeBranchAndDeleteAllEmpties)
{
    Fixture f;
    f.tree.deleteItem(f["A2"]);
    EXPECT_EQ(outline(f.tree), "A\n A1\n A3\nB\nC\n");
    f.tree.deleteItem(f["A"]);
    EXPECT_EQ(outline(f.tree), "B\nC\n");
    EXPECT_EQ(f.tree.count(), 2);
    f.tree.deleteAllItems();
    EXPECT_TRUE(f.tree.isEmpty());
    EXPECT_EQ(f.tree.count(), 0);
    EXPECT_EQ(f.tree.root(), nullptr);
}

TEST(NoteTree, DeletingTheCaretOrItsBranchSelectsNextElsePreviousElseParent)
{
    struct Case {
        const char* selected;
        const char* deleted;
        const char* expected;
    };
    const Case cases[] = {
        {"A2", "A2", "A3"},   // next sibling
        {"A3", "A3", "A2"},   // previous sibling
        {"A2a", "A2a", "A2"}, // parent
        {"A2a", "A2", "A3"},  // a branch holding the caret: relative to the branch
        {"A2a", "A", "B"},    {"C", "C", "B"}, {"B", "A", "B"}, // caret outside the branch stays
    };
    for (const Case& c : cases) {
        Fixture f;
        f.expandAll();
        f.tree.selectItem(f[c.selected]);
        SignalLog log(f.tree);
        f.tree.deleteItem(f[c.deleted]);
        EXPECT_EQ(textOf(f.tree.selectedItem()), c.expected) << c.deleted;
        const QStringList signals = log.take();
        if (QByteArray(c.selected) != c.expected) {
            // Reported before the removal, while both items still exist.
            ASSERT_GE(signals.size(), 1);
            EXPECT_EQ(signals.first(), QStringLiteral("select(%1->%2)").arg(c.selected, c.expected));
        } else {
            EXPECT_FALSE(signals.join(' ').contains("select")) << signals.join(' ').toStdString();
        }
    }
}

TEST(NoteTree, AnEmptiedTreeReportsNoSelection)
{
    Fixture single("Only\n Child\n");
    single.tree.selectItem(single["Child"]);
    SignalLog log(single.tree);
    single.tree.deleteItem(single["Only"]);
    EXPECT_EQ(single.tree.selectedItem(), nullptr);
    EXPECT_EQ(log.take(), QStringList({"select(Child->-)", "aboutToRemove(-,0,0)", "removed(-,0,0)"}));

    Fixture f;
    f.tree.selectItem(f["B"]);
    SignalLog log2(f.tree);
    f.tree.deleteAllItems();
    EXPECT_EQ(f.tree.selectedItem(), nullptr);
    EXPECT_EQ(log2.take(), QStringList({"select(B->-)", "aboutToRemove(-,0,2)", "removed(-,0,2)"}));
}

TEST(NoteTree, DropHighlightAndFirstVisibleNeverPointIntoADeletedBranch)
{
    Fixture f;
    f.expandAll();
    f.tree.setDropHighlight(f["A2a"]);
    f.tree.setFirstVisible(f["A2a"]);
    SignalLog log(f.tree);
    f.tree.deleteItem(f["A2"]);
    EXPECT_EQ(f.tree.dropHighlight(), nullptr);
    EXPECT_EQ(f.tree.firstVisible(), f["A3"]); // the next visible item after the branch
    EXPECT_EQ(log.take(), QStringList({"drop(-)", "top(A3)", "aboutToRemove(A,1,1)", "removed(A,1,1)"}));

    f.tree.setFirstVisible(f["C"]);
    f.tree.deleteItem(f["C"]);
    EXPECT_EQ(f.tree.firstVisible(), f["B"]); // nothing after it: the one before

    f.tree.setDropHighlight(f["B"]);
    f.tree.deleteAllItems();
    EXPECT_EQ(f.tree.dropHighlight(), nullptr);
    EXPECT_EQ(f.tree.firstVisible(), nullptr);
}

TEST(NoteTree, CollapsingAnAncestorOfTheCaretMovesTheCaretToIt)
{
    Fixture f;
    f.tree.selectItem(f["A2a"]); // expands A and A2
    EXPECT_TRUE(f["A"]->isExpanded());
    EXPECT_TRUE(f["A2"]->isExpanded());
    f.tree.setFirstVisible(f["A2a"]);

    SignalLog log(f.tree);
    f.tree.collapse(f["A1"]); // not an ancestor, and not expanded: nothing
    f.tree.collapse(f["A"]);
    EXPECT_EQ(f.tree.selectedItem(), f["A"]);
    EXPECT_EQ(f.tree.firstVisible(), f["A"]);
    EXPECT_EQ(log.take(), QStringList({"select(A2a->A)", "top(A)", "collapsed(A)"}));

    // Collapsing the caret itself keeps it.
    f.tree.toggle(f["A"]);
    f.tree.toggle(f["A"]);
    EXPECT_EQ(f.tree.selectedItem(), f["A"]);
    EXPECT_EQ(log.take(), QStringList({"expanded(A)", "collapsed(A)"}));
}

TEST(NoteTree, SelectingOrScrollingToAHiddenItemExpandsItsAncestors)
{
    Fixture f;
    SignalLog log(f.tree);
    f.tree.setFirstVisible(f["A2a"]);
    EXPECT_TRUE(f.tree.isVisible(f["A2a"]));
    EXPECT_EQ(log.take(), QStringList({"expanded(A)", "expanded(A2)", "top(A2a)"}));
    f.tree.setFirstVisible(f["A2a"]); // sent again, so a scrolled view comes back
    EXPECT_EQ(log.take(), QStringList({"top(A2a)"}));

    f.tree.collapse(f["A"]);
    log.take();
    f.tree.selectItem(f["A3"]);
    EXPECT_EQ(log.take(), QStringList({"expanded(A)", "select(-->A3)"}));
    f.tree.selectItem(f["A3"]);
    EXPECT_TRUE(log.take().isEmpty());
    f.tree.selectItem(nullptr);
    EXPECT_EQ(log.take(), QStringList({"select(A3->-)"}));
}

TEST(NoteTree, VisibleOrderSkipsCollapsedBranches)
{
    Fixture f("A\n A1\n A2\n  A2a\n  A2b\n A3\nB\n B1\nC\n");
    f.tree.expand(f["A"]);
    f.tree.expand(f["A2"]);
    f.tree.expand(f["A2a"]); // a leaf may carry the flag; it shows nothing
    // B stays collapsed.
    const QByteArray expected = "A A1 A2 A2a A2b A3 B C";
    QByteArrayList forward;
    for (TreeItem* i = f.tree.firstVisible(); i; i = f.tree.nextVisible(i))
        forward << i->text();
    EXPECT_EQ(forward.join(' '), expected);
    QByteArrayList backward;
    for (TreeItem* i = f["C"]; i; i = f.tree.previousVisible(i))
        backward.prepend(i->text());
    EXPECT_EQ(backward.join(' '), expected);
    EXPECT_FALSE(f.tree.isVisible(f["B1"]));
    EXPECT_TRUE(f["A2a"]->isExpanded());
}

TEST(NoteTree, SortIsStableAndKeepsRowsRight)
{
    Fixture f("X\nT2\nT1\nT2b\nT0\n");
    // Sort by data parity descending order key: equal keys keep their order.
    const std::map<QByteArray, int> key = {{"X", 9}, {"T2", 2}, {"T1", 1}, {"T2b", 2}, {"T0", 0}};
    std::map<qint32, int> keyOfData;
    for (auto& [name, item] : f.items)
        keyOfData[item->data()] = key.at(name);
    SignalLog log(f.tree);
    f.tree.sortChildren(nullptr, [&](qint32 a, qint32 b) { return keyOfData[a] - keyOfData[b]; });
    EXPECT_EQ(outline(f.tree), "T0\nT1\nT2\nT2b\nX\n");
    EXPECT_EQ(log.take(), QStringList({"aboutToSort(-)", "sorted(-)"}));
    f.tree.sortChildren(f["X"], [](qint32, qint32) { return 0; }); // fewer than two children
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(NoteTree, SortOfOrderedRunsGivesTheStableOrder)
{
    // Lists made of 1 to 12 runs that are each in order (with equal keys within and
    // across runs), as a refresh hands them over: the same order a stable sort gives,
    // and a list in order already is left alone without a signal.
    std::mt19937 random(11);
    for (int runs = 1; runs <= 12; ++runs) {
        SCOPED_TRACE(runs);
        NoteTree tree;
        std::vector<TreeItem*> expected;
        qint32 data = 0;
        std::map<qint32, int> keyOf;
        for (int run = 0; run < runs; ++run) {
            int key = int(random() % 5);
            for (int i = 0, length = 1 + int(random() % 30); i < length; ++i) {
                key += int(random() % 3); // rising, or equal
                keyOf[data] = key;
                expected.push_back(tree.insertItem(nullptr, QByteArray::number(data), 0, 1, data));
                ++data;
            }
        }
        const auto byKey = [&](qint32 a, qint32 b) { return keyOf[a] - keyOf[b]; };
        std::stable_sort(expected.begin(), expected.end(),
                         [&](TreeItem* a, TreeItem* b) { return byKey(a->data(), b->data()) < 0; });
        tree.sortChildren(nullptr, byKey);
        ASSERT_EQ(tree.topLevelCount(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(tree.topLevelItem(int(i)), expected[i]) << i;
            ASSERT_EQ(expected[i]->row(), int(i));
        }
        SignalLog log(tree);
        tree.sortChildren(nullptr, byKey);
        EXPECT_TRUE(log.take().isEmpty());
    }
}

TEST(NoteTree, SignalsAViewCanFollow)
{
    Fixture f("A\n");
    SignalLog log(f.tree);
    TreeItem* child = f.tree.insertItem(f["A"], "K", 0, 1, 5);
    f.tree.setText(child, "K2");
    f.tree.setText(child, "K2"); // unchanged: silent
    f.tree.setImages(child, 2, 3);
    f.tree.setData(child, 6); // not shown: silent
    f.tree.expand(f["A"]);
    f.tree.setDropHighlight(child);
    f.tree.setDropHighlight(nullptr);
    f.tree.deleteItem(child);
    EXPECT_EQ(log.take(),
              QStringList({"aboutToInsert(A,0,0)", "inserted(A,0,0)", "changed(K2)", "changed(K2)",
                           "expanded(A)", "drop(K2)", "drop(-)", "aboutToRemove(A,0,0)", "removed(A,0,0)"}));
}

TEST(NoteTree, BulkUpdateResetsOnceAndReportsTheCaretAfterwards)
{
    Fixture f;
    f.tree.selectItem(f["B"]);
    SignalLog log(f.tree);
    {
        NoteTree::BulkUpdate outer(f.tree);
        f.tree.beginBulkUpdate(); // nested
        f.tree.deleteItem(f["B"]);
        TreeItem* n = f.tree.insertItem(nullptr, "N", 0, 1, 9);
        f.tree.expand(f["A"]);
        f.tree.setText(n, "N2");
        f.tree.sortChildren(nullptr, [](qint32 a, qint32 b) { return b - a; });
        f.tree.selectItem(n);
        f.tree.endBulkUpdate();
        EXPECT_EQ(log.take(), QStringList({"aboutToReset"}));
    }
    // B was deleted on the way: no pointer to it is reported.
    EXPECT_EQ(log.take(), QStringList({"reset", "select(-->N2)"}));
    EXPECT_EQ(outline(f.tree), "N2\nC\nA\n A1\n A2\n  A2a\n A3\n");

    // A rebuild that ends on the same caret reports only the reset.
    f.tree.beginBulkUpdate();
    f.tree.selectItem(f["C"]);
    f.tree.selectItem(f.tree.root());
    f.tree.endBulkUpdate();
    f.tree.endBulkUpdate(); // unbalanced: ignored
    EXPECT_EQ(log.take(), QStringList({"aboutToReset", "reset"}));

    // Emptied inside the bracket: reported as no selection.
    f.tree.beginBulkUpdate();
    f.tree.deleteAllItems();
    f.tree.endBulkUpdate();
    EXPECT_EQ(log.take(), QStringList({"aboutToReset", "reset", "select(-->-)"}));
}

TEST(NoteTree, ItemsOfAnotherTreeAreRefused)
{
    Fixture f;
    NoteTree other;
    TreeItem* stranger = other.insertItem(nullptr, "S", 0, 1, 0);
    EXPECT_EQ(f.tree.insertItem(stranger, "x", 0, 1, 0), nullptr);
    f.tree.deleteItem(stranger);
    f.tree.selectItem(stranger);
    f.tree.setFirstVisible(stranger);
    f.tree.deleteItem(nullptr);
    EXPECT_EQ(f.tree.count(), 7);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(f.tree.selectedItem(), nullptr);
    EXPECT_TRUE(f.tree.contains(f["A2a"]));
    EXPECT_FALSE(f.tree.contains(stranger));
}

// Rows and counts stay right through the patterns of a refresh (taking the first
// item again and again), deletions in the middle and at the end, and sorts, checked
// against a plain model of the same operations.
TEST(NoteTree, RowsStayRightThroughLongRandomEditing)
{
    NoteTree tree;
    std::vector<TreeItem*> model; // top-level items in order
    std::mt19937 random(7);
    qint32 next = 0;
    for (int step = 0; step < 4000; ++step) {
        const int choice = int(random() % 10);
        if (choice < 4 || model.empty()) {
            model.push_back(tree.insertItem(nullptr, QByteArray::number(next), 0, 1, next));
            tree.insertItem(model.back(), "child", 0, 1, -1);
            ++next;
        } else if (choice < 7) {
            tree.deleteItem(model.front());
            model.erase(model.begin());
        } else if (choice < 9) {
            const size_t at = random() % model.size();
            tree.deleteItem(model[at]);
            model.erase(model.begin() + std::ptrdiff_t(at));
        } else {
            auto byData = [](qint32 a, qint32 b) { return (a % 3) - (b % 3); };
            tree.sortChildren(nullptr, byData);
            std::stable_sort(model.begin(), model.end(),
                             [&](TreeItem* a, TreeItem* b) { return byData(a->data(), b->data()) < 0; });
        }
        if (step % 97 == 0 || step > 3900) {
            ASSERT_EQ(tree.topLevelCount(), int(model.size()));
            ASSERT_EQ(tree.count(), int(model.size()) * 2);
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(model[i]->row(), int(i));
                ASSERT_EQ(tree.topLevelItem(int(i)), model[i]);
            }
        }
    }
}

// Items of every tree share their room: made after a reservation, in the room of
// deleted items and beyond it, each keeps its own fields while the others come and go.
TEST(NoteTree, ItemsKeepTheirFieldsThroughReservedAndReusedRoom)
{
    NoteTree first;
    NoteTree second;
    std::map<TreeItem*, qint32> alive;
    const auto add = [&](NoteTree& tree, qint32 data) {
        TreeItem* item = tree.insertItem(nullptr, QByteArray::number(data), int(data % 4), 1, data);
        ASSERT_TRUE(item);
        EXPECT_TRUE(alive.emplace(item, data).second); // never the room of a living item
    };
    NoteTree::reserveItems(3000);
    for (qint32 data = 0; data < 3000; ++data)
        add(data % 2 ? first : second, data);
    for (int row = first.topLevelCount() - 1; row >= 0; row -= 2) {
        alive.erase(first.topLevelItem(row));
        first.deleteItem(first.topLevelItem(row));
    }
    NoteTree::reserveItems(500);
    for (qint32 data = 3000; data < 5000; ++data)
        add(data % 3 ? second : first, data);
    ASSERT_EQ(size_t(first.count() + second.count()), alive.size());
    for (const auto& [item, data] : alive) {
        ASSERT_EQ(item->data(), data);
        ASSERT_EQ(item->text(), QByteArray::number(data));
        ASSERT_EQ(item->image(), int(data % 4));
        ASSERT_FALSE(item->hasChildren());
    }
}

// Child lists keep their slots in the same room, in sizes that grow with the list (the
// largest from the allocator): lists growing past one size after another while others
// are freed never share slots, and each keeps its children in order.
TEST(NoteTree, ChildListsKeepTheirChildrenWhileOthersGrowAndGo)
{
    NoteTree tree;
    NoteTree::reserveItems(200);
    std::vector<TreeItem*> parents;
    std::vector<std::vector<TreeItem*>> children;
    for (int p = 0; p < 12; ++p) {
        parents.push_back(tree.insertItem(nullptr, "parent", 0, 1, p));
        children.emplace_back();
    }
    // Round-robin, so that every list grows a size at a time between the others.
    for (int round = 0; round < 700; ++round) {
        for (size_t p = 0; p < parents.size(); ++p) {
            if (round < int(p * p * 5 + 1))
                children[p].push_back(tree.insertItem(parents[p], "child", 0, 1, round));
        }
        if (round == 300) { // frees lists of several sizes while the others still grow
            for (size_t p = 1; p < parents.size(); p += 3) {
                while (TreeItem* first = tree.firstChild(parents[p]))
                    tree.deleteItem(first);
                children[p].clear();
            }
        }
    }
    for (size_t p = 0; p < parents.size(); ++p) {
        ASSERT_EQ(parents[p]->childCount(), int(children[p].size())) << p;
        for (size_t row = 0; row < children[p].size(); ++row) {
            ASSERT_EQ(parents[p]->child(int(row)), children[p][row]);
            ASSERT_EQ(children[p][row]->parent(), parents[p]);
            ASSERT_EQ(children[p][row]->row(), int(row));
        }
    }
}

TEST(NoteTree, AVeryDeepBranchIsDeletedWithoutRecursion)
{
    NoteTree tree;
    TreeItem* item = nullptr;
    for (int i = 0; i < 200000; ++i)
        item = tree.insertItem(item, "d", 0, 1, i);
    EXPECT_EQ(tree.count(), 200000);
    tree.deleteItem(tree.root());
    EXPECT_EQ(tree.count(), 0);
}

// A receiver that answers "no selection" by selecting the first item (as the note
// pane does) must not get the caret back into the branch that is going away.
TEST(NoteTree, SelectionReceiverCannotSelectTheItemBeingDeleted)
{
    brenmoor::NoteTree tree;
    brenmoor::TreeItem* only = tree.insertItem(nullptr, "only", 0, 1, 0);
    tree.selectItem(only);
    QObject::connect(&tree, &brenmoor::NoteTree::selectionChanged, &tree,
                     [&tree](brenmoor::TreeItem*, brenmoor::TreeItem* current) {
                         if (!current && tree.root())
                             tree.selectItem(tree.root());
                     });
    tree.deleteItem(only);
    EXPECT_EQ(tree.selectedItem(), nullptr);
    brenmoor::TreeItem* again = tree.insertItem(nullptr, "again", 0, 1, 1);
    tree.selectItem(again);
    tree.deleteAllItems();
    EXPECT_EQ(tree.selectedItem(), nullptr);
    EXPECT_TRUE(tree.isEmpty());
}
