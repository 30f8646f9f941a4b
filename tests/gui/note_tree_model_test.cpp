/*
 * Changes a NoteTree and checks that the Qt model laid over it reports the same rows, parents and
 * texts afterwards. Most tests build a Rig, in which Qt's own model tester and a live view listen
 * while the tree changes, so a change announced wrongly fails at once. expectMirrors then walks
 * tree and model side by side. The other checks cover what single indexes return, renaming through
 * a callback, and a tree that dies before its model.
 */
#include "gui/note_tree_model.h"

#include "storage/windows1252.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>
#include <QTreeView>

#include <memory>

using namespace brenmoor;

namespace {

// The model must show exactly the tree: same rows, texts, parents, at every level.
void expectMirrors(const NoteTreeModel& model, const NoteTree& tree, const TreeItem* parent = nullptr)
{
    // A null parent gives the invalid index, which in Qt stands for the root, so the top level
    // needs no case of its own.
    const QModelIndex parentIndex = model.indexFor(parent);
    ASSERT_EQ(model.rowCount(parentIndex), tree.childCount(parent));
    for (int row = 0; row < tree.childCount(parent); ++row) {
        const TreeItem* item = tree.childAt(parent, row);
        const QModelIndex index = model.index(row, 0, parentIndex);
        ASSERT_EQ(model.itemFor(index), item);
        ASSERT_EQ(model.indexFor(item), index);
        ASSERT_EQ(model.parent(index), parentIndex);
        ASSERT_EQ(index.data().toString(), FromWindows1252(item->text()));
        expectMirrors(model, tree, item);
    }
}

// A model under QAbstractItemModelTester (fatal on any inconsistency) with a real view
// attached, so that both see every change as it happens.
struct Rig {
    // Members are destroyed in reverse order: view, tester and model go before the tree they read,
    // so the order of these declarations matters.
    NoteTree tree;
    std::unique_ptr<NoteTreeModel> model = std::make_unique<NoteTreeModel>(&tree);
    QAbstractItemModelTester tester{model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QTreeView view;

    Rig()
    {
        view.setModel(model.get());
        view.resize(200, 300);
        view.show();
    }

    TreeItem* add(TreeItem* parent, const QByteArray& text, qint32 data = 0)
    {
        // The 0 and 1 are the normal and the selected image; data is the number the sorts below
        // compare.
        TreeItem* item = tree.insertItem(parent, text, 0, 1, data);
        view.expandAll(); // keep the view asking about every row
        return item;
    }
};

} // namespace

TEST(NoteTreeModel, FollowsInsertsDeletesSortsAndBulkRebuilds)
{
    Rig rig;
    NoteTree& tree = rig.tree;
    TreeItem* a = rig.add(nullptr, "A", 3);
    TreeItem* b = rig.add(nullptr, "B", 1);
    TreeItem* c = rig.add(nullptr, "C", 2);
    TreeItem* a1 = rig.add(a, "A1", 5);
    TreeItem* a2 = rig.add(a, "A2", 4);
    rig.add(a2, "A2a", 0);
    expectMirrors(*rig.model, tree);

    // A sort is a layout change: persistent indexes follow their items.
    const QPersistentModelIndex persistentA = rig.model->indexFor(a);
    const QPersistentModelIndex persistentA1 = rig.model->indexFor(a1);
    rig.view.setCurrentIndex(rig.model->indexFor(a2));
    // By data the top level goes from A 3, B 1, C 2 to B, C, A, which puts A in row 2. Below A, A2
    // with 4 comes before A1 with 5, so A1 moves to row 1.
    tree.sortChildren(nullptr, [](qint32 x, qint32 y) { return x - y; });
    tree.sortChildren(a, [](qint32 x, qint32 y) { return x - y; });
    expectMirrors(*rig.model, tree);
    EXPECT_EQ(persistentA.row(), 2);
    EXPECT_EQ(rig.model->itemFor(persistentA), a);
    EXPECT_EQ(persistentA1.row(), 1);
    EXPECT_EQ(rig.model->itemFor(rig.view.currentIndex()), a2);

    // Deletions: a branch holding the caret, the first top-level item, the rest.
    tree.selectItem(a2);
    tree.deleteItem(a);
    expectMirrors(*rig.model, tree);
    // With A and its whole branch gone, root() is B, the first in sorted order, and deleting it
    // leaves C.
    tree.deleteItem(tree.root());
    expectMirrors(*rig.model, tree);
    EXPECT_EQ(tree.root(), c);

    // A bulk rebuild: one reset around many changes.
    QSignalSpy resets(rig.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rig.model.get(), &QAbstractItemModel::rowsInserted);
    {
        NoteTree::BulkUpdate bulk(tree);
        tree.deleteAllItems();
        for (int i = 0; i < 50; ++i) {
            // The numbers fall from 50 for T0 to 1 for T49, so the sort turns the order round and
            // T49 ends in row 0.
            TreeItem* top = tree.insertItem(nullptr, "T" + QByteArray::number(i), 0, 1, 50 - i);
            tree.insertItem(top, "child", 0, 1, i);
        }
        tree.sortChildren(nullptr, [](qint32 x, qint32 y) { return x - y; });
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    // A reset makes QTreeView forget which branches were open; opening them again has the view ask
    // for the new children.
    rig.view.expandAll();
    expectMirrors(*rig.model, tree);
    EXPECT_EQ(rig.model->index(0, 0).data().toString(), "T49");

    tree.deleteAllItems();
    expectMirrors(*rig.model, tree);
    EXPECT_EQ(rig.model->rowCount(), 0);
    (void)b;
}

TEST(NoteTreeModel, ShowsWindows1252TextAndTheItemRoles)
{
    Rig rig;
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this title
    // tells the two decodings apart.
    TreeItem* item = rig.tree.insertItem(nullptr, "\x80 caf\xe9", 2, 3, 17);
    const QModelIndex index = rig.model->indexFor(item);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString::fromUtf8("€ café"));
    EXPECT_EQ(index.data(Qt::EditRole).toString(), QString::fromUtf8("€ café"));
    EXPECT_EQ(index.data(NoteTreeModel::ImageRole).toInt(), 2);
    EXPECT_EQ(index.data(NoteTreeModel::SelectedImageRole).toInt(), 3);
    EXPECT_EQ(index.data(NoteTreeModel::ItemDataRole).toInt(), 17);
    EXPECT_FALSE(index.data(Qt::DecorationRole).isValid()); // no artwork yet
    EXPECT_FALSE(rig.model->indexFor(nullptr).isValid());
    EXPECT_EQ(rig.model->itemFor(QModelIndex()), nullptr);
    NoteTree other;
    EXPECT_FALSE(rig.model->indexFor(other.insertItem(nullptr, "x", 0, 1, 0)).isValid());
}

TEST(NoteTreeModel, IconShowsTheSelectedImageInSelectedMode)
{
    Rig rig;
    TreeItem* item = rig.tree.insertItem(nullptr, "P", 2, 3, 0);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    rig.model->setIconProvider([&](int image) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colours[image]);
        return QIcon(pixmap);
    });
    // One icon carries both pictures: image 2, blue, for the normal mode and image 3, yellow, for
    // the selected one.
    const QIcon icon = rig.model->indexFor(item).data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage().pixelColor(8, 8), QColor(Qt::yellow));
}

