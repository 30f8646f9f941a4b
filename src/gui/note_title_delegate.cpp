#include "gui/note_title_delegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <cmath>
#include <memory>
#include <optional>

namespace brenmoor {

namespace {

QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

int TextMargin(const QStyleOptionViewItem& option)
{
    return StyleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QTextOption OneLine(const QStyleOptionViewItem& option)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    return textOption;
}

// Lays text out on one line of width, as the style does before it draws.
std::shared_ptr<QTextLayout> LayOutLine(const QStyleOptionViewItem& option, const QString& text, int width)
{
    auto layout = std::make_shared<QTextLayout>(text, option.font);
    layout->setTextOption(OneLine(option));
    // The shaped glyphs are kept for drawing, not thrown away after the layout.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

} // namespace

NoteTitleDelegate::~NoteTitleDelegate() = default;

bool NoteTitleDelegate::Cacheable(const QStyleOptionViewItem& option, const QString& title)
{
    if ((option.features & QStyleOptionViewItem::WrapText) || option.textElideMode == Qt::ElideNone)
        return false;
    // Texts the style would lay out on more than one line, or shorten by their
    // variants, are left to it.
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c.unicode() == 0x9c)
            return false;
    }
    return true;
}

QRect NoteTitleDelegate::textRect(const QStyleOptionViewItem& option)
{
    // The text's rectangle is the rest of the row beside the icon; a one-letter text
    // gives it without laying out the title.
    QStyleOptionViewItem probe = option;
    probe.text = QStringLiteral("x");
    probe.showDecorationSelected = true;
    const QRect text = StyleOf(option)->subElementRect(QStyle::SE_ItemViewItemText, &probe, option.widget);
    const int margin = TextMargin(option);
    return text.adjusted(margin, 0, -margin, 0);
}

NoteTitleDelegate::RoomKey NoteTitleDelegate::RoomKey::Of(const QStyleOptionViewItem& option)
{
    return RoomKey{StyleOf(option),
                   option.rect.x(),
                   option.rect.size(),
                   option.decorationSize,
                   int(option.features),
                   int(option.decorationPosition),
                   int(option.decorationAlignment),
                   !option.icon.isNull()};
}

QRect NoteTitleDelegate::roomFor(const QStyleOptionViewItem& option) const
{
    keepFor(option);
    const QStyle* style = StyleOf(option);
    if (roomsCheckedStyle_ != style) {
        // Checked once per style: a row moved down must get its room moved with it.
        roomsCheckedStyle_ = style;
        rooms_.clear();
        QStyleOptionViewItem moved = option;
        moved.rect.translate(0, option.rect.height() + 37);
        roomsMove_ = textRect(moved) == textRect(option).translated(0, option.rect.height() + 37);
    }
    if (!roomsMove_)
        return textRect(option);
    const RoomKey key = RoomKey::Of(option);
    if (auto found = rooms_.constFind(key); found != rooms_.constEnd())
        return found->translated(0, option.rect.y());
    if (rooms_.size() >= kMaxRooms)
        rooms_.clear();
    const QRect room = textRect(option);
    rooms_.insert(key, room.translated(0, -option.rect.y()));
    return room;
}

namespace {

// Whether every letter of text is drawn by the font itself (no other font's glyphs, whose
// heights would change the line's) and none steers the text's direction.
bool PlainInFont(const QFontMetrics& metrics, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x200b && u <= 0x200f) || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
            c.isSurrogate() || !metrics.inFont(c))
            return false;
    }
    return true;
}

} // namespace

NoteTitleDelegate::Shown NoteTitleDelegate::LayOut(const QStyleOptionViewItem& option, const QString& title,
                                                   int width)
{
    // A long title elided at its end is laid out by its beginning when that alone is
    // well wider than the room: the part elided away is never shaped, and the elided
    // text is the same (it is measured from the start, and ends far before the cut).
    constexpr qsizetype kBeginning = 256;
    if (option.textElideMode == Qt::ElideRight && title.size() > kBeginning) {
        const QFontMetrics metrics(option.font);
        const QString beginning = title.left(kBeginning);
        const std::shared_ptr<QTextLayout> layout = LayOutLine(option, beginning, width);
        if (layout->lineCount() == 1 &&
            layout->lineAt(0).naturalTextWidth() > width + 2 * metrics.maxWidth() &&
            PlainInFont(metrics, title)) {
            Shown shown;
            shown.height = layout->boundingRect().height();
            shown.text = metrics.elidedText(beginning, Qt::ElideRight, width);
            shown.layout = LayOutLine(option, shown.text, width);
            return shown;
        }
    }

    // The style's own test: the title on one line wider than the text's room.
    Shown shown;
    shown.text = title;
    shown.layout = LayOutLine(option, title, width);
    shown.height = shown.layout->boundingRect().height();
    if (shown.layout->lineCount() != 1 || !(shown.layout->lineAt(0).naturalTextWidth() > width))
        return shown;
    shown.text = QFontMetrics(option.font).elidedText(title, option.textElideMode, width);
    shown.layout = LayOutLine(option, shown.text, width);
    return shown;
}

