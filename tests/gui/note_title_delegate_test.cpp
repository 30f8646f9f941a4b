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

// Rows painted again are copied from the images kept of them: the copies must be what
// the rows drawn in place would be, in every state a row image is kept for, and a row
// whose title, colours or state changed must not get an image of what it was.
TEST_F(NoteTitleDelegateTest, KeptRowImagesShowWhatTheRowsShowNow)
{
    ASSERT_TRUE(startOnDemo());
    auto* delegate = qobject_cast<NoteTitleDelegate*>(view().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    retitle("Projects", "Projects with a caf\xe9 for everyone who stayed until the very end");
    select("Slides");
    window().resize(300, window().height());
    QCoreApplication::processEvents();
    // Painted once to keep the images, then compared with the copies.
    paintedWith(view().itemDelegate());
    const int drawn = delegate->rowImagesDrawn();
    EXPECT_GT(drawn, 0);
    expectSameAsQt("rows copied from their images");
    EXPECT_GT(delegate->rowImagesCopied(), 0);
    EXPECT_EQ(delegate->rowImagesDrawn(), drawn) << "an unchanged row was drawn again";

    retitle("Quarterly review", "Quarterly review \x93"
                                "figures\x94, renamed");
    expectSameAsQt("a row renamed after its image was kept");

    select("Meetings"); // selected now, and the row selected before is not
    expectSameAsQt("selection moved");

    view().setAlternatingRowColors(true);
    expectSameAsQt("alternate rows");
    view().setAlternatingRowColors(false);

    QPalette palette = view().palette();
    palette.setColor(QPalette::Base, QColor(250, 240, 200));
    palette.setColor(QPalette::Text, QColor(20, 60, 120));
    view().setPalette(palette);
    expectSameAsQt("other colours");
    view().setPalette(QPalette());

    // A style sheet that paints the view's background leaves the rows to be drawn in
    // place, over what it painted.
    const int copied = delegate->rowImagesCopied();
    view().setStyleSheet(QStringLiteral("QTreeView { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                        " stop:0 white, stop:1 #c0d0ff); }"));
    expectSameAsQt("a style sheet's background");
    EXPECT_EQ(delegate->rowImagesCopied(), copied);
    view().setStyleSheet(QString());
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
