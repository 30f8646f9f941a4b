#pragma once

// The entries of the two category combos of the main window: the item-category combo
// (one entry per named slot) and the Display combo ("ALL" first, then the same
// entries in the same order). Entry i of the item-category list is entry i + 1 of the
// Display list, and both share one CategoryEntry per category. The state is private;
// every change goes through the setters below, which report it with changed(), once
// per outermost Batch.

#include <QByteArray>
#include <QObject>

#include <memory>
#include <vector>

namespace brenmoor {

struct PdbFile;

// Item data of the entries of the two category combos.
class CategoryEntry {
public:
    CategoryEntry(quint8 id, qint8 slotNumber) : categoryId(id), slot(slotNumber) {}
    virtual ~CategoryEntry() = default;
    quint8 categoryId = 0;
    qint8 slot = 0;
};

// One entry of a category combo: its text (Windows-1252) and shared CategoryEntry.
struct ComboEntry {
    QByteArray text;
    std::shared_ptr<CategoryEntry> entry;
};

class CategoryTable : public QObject {
    Q_OBJECT
public:
    static constexpr int kNoFreeSlot = 16;

    explicit CategoryTable(QObject* parent = nullptr);

    const std::vector<ComboEntry>& displayEntries() const { return display_; }
    const std::vector<ComboEntry>& itemCategoryEntries() const { return items_; }
    // The slot that the next new category takes; 16 when none is free.
    int firstFreeCategory() const { return firstFree_; }

    // Fills both lists from the category block of the database's application
    // information (LoadCategories). Without a whole block there are no categories.
    void Load(const PdbFile* database);

    // The index of the item-category entry whose text is name exactly (case-sensitive),
    // or -1. Entries with empty text never match.
    int FindCategoryEntry(const QByteArray& name) const;
    static int FindCategoryEntry(const std::vector<ComboEntry>& entries, const QByteArray& name);
    // The slot of Display entry index ("ALL" and an index out of range: 0).
    int displaySlot(int index) const;
    // The index of the item-category entry of slot, 0 when there is none.
    int itemIndexOfSlot(int slot) const;
    // The item-category entry of slot, or null.
    const ComboEntry* entryOfSlot(int slot) const;

    // --- Setters ---
    // Replaces both lists as they are given (they are not checked against each other).
    void setEntries(std::vector<ComboEntry> display, std::vector<ComboEntry> items);
    // Appends a category at the end of both lists.
    void appendCategory(const QByteArray& text, std::shared_ptr<CategoryEntry> entry);
    // Removes item-category entry index and Display entry index + 1. Refused (false,
    // nothing removed) unless both exist and share their CategoryEntry.
    bool removeCategory(int index);
    void setFirstFreeCategory(int slot);
    // Releases every entry ("ALL" too).
    void clear();

    // Brackets a series of changes so that changed() is sent once, at the end.
    class Batch {
    public:
        explicit Batch(CategoryTable& table) : table_(table) { ++table_.batchDepth_; }
        ~Batch()
        {
            if (--table_.batchDepth_ == 0 && table_.pending_) {
                table_.pending_ = false;
                Q_EMIT table_.changed();
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CategoryTable& table_;
    };

Q_SIGNALS:
    // The lists or the first free slot changed.
    void changed();

private:
    void touch();

    std::vector<ComboEntry> display_; // "ALL" first
    std::vector<ComboEntry> items_;   // combo 1008
    int firstFree_ = kNoFreeSlot;
    int batchDepth_ = 0;
    bool pending_ = false;
};

} // namespace brenmoor