void NoteTitleDelegate::keepFor(const QStyleOptionViewItem& option) const
{
    const int alignment = int(option.displayAlignment);
    if (option.font != font_ || option.textElideMode != elideMode_ || option.direction != direction_ ||
        alignment != alignment_) {
        shown_.clear();
        rooms_.clear();
        font_ = option.font;
        elideMode_ = option.textElideMode;
        direction_ = option.direction;
        alignment_ = alignment;
    }
}

const NoteTitleDelegate::Shown* NoteTitleDelegate::shownFor(const QStyleOptionViewItem& option,
                                                            const QString& title, int width) const
{
    if (!Cacheable(option, title) || width <= 0)
        return nullptr;
    keepFor(option);
    Key key{width, title};
    if (auto found = shown_.constFind(key); found != shown_.constEnd())
        return &*found;
    if (shown_.size() >= kMaxCached)
        shown_.clear();
    Shown shown = LayOut(option, title, width);
    shown.serial = nextSerial_++;
    return &*shown_.insert(std::move(key), std::move(shown));
}

QString NoteTitleDelegate::shownTitle(const QStyleOptionViewItem& option, const QString& title) const
{
    const Shown* shown = shownFor(option, title, textRect(option).width());
    return shown ? shown->text : title;
}

void NoteTitleDelegate::drawKept(QPainter* painter, const QStyleOptionViewItem& row, const QRect& room,
                                 const Shown& shown)
{
    // The row as the style draws it, without its text; then the text where and as the
    // style draws it (its colour, the rectangle of the row as the clip).
    QStyleOptionViewItem bare = row;
    bare.text.clear();
    StyleOf(row)->drawControl(QStyle::CE_ItemViewItem, &bare, painter, row.widget);

    QPalette::ColorGroup group = (row.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(row.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role =
        (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    // Placed by the height of the title's own layout, as the style places it.
    const QRect aligned = QStyle::alignedRect(Qt::LayoutDirectionAuto, row.displayAlignment,
                                              QSizeF(room.width(), shown.height).toSize(), room);
    painter->save();
    painter->setClipRect(row.rect);
    painter->setPen(row.palette.color(group, role));
    shown.layout->draw(painter, QPointF(room.x(), aligned.top()));
    painter->restore();
}

bool NoteTitleDelegate::drawsAsTheStyle(const QStyleOptionViewItem& row, qreal pixelRatio) const
{
    // Checked once per style, font and row height by drawing a sample row both ways,
    // selected and not: a style that draws its text otherwise gets the text to draw.
    const QStyle* style = StyleOf(row);
    if (checkedStyle_ == style && checkedFont_ == row.font && checkedHeight_ == row.rect.height() &&
        checkedRatio_ == pixelRatio)
        return drawsAsTheStyle_;
    checkedStyle_ = style;
    checkedFont_ = row.font;
    checkedHeight_ = row.rect.height();
    checkedRatio_ = pixelRatio;
    drawsAsTheStyle_ = true;
    QStyleOptionViewItem sample = row;
    sample.rect = QRect(QPoint(0, 0), QSize(qMax(row.rect.width(), 40), row.rect.height()));
    sample.state.setFlag(QStyle::State_HasFocus, false);
    sample.text =
        QStringLiteral("Sample title \u00c9t\u00e9 \u2013 caf\u00e9 cr\u00e8me 12,500 \u20ac and more words");
    const QRect room = textRect(sample);
    const Shown shown = LayOut(sample, sample.text, room.width());
    for (const bool selected : {false, true}) {
        sample.state.setFlag(QStyle::State_Selected, selected);
        QImage theStyles(sample.rect.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        theStyles.setDevicePixelRatio(pixelRatio);
        theStyles.fill(sample.palette.color(QPalette::Base));
        QImage kept = theStyles;
        {
            QPainter painter(&theStyles);
            QStyleOptionViewItem elided = sample;
            elided.text = shown.text;
            style->drawControl(QStyle::CE_ItemViewItem, &elided, &painter, sample.widget);
        }
        {
            QPainter painter(&kept);
            drawKept(&painter, sample, room, shown);
        }
        drawsAsTheStyle_ = drawsAsTheStyle_ && kept == theStyles;
    }
    return drawsAsTheStyle_;
}

namespace {

// The one colour the view fills under its rows, when it fills them with one: what a
// row's image must start from to look as the row drawn in place does.
std::optional<QColor> SolidBackgroundUnder(const QStyleOptionViewItem& row)
{
    const auto* view = qobject_cast<const QAbstractScrollArea*>(row.widget);
    const QWidget* viewport = view ? view->viewport() : nullptr;
    // A style sheet that styles the view or its viewport may paint under the rows.
    if (!viewport || !viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyledBackground) ||
        view->testAttribute(Qt::WA_StyleSheetTarget) || viewport->testAttribute(Qt::WA_StyleSheetTarget))
        return std::nullopt;
    const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color();
}

// The image the painter draws into, when its pixels are where a copy of an image of
// the same format, drawn at the painter's own scale, lands on whole pixels.
const QImage* TargetImage(QPainter* painter, const QRect& rect, int* pixelRatio)
{
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    if (painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const auto* target = static_cast<const QImage*>(engine->paintDevice());
    const qreal ratio = target->devicePixelRatio();
    const QTransform transform = painter->deviceTransform();
    const auto whole = [](qreal value) { return value == std::floor(value); };
    if (ratio < 1 || !whole(ratio) || transform.type() > QTransform::TxScale || transform.m11() != ratio ||
        transform.m22() != ratio || !whole(transform.dx() + rect.x() * ratio) ||
        !whole(transform.dy() + rect.y() * ratio))
        return nullptr;
    *pixelRatio = int(ratio);
    return target;
}

} // namespace

bool NoteTitleDelegate::drawRowImage(QPainter* painter, const QStyleOptionViewItem& given,
                                     const QStyleOptionViewItem& row, const QRect& room,
                                     const Shown& shown) const
{
    if (row.backgroundBrush.style() != Qt::NoBrush ||
        (row.features & QStyleOptionViewItem::HasCheckIndicator) || row.rect.isEmpty())
        return false;
    int ratio = 1;
    const QImage* target = TargetImage(painter, row.rect, &ratio);
    if (!target)
        return false;
    const std::optional<QColor> background = SolidBackgroundUnder(row);
    if (!background)
        return false;

    const QStyle* style = StyleOf(row);
    const RowImageKey key{RoomKey::Of(row),
                          shown.serial,
                          background->rgba(),
                          row.palette.cacheKey(),
                          row.icon.isNull() ? 0 : row.icon.cacheKey(),
                          int(row.state),
                          int(row.viewItemPosition),
                          int(target->format()),
                          ratio,
                          int(painter->renderHints())};
    const QImage* image = rowImages_.object(key);
    if (!image) {
        auto drawn = std::make_unique<QImage>(row.rect.size() * ratio, target->format());
        if (drawn->isNull())
            return false;
        drawn->setDevicePixelRatio(ratio);
        drawn->fill(*background);
        {
            QPainter onImage(drawn.get());
            onImage.setRenderHints(painter->renderHints());
            onImage.translate(-row.rect.topLeft());
            // What the view draws under the row before its delegate paints it: the
            // panel of the row as not selected (alternate rows have their colour).
            QStyleOptionViewItem panel = given;
            panel.state &= ~QStyle::State_Selected;
            style->drawPrimitive(QStyle::PE_PanelItemViewRow, &panel, &onImage, row.widget);
            drawKept(&onImage, row, room, shown);
        }
        const qsizetype kib = qMax<qsizetype>(1, drawn->sizeInBytes() / 1024);
        image = drawn.get();
        // One larger than all the room is not kept (and let go at once): drawn in place.
        if (!rowImages_.insert(key, drawn.release(), kib))
            return false;
        ++rowImagesDrawn_;
    } else {
        ++rowImagesCopied_;
    }
    painter->drawImage(row.rect.topLeft(), *image);
    return true;
}

void NoteTitleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QRect room = roomFor(row);
    const Shown* shown = row.text.isEmpty() ? nullptr : shownFor(row, row.text, room.width());
    // Only a row whose text fills the rest of it (full-row selection) and is not being
    // edited has its text where the probe put it; a style draws a focus frame of the
    // row's own after its text, so a row with one is the style's to draw too.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (!shown || !row.showDecorationSelected ||
        (row.state & (QStyle::State_Editing | QStyle::State_HasFocus)) || !drawsAsTheStyle(row, ratio)) {
        if (shown)
            row.text = shown->text;
        StyleOf(row)->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
        return;
    }
    if (!drawRowImage(painter, option, row, room, *shown))
        drawKept(painter, row, room, *shown);
}

} // namespace brenmoor
