#pragma once

// Paints the titles of the note tree as Qt's own item delegate does, but elides each
// title once per row width and font: laying out and eliding a title of up to 2,000
// characters at every paint was most of the cost of showing a rebuilt tree. The style
// then draws the short, already elided text, which it leaves as it is, so the rows
// look exactly as before. Sizes, editors and everything else stay Qt's.

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace brenmoor {

class NoteTitleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The text a row of the option's width shows for title: the title itself when it
    // fits or cannot be elided ahead of the style (several lines), else its elided
    // form. Computed once per title, width and font.
    QString shownTitle(const QStyleOptionViewItem& option, const QString& title) const;
    // Titles elided so far (for tests).
    int cachedTitles() const { return int(elided_.size()); }

private:
    // The width the style gives the text of a row of this option.
    static int textWidth(const QStyleOptionViewItem& option);
    static QString elide(const QStyleOptionViewItem& option, const QString& title, int width);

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
    static constexpr qsizetype kMaxCached = 4096;
    mutable QHash<Key, QString> elided_;
    mutable QFont font_;
    mutable int elideMode_ = -1;
    mutable int direction_ = -1;
};

} // namespace brenmoor
