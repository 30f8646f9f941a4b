// Handing whole items from one tree to another (the load's distribution and the
// display refresh): the items themselves change trees, with branches and states.

#include "tree/note_tree.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace brenmoor {
namespace {

QByteArray Outline(const NoteTree& tree)
{
    QByteArray out;
    tree.forEach([&](TreeItem* item) {
        EXPECT_TRUE(tree.contains(item)) << item->text().constData();
        EXPECT_EQ(tree.childAt(item->parent(), item->row()), item);
        out += QByteArray(NoteTree::depth(item), ' ') + item->text() + (item->isExpanded() ? "+" : "") + ' ';
        return true;
    });
    return out.trimmed();
}

void Record(NoteTree& tree, QStringList& log, const QString& name)
{
    QObject::connect(&tree, &NoteTree::modelAboutToBeReset, &tree,
                     [&log, name] { log << name + ":aboutToReset"; });
    QObject::connect(&tree, &NoteTree::modelReset, &tree, [&log, name] { log << name + ":reset"; });
    QObject::connect(&tree, &NoteTree::itemsInserted, &tree, [&log, name] { log << name + ":inserted"; });
    QObject::connect(&tree, &NoteTree::itemsRemoved, &tree, [&log, name] { log << name + ":removed"; });
    QObject::connect(&tree, &NoteTree::selectionChanged, &tree, [&log, name](TreeItem*, TreeItem* current) {
        log << name + ":select->" + (current ? QString::fromLatin1(current->text()) : "-");
    });
}

struct TwoTrees {
    NoteTree source;
    NoteTree destination;
    TreeItem* a = source.insertItem(nullptr, "A", 0, 1, 0);
    TreeItem* a1 = source.insertItem(a, "A1", 2, 3, 1);
    TreeItem* a1x = source.insertItem(a1, "A1x", 0, 1, 2);
    TreeItem* b = source.insertItem(nullptr, "B", 0, 1, 3);
    TreeItem* c = source.insertItem(nullptr, "C", 0, 1, 4);
    TreeItem* c1 = source.insertItem(c, "C1", 0, 1, 5);
    TreeItem* held = destination.insertItem(nullptr, "Held", 0, 1, 6);