TEST(NoteTreeModel, RenamingGoesThroughTheHandlerAndOnlyWhereEditable)
{
    Rig rig;
    NoteTree& tree = rig.tree;
    TreeItem* open = tree.insertItem(nullptr, "Open", 0, 1, 0);
    TreeItem* locked = tree.insertItem(nullptr, "Locked", 0, 1, 1);
    rig.model->setEditablePredicate([&](const TreeItem* item) { return item != locked; });
    int calls = 0;
    // The handler itself writes to the tree; the model hears of the new text from the tree and
    // passes it on as dataChanged.
    rig.model->setRenameHandler([&](TreeItem* item, const QString& text) {
        ++calls;
        tree.setText(item, ToWindows1252(text));
        return true;
    });
    QSignalSpy changed(rig.model.get(), &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(rig.model->flags(rig.model->indexFor(open)) & Qt::ItemIsEditable);
    EXPECT_FALSE(rig.model->flags(rig.model->indexFor(locked)) & Qt::ItemIsEditable);

    EXPECT_TRUE(rig.model->setData(rig.model->indexFor(open), QString::fromUtf8("Grüße")));
    // The literal is split because a hex escape takes in every hex digit after it, and the e would
    // become part of the character before it.
    EXPECT_EQ(open->text(), "Gr\xfc\xdf"
                            "e");
    EXPECT_EQ(rig.model->indexFor(open).data().toString(), QString::fromUtf8("Grüße"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex(), rig.model->indexFor(open));

    EXPECT_FALSE(rig.model->setData(rig.model->indexFor(locked), "x"));
    EXPECT_FALSE(rig.model->setData(rig.model->indexFor(open), "x", Qt::DisplayRole));
    // Still the one call from before: neither the locked item nor the display role gets as far as
    // the handler.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(locked->text(), "Locked");

    // Without a handler nothing is renamed.
    rig.model->setRenameHandler({});
    EXPECT_FALSE(rig.model->setData(rig.model->indexFor(open), "y"));
}

TEST(NoteTreeModel, ATreeDestroyedFirstLeavesAnEmptyModel)
{
    auto tree = std::make_unique<NoteTree>();
    NoteTreeModel model(tree.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tree->insertItem(tree->insertItem(nullptr, "A", 0, 1, 0), "B", 0, 1, 0);
    const QPersistentModelIndex held = model.index(0, 0);
    // The reverse of the order in Rig: the model must let go of its rows here, while a persistent
    // index and the tester still refer to them.
    tree.reset();
    EXPECT_EQ(model.tree(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(held.isValid());
}
