#pragma once

// Paints the titles of the note tree as Qt's own item delegate does, but lays out and
// elides each title once per row width and font, not at every paint: shaping titles
// of up to 2,000 characters again for every row painted was most of the cost of
// showing a rebuilt tree. The style draws the row without its text (background, icon,
// focus), and the text is then drawn from the kept layout where the style would draw
// it, so the rows look exactly as before. Rows the style would lay out otherwise
// (several lines, an edit in progress) are left to it, with the title elided ahead.
// Sizes, editors and everything else stay Qt's.
//
// A row drawn so is also kept as an image with what lies under it (the view's solid
// background and the style's row panel) and copied at later paints: blending the
// glyphs of every row again was most of a repaint after the tree was rebuilt. Only
// rows whose copy lands on whole pixels of the same format are kept so.

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

#include <memory>

class QStyle;
class QTextLayout;

namespace brenmoor {

class NoteTitleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~NoteTitleDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The text a row of the option's width shows for title: the title itself when it
    // fits or cannot be elided ahead of the style (several lines), else its elided
    // form. Computed once per title, width and font.
    QString shownTitle(const QStyleOptionViewItem& option, const QString& title) const;
    // Titles laid out so far (for tests).
    int cachedTitles() const { return int(shown_.size()); }
    // Whether the last style checked draws titles as the kept layouts do (for tests).
    bool drawsKeptLayouts() const { return checkedStyle_ && drawsAsTheStyle_; }
    // Rows drawn into kept images so far, and paints that copied one (for tests).
    int rowImagesDrawn() const { return rowImagesDrawn_; }
    int rowImagesCopied() const { return rowImagesCopied_; }

private:
    struct Shown {
        QString text;                        // the title, or its elided form
        std::shared_ptr<QTextLayout> layout; // text laid out on one line of the width
        qreal height = 0;                    // the title's own layout height
        quint64 serial = 0;                  // names this layout in the rows' images
    };
    struct Key {
        int width = 0;
        QString title;
        friend bool operator==(const Key& a, const Key& b)
        {
            return a.width == b.width && a.title == b.title;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.width, key.title);
        }
    };

    // The room the style gives the text of a row of this option (its rectangle without
    // the margins), found without laying out the title.
    static QRect textRect(const QStyleOptionViewItem& option);
    // textRect() found once per row geometry: rows that differ only in their place
    // get the same room, moved with them.
    QRect roomFor(const QStyleOptionViewItem& option) const;
    static bool Cacheable(const QStyleOptionViewItem& option, const QString& title);
    // Forgets the kept titles and rooms when the font, direction or alignment changed.
    void keepFor(const QStyleOptionViewItem& option) const;
    // The laid-out title for the option's row, null when the style is to lay it out.
    const Shown* shownFor(const QStyleOptionViewItem& option, const QString& title, int width) const;
    static Shown LayOut(const QStyleOptionViewItem& option, const QString& title, int width);
    // The row drawn by the style without its text, then the kept layout of its text.
    static void drawKept(QPainter* painter, const QStyleOptionViewItem& row, const QRect& room,
                         const Shown& shown);
    // Whether drawKept draws what the style draws (checked once per style and font).
    bool drawsAsTheStyle(const QStyleOptionViewItem& row, qreal pixelRatio) const;
    // Copies the row's kept image to the painter, drawing it first if it is not kept
    // yet; false when the row cannot be kept as an image (then nothing is drawn).
    // given is the row as the view gave it, before the index's data was added.
    bool drawRowImage(QPainter* painter, const QStyleOptionViewItem& given, const QStyleOptionViewItem& row,
                      const QRect& room, const Shown& shown) const;

    // What the style's layout of a row reads besides the row's place.
    struct RoomKey {
        const QStyle* style = nullptr;
        int x = 0;
        QSize size;
        QSize decorationSize;
        int features = 0;
        int decorationPosition = 0;
        int decorationAlignment = 0;
        bool hasIcon = false;
        static RoomKey Of(const QStyleOptionViewItem& option);
        friend bool operator==(const RoomKey&, const RoomKey&) = default;
        friend size_t qHash(const RoomKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.style, key.x, key.size.width(), key.size.height(), key.features,
                              key.decorationSize.width(), key.hasIcon);
        }
    };
    // What a kept row image shows: the row's room, its title's layout and its looks.
    struct RowImageKey {
        RoomKey room;
        quint64 shown = 0;
        QRgb background = 0;
        qint64 palette = 0;
        qint64 icon = 0;
        int state = 0;
        int viewItemPosition = 0;
        int format = 0;
        int pixelRatio = 1;
        int hints = 0;
        friend bool operator==(const RowImageKey&, const RowImageKey&) = default;
        friend size_t qHash(const RowImageKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, qHash(key.room), key.shown, key.state, key.icon, key.palette);
        }
    };

    static constexpr qsizetype kMaxCached = 4096;
    // The kept row images' room in KiB, as much as Qt's own pixmap cache keeps.
    static constexpr qsizetype kRowImagesKiB = 10 * 1024;
    static constexpr qsizetype kMaxRooms = 256;
    // The room of each row geometry, relative to the row's top.
    mutable QHash<RoomKey, QRect> rooms_;
    // Whether the style gave a row moved down the same room moved with it.
    mutable const QStyle* roomsCheckedStyle_ = nullptr;
    mutable bool roomsMove_ = false;
    mutable QHash<Key, Shown> shown_;
    mutable QFont font_;
    mutable int elideMode_ = -1;
    mutable int direction_ = -1;
    mutable int alignment_ = -1;
    mutable const QStyle* checkedStyle_ = nullptr;
    mutable QFont checkedFont_;
    mutable int checkedHeight_ = -1;
    mutable qreal checkedRatio_ = 0;
    mutable bool drawsAsTheStyle_ = false;
    mutable quint64 nextSerial_ = 1;
    mutable QCache<RowImageKey, QImage> rowImages_{kRowImagesKiB};
    mutable int rowImagesDrawn_ = 0;
    mutable int rowImagesCopied_ = 0;
};

} // namespace brenmoor
