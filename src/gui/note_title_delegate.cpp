#include "gui/note_title_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace brenmoor {

namespace {

QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// Texts the style would lay out on more than one line, or shorten by its variants,
// are left to the style.
bool SingleLine(const QString& title)
{
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c.unicode() == 0x9c)
            return false;
    }
    return true;
}

} // namespace

void NoteTitleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // As QStyledItemDelegate::paint, with the title already elided.
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    if (!shown.text.isEmpty())
        shown.text = shownTitle(shown, shown.text);
    StyleOf(shown)->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
}

int NoteTitleDelegate::textWidth(const QStyleOptionViewItem& option)
{
    // The text's rectangle is the rest of the row beside the icon; a one-letter text
    // gives it without laying out the title.
    QStyleOptionViewItem probe = option;
    probe.text = QStringLiteral("x");
    probe.showDecorationSelected = true;
    const QStyle* style = StyleOf(option);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, option.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return text.width() - 2 * margin;
}

QString NoteTitleDelegate::elide(const QStyleOptionViewItem& option, const QString& title, int width)
{
    // The style's own test: the title laid out on one line wider than the text's room.
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    QTextLayout layout(title, option.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return title;
    }
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    const bool tooWide = line.naturalTextWidth() > width;
    layout.endLayout();
    if (!tooWide)
        return title;
    return QFontMetrics(option.font).elidedText(title, option.textElideMode, width);
}

QString NoteTitleDelegate::shownTitle(const QStyleOptionViewItem& option, const QString& title) const
{
    if ((option.features & QStyleOptionViewItem::WrapText) || option.textElideMode == Qt::ElideNone ||
        !SingleLine(title))
        return title;
    if (option.font != font_ || option.textElideMode != elideMode_ || option.direction != direction_) {
        elided_.clear();
        font_ = option.font;
        elideMode_ = option.textElideMode;
        direction_ = option.direction;
    }
    const int width = textWidth(option);
    if (width <= 0)
        return title;
    Key key{width, title};
    if (auto found = elided_.constFind(key); found != elided_.constEnd())
        return *found;
    if (elided_.size() >= kMaxCached)
        elided_.clear();
    QString shown = elide(option, title, width);
    elided_.insert(std::move(key), shown);
    return shown;
}

} // namespace brenmoor
