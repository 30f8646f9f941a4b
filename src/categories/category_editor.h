#pragma once

// The category editor: creating, renaming (or merging) and deleting categories in the
// category block of the document's open database, kept in step with the category
// table's two lists, and applying the item-category choice to the selected branch.
// Deleting or merging a category reaches the notes of the visible, holding and private
// trees alike.
//
// Every refusal is told to the user through the Ui port and leaves the block, the
// lists and the notes as they were; the operations return whether they changed
// anything. A database without a whole category block has no categories, and New,
// Rename and Delete are refused for it.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brenmoor {

class CategoryHost;
class CategoryTable;
class NotesDocument;
class Ui;

class CategoryEditor {
public:
    CategoryEditor(CategoryTable& table, NotesDocument& document, Ui& ui, CategoryHost& host);

    // Whether the open database has a category block; tells the user when it has none.
    bool CheckBlock();

    bool AddCategory(const QString& name);
    bool RenameCategory(const QString& oldName, const QString& newName);
    bool DeleteCategory(const QString& name);
    // Sets the category of item-category entry choice (entry 0 when out of range) on
    // the selected top-level note's branch. Returns whether a note changed category.
    bool ApplyItemCategory(int choice);

    // The names of the item-category entries, sorted as the edit list shows them.
    QStringList FillCategoryList() const;

    // The buttons of the Edit Categories dialog, with the dialogs they run: askName
    // runs New Category (nothing on Cancel), askNewName Rename Category for the
    // selected name, confirmDelete Delete Category. selected is empty without a
    // selected entry. Each returns whether the categories changed.
    using AskName = std::function<std::optional<QString>()>;
    using AskNewName = std::function<std::optional<QString>(const QString& selected)>;
    using ConfirmDelete = std::function<bool(const QString& selected)>;
    bool NewCommand(const AskName& askName);
    bool RenameCommand(const QString& selected, const AskNewName& askNewName);
    bool DeleteCommand(const QString& selected, const ConfirmDelete& confirmDelete);

private:
    QByteArray* block() const;
    // The stored form of a typed name, telling the user about characters that became "?".
    QByteArray storedName(const QString& typed);
    // Cuts a stored name to 15 bytes, telling the user with the text of kind ("New",
    // "Renamed") when it had to.
    QByteArray cutName(const QString& typed, const QByteArray& stored, const char* kind);
    // A category ID no other named slot holds, following the last ID handed out.
    quint8 nextCategoryId(int slot) const;
    bool hasTopLevelNote(int slot) const;
    void moveNotes(int fromSlot, int toSlot);
    // After removing entry index: keeps the Display combo on the category it shows.
    void followRemovedEntry(int displayIndex, int removedItemIndex);
    // Shows the selected note's category in the item-category combo.
    void syncCategoryChoice();

    CategoryTable& table_;
    NotesDocument& document_;
    Ui& ui_;
    CategoryHost& host_;
};

} // namespace brenmoor
