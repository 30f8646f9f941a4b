// The tree's delegate elides each title once per row width: what it paints must be
// what Qt's own delegate paints, pixel for pixel.

#include "gui/note_title_delegate.h"
#include "gui_fixture.h"

#include <QImage>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace brenmoor::test {
namespace {

class NoteTitleDelegateTest : public GuiFixture {
protected:
    QImage paintedWith(QAbstractItemDelegate* delegate)
    {
        QAbstractItemDelegate* own = view().itemDelegate();
        view().setItemDelegate(delegate);
        view().viewport()->update();
        QCoreApplication::processEvents();
        const QImage image = view().viewport()->grab().toImage();
        view().setItemDelegate(own);
        return image;
    }
    void expectSameAsQt(const char* what)
    {
        QStyledItemDelegate qt;
        const QImage expected = paintedWith(&qt);
        const QImage painted = paintedWith(view().itemDelegate());
        EXPECT_EQ(painted, expected) << what;
    }
    void retitle(const char* title, const QByteArray& to)
    {
        TreeItem* at = item(title);
        ASSERT_NE(at, nullptr) << title;
        ws().document().SetTitle(ws().document().visibleTree(), at, to);
    }
};

TEST_F(NoteTitleDelegateTest, PaintsWhatQtsDelegatePaints)
{
    ASSERT_TRUE(startOnDemo());
    auto* delegate = qobject_cast<NoteTitleDelegate*>(view().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Titles that fit, that are elided at every width, with letters outside ASCII, with
    // trailing spaces, and one the style lays out on two lines (left to the style).
    retitle("Projects", QByteArray("Projects with a longer title than the tree shows, ").repeated(40));
    retitle("Quarterly review", "Quarterly review \x93"
                                "figures\x94 \x80 12,500 and a caf\xe9 cr\xe8me "
                                "br\xfbl\xe9"
                                "e for everyone who stayed until the very end");
    retitle("Slides", QByteArray("Slides") + QByteArray(300, ' '));
    retitle("Meetings", "Meetings\tand\ttabs\tbetween\tthe\twords\tof\ta\tlong\ttitle\tthat\tgoes\ton");
    select("Quarterly review");
    window().activateWindow();
    view().setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view().hasFocus()); // the selected row shows the focus frame
    for (int width : {760, 300, 180, 90}) {
        window().resize(width, window().height());
        QCoreApplication::processEvents();
        expectSameAsQt(qPrintable(QStringLiteral("window width %1").arg(width)));
    }
    EXPECT_GT(delegate->cachedTitles(), 0);
    EXPECT_TRUE(delegate->drawsKeptLayouts());
}

// A style that draws the text of a row its own way.
class RedTextStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            QStyleOptionViewItem red = *row;
            red.palette.setColor(QPalette::Text, Qt::red);
            red.palette.setColor(QPalette::HighlightedText, Qt::red);
            QProxyStyle::drawControl(element, &red, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

TEST_F(NoteTitleDelegateTest, LeavesTheTextToAStyleThatDrawsItOtherwise)
{
    ASSERT_TRUE(startOnDemo());
    auto* delegate = qobject_cast<NoteTitleDelegate*>(view().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    RedTextStyle style;
    view().setStyle(&style);
    retitle("Projects", QByteArray("Projects with a longer title than the tree shows, ").repeated(4));
    select("Slides");
    expectSameAsQt("a style of its own");
    EXPECT_FALSE(delegate->drawsKeptLayouts());
    view().setStyle(nullptr);
}

TEST_F(NoteTitleDelegateTest, ElidesOncePerTitleAndWidth)
{
    ASSERT_TRUE(startOnDemo());
    auto* delegate = qobject_cast<NoteTitleDelegate*>(view().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.initFrom(&view());
    option.widget = &view();
    option.rect = QRect(0, 0, 120, 20);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.textElideMode = Qt::ElideRight;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QString longTitle = QStringLiteral("A title far too long for a row of a hundred and twenty pixels");
    const int before = delegate->cachedTitles();
    const QString shown = delegate->shownTitle(option, longTitle);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(delegate->shownTitle(option, longTitle), shown);
    EXPECT_EQ(delegate->cachedTitles(), before + 1);
    option.rect.setWidth(2000);
    EXPECT_EQ(delegate->shownTitle(option, longTitle), longTitle);
    EXPECT_EQ(delegate->cachedTitles(), before + 2);
    // A title on several lines is the style's to lay out.
    const QString twoLines = QStringLiteral("first line\nsecond line of a title that is long");
    option.rect.setWidth(60);
    EXPECT_EQ(delegate->shownTitle(option, twoLines), twoLines);
}

} // namespace
} // namespace brenmoor::test
