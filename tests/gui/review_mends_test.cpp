// What a new user ran into: the selection kept on empty space, the statistics after a
// rename in place, the view after a drop.

#include "gui_fixture.h"

#include <QLineEdit>
#include <QScrollBar>

namespace brenmoor::test {
namespace {

class ReviewMendsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        // hasFocus() is true only in the active window, so the window is activated before the view
        // takes the focus.
        window().activateWindow();
        view().setFocus();
    }
    QString boxText(int id) const { return static_cast<QLineEdit*>(window().control(id))->text(); }
    // F2 opens a line edit as the index widget of the current row and Return commits it. A failed
    // ASSERT in here leaves only this helper, so the test that called it goes on; checks after the
    // call have to catch a rename that did not happen.
    void renameInPlace(const char* title, const QString& text)
    {
        select(title);
        view().setFocus();
        QTest::keyClick(&view(), Qt::Key_F2);
        ASSERT_TRUE(view().editingTitle());
        auto* line = qobject_cast<QLineEdit*>(view().indexWidget(view().currentIndex()));
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    bool shownSelected(const TreeItem* at) const
    {
        return view().selectionModel()->isSelected(view().indexOfItem(at));
    }
};

TEST_F(ReviewMendsTest, AClickBelowTheLastNoteKeepsTheSelectedNote)
{
    // Collapsing leaves few enough rows for empty space at the bottom of the viewport, where the
    // click is to land; the assertion on indexAt() confirms it.
    ws().CollapseAll();
    select("A one-line note");
    TreeItem* selected = item("A one-line note");
    QCoreApplication::processEvents();
    const QPoint below(10, view().viewport()->height() - 3);
    ASSERT_FALSE(view().indexAt(below).isValid());
    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), selected);
    EXPECT_EQ(view().noteModel().itemFor(view().currentIndex()), selected);
    EXPECT_TRUE(shownSelected(selected));
    EXPECT_EQ(shownText(), QStringLiteral("A one-line note"));
    EXPECT_TRUE(view().hasFocus());
}

TEST_F(ReviewMendsTest, RecordSizeAndWordCountFollowARenameInPlace)
{
    renameInPlace("A one-line note", QStringLiteral("Two words"));
    // The note is its title alone, and "Two words" has 3 + 1 + 5 = 9 characters.
    EXPECT_EQ(boxText(1052), QStringLiteral("9"));
    EXPECT_EQ(boxText(1055), QStringLiteral("2"));

    select("Sketch of the house");
    const int before = boxText(1052).toInt();
    renameInPlace("Sketch of the house", QStringLiteral("Sketch"));
    ASSERT_NE(item("Sketch"), nullptr);
    // The text removed is 13 characters long, and the size must drop by just that, whatever else
    // the record holds.
    EXPECT_EQ(boxText(1052).toInt(), before - int(qstrlen(" of the house")));
}

TEST_F(ReviewMendsTest, ADropKeepsTheViewWhereItWasWithTheBranchInSight)
{
    for (int i = 0; i < 60; ++i)
        ws().NewNote();
    QCoreApplication::processEvents();
    QScrollBar* bar = view().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 30);
    bar->setValue(20);
    QCoreApplication::processEvents();
    // Two rows in sight, the lower dropped after the upper.
    const QPoint upper(30, view().sizeHintForRow(0) * 2 + 2);
    // Both points fall two pixels into a row: with 20-pixel rows and one starting at the top, y =
    // 42 is in the third and y = 122 in the seventh.
    const QPoint lower(30, view().sizeHintForRow(0) * 6 + 2);
    TreeItem* source = view().itemAt(lower);
    TreeItem* target = view().itemAt(upper);
    ASSERT_TRUE(source && target && source != target);
    // The note is recognised by its data value, because the item that arrives under the target
    // need not be the object that left.
    const qint32 slot = source->data();
    // As the mouse press does, the dragged note is the selected one.
    ws().document().visibleTree().selectItem(source);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->value(), 20);
    view().beginDrag(lower);
    view().trackDrag(upper);
    view().endDrag(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 20);
    ASSERT_EQ(view().noteModel().itemFor(view().indexAt(upper)), target);
    ASSERT_EQ(target->childCount(), 1);
    TreeItem* moved = target->child(0);
    EXPECT_EQ(moved->data(), slot);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), moved);
    // The rectangle has to lie wholly inside the viewport, so a target left collapsed over its new
    // child would fail here.
    EXPECT_TRUE(view().viewport()->rect().contains(itemRect(moved)));
}

} // namespace
} // namespace brenmoor::test

namespace brenmoor::test {
namespace {

TEST_F(ReviewMendsTest, WhileDraggingTheTargetIsHighlightedOrALineMarksADropAfterIt)
{
    const auto centre = [this](const char* title) {
        const QRect rect = itemRect(item(title));
        return QPoint(rect.left() + 24, rect.center().y());
    };
    view().beginDrag(centre("Slides"));
    view().trackDrag(centre("Meetings"));
    const QRect target = itemRect(item("Meetings"));
    const QRgb highlight = view().palette().color(QPalette::Highlight).rgb();
    QImage shown = view().viewport()->grab().toImage();
    EXPECT_FALSE(view().dropLineShown());
    EXPECT_EQ(shown.pixel(target.right() - 4, target.center().y()), highlight);

    // Ctrl changes the kind of drop in the middle of the drag with no mouse move, so the view has
    // to react to the key itself: the row loses its fill and its bottom pixel line takes the
    // highlight colour. Releasing the key takes the line away again.
    QTest::keyPress(&view(), Qt::Key_Control);
    shown = view().viewport()->grab().toImage();
    EXPECT_TRUE(view().dropLineShown());
    EXPECT_EQ(shown.pixel(target.center().x(), target.bottom()), highlight);
    EXPECT_NE(shown.pixel(target.right() - 4, target.center().y()), highlight);
    QTest::keyRelease(&view(), Qt::Key_Control);
    EXPECT_FALSE(view().dropLineShown());
    view().endDrag(false);
    EXPECT_FALSE(view().dropLineShown());
}

} // namespace
} // namespace brenmoor::test