    TwoTrees()
    {
        source.expand(a);
        source.expand(a1x); // a childless item keeps its flag too
    }
};

TEST(NoteTreeTransfer, MovingAllKeepsItemsBranchesAndStatesAndEmptiesTheSource)
{
    TwoTrees t;
    t.source.selectItem(t.a1);
    t.source.setDropHighlight(t.b);
    t.source.setFirstVisible(t.c);
    QStringList log;
    Record(t.source, log, "source");
    Record(t.destination, log, "destination");

    t.source.moveAllItemsTo(t.destination);

    EXPECT_EQ(Outline(t.destination), "Held A+  A1   A1x+ B C  C1");
    EXPECT_EQ(t.destination.count(), 7);
    EXPECT_EQ(t.destination.childAt(t.a, 0), t.a1); // the same items, not copies
    EXPECT_EQ(t.a1->image(), 2);
    EXPECT_EQ(t.a1x->data(), 2);
    EXPECT_TRUE(t.source.isEmpty());
    EXPECT_EQ(t.source.count(), 0);
    EXPECT_FALSE(t.source.contains(t.a1));
    EXPECT_EQ(t.source.selectedItem(), nullptr);
    EXPECT_EQ(t.source.dropHighlight(), nullptr);
    EXPECT_EQ(t.source.firstVisible(), nullptr);
    // One reset per tree, and the caret reported gone after it, as for deleteAllItems.
    EXPECT_EQ(log, QStringList({"source:aboutToReset", "destination:aboutToReset", "destination:reset",
                                "source:reset", "source:select->-"}));

    // The items now answer to their new tree only.
    t.source.deleteItem(t.c);
    EXPECT_EQ(t.destination.count(), 7);
    t.destination.deleteItem(t.c);
    EXPECT_EQ(Outline(t.destination), "Held A+  A1   A1x+ B");
    t.source.insertItem(t.a, "refused", 0, 1, 9);
    EXPECT_EQ(t.destination.childCount(t.a), 1);
}

// Into an empty tree the items change trees without being visited one by one: both
// trees must still tell their own items from the other's, before and after.
TEST(NoteTreeTransfer, MovingAllIntoAnEmptyTreeLeavesBothTreesTellingTheirItemsApart)
{
    TwoTrees t;
    NoteTree empty;
    t.source.moveAllItemsTo(empty);
    EXPECT_EQ(Outline(empty), "A+  A1   A1x+ B C  C1");
    EXPECT_EQ(empty.count(), 6);
    EXPECT_TRUE(t.source.isEmpty());
    EXPECT_FALSE(t.source.contains(t.a1x));
    EXPECT_EQ(t.source.insertItem(t.a, "refused", 0, 1, 9), nullptr);

    // The emptied source goes on with items of its own, which the other tree refuses.
    TreeItem* fresh = t.source.insertItem(nullptr, "Fresh", 0, 1, 8);
    EXPECT_TRUE(t.source.contains(fresh));
    EXPECT_FALSE(empty.contains(fresh));
    EXPECT_FALSE(t.destination.contains(fresh));
    empty.deleteItem(fresh);
    EXPECT_EQ(Outline(t.source), "Fresh");

    // And back again, into a tree that is not empty.
    empty.moveAllItemsTo(t.source);
    EXPECT_EQ(Outline(t.source), "Fresh A+  A1   A1x+ B C  C1");
    EXPECT_EQ(t.source.count(), 7);
    EXPECT_FALSE(empty.contains(t.a));
    EXPECT_FALSE(t.destination.contains(t.a));
}

TEST(NoteTreeTransfer, MovingSomeTopLevelItemsKeepsBothOrders)
{
    TwoTrees t;
    TreeItem* d = t.source.insertItem(nullptr, "D", 0, 1, 7);
    const auto oddData = [](const TreeItem* item) { return item->data() == 0 || item->data() == 4; };

    ASSERT_TRUE(t.source.moveTopLevelItemsTo(t.destination, oddData));
    EXPECT_EQ(Outline(t.destination), "Held A+  A1   A1x+ C  C1");
    EXPECT_EQ(Outline(t.source), "B D");
    EXPECT_EQ(t.source.count(), 2);
    EXPECT_EQ(t.destination.count(), 6);
    EXPECT_EQ(t.source.topLevelItem(1), d);
    EXPECT_EQ(t.b->row(), 0);

    // A caret (or drop highlight, or first visible item) of the source's own would
    // have to be carried off: the move is refused and nothing changes.
    t.source.selectItem(t.b);
    EXPECT_FALSE(t.source.moveTopLevelItemsTo(t.destination, [](const TreeItem*) { return true; }));
    EXPECT_EQ(Outline(t.source), "B D");
    EXPECT_EQ(t.destination.count(), 6);
}

// Hiding private notes: every item goes to one of two trees as it is, in pre-order,
// the kept ones below their nearest kept ancestor, the others below their parent
// when that went away too.
TEST(NoteTreeTransfer, SplittingDealsEveryItemOutBelowItsNearestAncestorOfTheSameSide)
{
    NoteTree source;
    NoteTree kept;
    NoteTree away;
    kept.insertItem(nullptr, "Held", 0, 1, 99);
    TreeItem* a = source.insertItem(nullptr, "A", 0, 1, 0);
    TreeItem* p = source.insertItem(a, "P", 0, 1, 1);
    TreeItem* a2 = source.insertItem(p, "A2", 2, 3, 2);
    TreeItem* q = source.insertItem(p, "Q", 0, 1, 3);
    source.insertItem(q, "A3", 0, 1, 4);
    source.insertItem(a, "A1", 0, 1, 5);
    TreeItem* b = source.insertItem(nullptr, "B", 0, 1, 6);
    source.insertItem(b, "B1", 0, 1, 10);
    TreeItem* r = source.insertItem(nullptr, "R", 0, 1, 7);
    TreeItem* r1 = source.insertItem(r, "R1", 0, 1, 8);
    source.insertItem(r, "S", 0, 1, 9);
    source.expand(a);
    source.expand(p);
    source.expand(r1);
    const auto notB = [b](const TreeItem* item) { return item != b; };
    const auto apart = [](qint32 data) { return data == 1 || data == 3 || data == 7 || data == 9; };
    QStringList log;
    Record(source, log, "source");
    Record(kept, log, "kept");
    Record(away, log, "away");

    ASSERT_TRUE(source.splitTopLevelItemsTo(kept, away, notB, apart));
    EXPECT_EQ(Outline(kept), "Held A+  A2  A3  A1 R1+");
    EXPECT_EQ(Outline(away), "P+  Q R  S");
    EXPECT_EQ(Outline(source), "B  B1");
    EXPECT_EQ(source.count(), 2);
    EXPECT_EQ(kept.count(), 6);
    EXPECT_EQ(away.count(), 4);
    EXPECT_EQ(kept.childAt(a, 0), a2); // the same items, not copies
    EXPECT_EQ(a2->image(), 2);
    EXPECT_EQ(a2->data(), 2);
    EXPECT_EQ(away.childAt(p, 0), q);
    EXPECT_FALSE(source.contains(p));
    EXPECT_FALSE(kept.contains(p));
    EXPECT_EQ(log, QStringList({"source:aboutToReset", "kept:aboutToReset", "away:aboutToReset", "away:reset",
                                "kept:reset", "source:reset"}));

    // The items answer to their new trees only.
    away.deleteItem(q);
    EXPECT_EQ(Outline(away), "P+ R  S");
    EXPECT_EQ(kept.insertItem(p, "refused", 0, 1, 11), nullptr);

    // Refused, with nothing moved: a caret of the source's own, or one tree twice.
    source.selectItem(b);
    EXPECT_FALSE(source.splitTopLevelItemsTo(kept, away, notB, apart));
    source.selectItem(nullptr);
    EXPECT_FALSE(source.splitTopLevelItemsTo(kept, kept, notB, apart));
    EXPECT_FALSE(source.splitTopLevelItemsTo(source, away, notB, apart));
    EXPECT_EQ(Outline(source), "B  B1");
}

} // namespace
} // namespace brenmoor
