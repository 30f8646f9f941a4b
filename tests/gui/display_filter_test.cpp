// The Display combo with the window showing its choice: the tree, the selection, the
// expanded branches, the scroll position and the note pane after a switch and back.

#include "gui_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace brenmoor::test {
namespace {

class DisplayFilterTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Low enough for the tree to scroll.
        setPlacement(20, 20, 760, 260, -1);
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
    }
    QComboBox& displayCombo() const { return *static_cast<QComboBox*>(window().control(1009)); }
    QLineEdit& box(int id) const { return *static_cast<QLineEdit*>(window().control(id)); }
    void chooseFilter(int index)
    {
        displayCombo().setCurrentIndex(index);
        Q_EMIT displayCombo().activated(index);
        QCoreApplication::processEvents();
    }

    // What the window shows.
    struct Shown {
        QStringList rows; // titles, " +" after an expanded one
        QString current;
        int scroll = 0;
        QString pane;
        QString recordSize;
        QString wordCount;
        int recordSizeCaret = 0;
        QString filter;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() const
    {
        Shown now;
        for (QModelIndex at = view().model()->index(0, 0); at.isValid(); at = view().indexBelow(at))
            now.rows << at.data().toString() + (view().isExpanded(at) ? QStringLiteral(" +") : QString());
        now.current = view().currentIndex().data().toString();
        now.scroll = view().verticalScrollBar()->value();
        now.pane = shownText();
        now.recordSize = box(1052).text();
        now.wordCount = box(1055).text();
        now.recordSizeCaret = box(1052).cursorPosition();
        now.filter = displayCombo().currentText();
        return now;
    }
};

TEST_F(DisplayFilterTest, ASwitchAndBackShowsTheWindowAsItWas)
{
    // Every branch open, so that rows below the first ones are expanded too.
    ws().document().visibleTree().forEach([this](TreeItem* at) {
        if (at->childCount() > 0)
            ws().document().visibleTree().expand(at);
        return true;
    });
    // A filter switch shows the first note: start from there.
    ws().document().visibleTree().selectItem(ws().document().visibleTree().root());
    QCoreApplication::processEvents();
    const Shown before = shown();
    ASSERT_GT(before.rows.size(), 4);
    ASSERT_TRUE(before.rows.filter(QStringLiteral(" +")).size() >= 2);
    ASSERT_EQ(before.filter, QStringLiteral("ALL"));

    chooseFilter(displayCombo().findText(QStringLiteral("Business")));
    const Shown business = shown();
    EXPECT_EQ(business.filter, QStringLiteral("Business"));
    EXPECT_LT(business.rows.size(), before.rows.size());
    ASSERT_FALSE(business.rows.isEmpty());
    // The pane follows the first note of the category, its boxes with it.
    EXPECT_EQ(business.current + (business.rows.first().endsWith(QStringLiteral(" +")) ? " +" : ""),
              business.rows.first());
    TreeItem* first = ws().document().visibleTree().root();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), first);
    EXPECT_EQ(business.recordSize, ws().pane.recordSizeText);
    EXPECT_EQ(business.wordCount, ws().pane.wordCountText);
    EXPECT_EQ(business.recordSizeCaret, 0);

    chooseFilter(0);
    EXPECT_EQ(shown(), before);

    // A rebuild that keeps the note leaves its boxes' texts alone, but not a selection
    // in them, as when they were filled again.
    box(1052).setSelection(2, -2);
    ASSERT_TRUE(box(1052).hasSelectedText());
    ASSERT_EQ(box(1052).cursorPosition(), 0);
    ws().RefreshTree();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box(1052).hasSelectedText());
    EXPECT_EQ(shown(), before);

    // Scrolled away and switched again: the first note is shown at the top, as before.
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
    chooseFilter(displayCombo().findText(QStringLiteral("Business")));
    chooseFilter(0);
    EXPECT_EQ(shown(), before);
}

} // namespace
} // namespace brenmoor::test
