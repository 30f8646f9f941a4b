/*
 * Adds, renames, merges and deletes categories and gives them to notes, keeping the category block
 * of the open database, the CategoryTable and the notes' category slots in step. The command
 * methods ask the user for a name or a confirmation and pass it to AddCategory, RenameCategory or
 * DeleteCategory. Those check and ask first, then open a history step and a table batch, change
 * table and block, and move notes where a category goes away. Last they correct the display filter
 * and the category choice, because removing an entry shifts indexes. The display list has one
 * extra entry in front, so item index i is display index i + 1.
 */
#include "categories/category_editor.h"

#include "categories/category_block.h"
#include "categories/category_host.h"
#include "categories/category_names.h"
#include "categories/category_table.h"
#include "common/ports.h"
#include "common/program.h"
#include "storage/pdb_file.h"
#include "storage/windows1252.h"
#include "tree/edit_history.h"
#include "tree/notes_document.h"

#include <algorithm>

namespace brenmoor {

namespace block = category_block;

namespace {

const QString kUnfiled = QStringLiteral("Unfiled");

void Tell(Ui& ui, const QString& text, const QString& title, Ui::Icon icon)
{
    ui.message(text, title, icon, Ui::Buttons::Ok);
}

// The category slot of a note (0 for an item the store does not hold).
int CategoryOf(const NotesDocument& document, const NoteTree& tree, const TreeItem* item)
{
    const NoteStore* store = document.storeOf(tree);
    // An item's data is its index in the store of its own tree, so the tree passed in must be the
    // one that holds the item.
    if (!store || !item || item->data() < 0 || item->data() >= store->size())
        return 0;
    return store->at(item->data()).category;
}

} // namespace

CategoryEditor::CategoryEditor(CategoryTable& table, NotesDocument& document, Ui& ui, CategoryHost& host)
    : table_(table), document_(document), ui_(ui), host_(host)
{
}

// Points into the open database's application information, so writes through it change what a save
// will store. It is null without a database or when the block is too short; the methods that
// dereference it rely on CheckBlock having succeeded first.
QByteArray* CategoryEditor::block() const
{
    PdbFile* pdb = document_.database().get();
    if (!pdb || !block::Holds(pdb->appInfo))
        return nullptr;
    return &pdb->appInfo;
}

bool CategoryEditor::CheckBlock()
{
    if (block())
        return true;
    Tell(ui_, QStringLiteral("This database has no category table.\nIts categories cannot be changed."),
         QStringLiteral("Edit Category Error"), Ui::Icon::Warning);
    return false;
}

// Converts the typed name to the bytes the database stores and tells the user when characters were
// replaced. The length is left as it is, since cutName reports that separately.
QByteArray CategoryEditor::storedName(const QString& typed)
{
    const StoredCategoryName name = ToStoredCategoryName(typed);
    if (name.replaced)
        Tell(ui_,
             QStringLiteral("The handheld cannot store some of these characters.\n"
                            "They have been replaced by \"?\"."),
             kProgramName, Ui::Icon::Information);
    return name.bytes;
}

// Returns the stored name cut to 15 bytes, with a message only if something was lost: 20 bytes
// become the first 15. The kind, "New" or "Renamed", completes the sentence shown.
QByteArray CategoryEditor::cutName(const QString& typed, const QByteArray& stored, const char* kind)
{
    if (stored.size() <= block::kMaxNameLength)
        return stored;
    const QByteArray cut = stored.left(block::kMaxNameLength);
    Tell(ui_,
         QStringLiteral("Categories are restricted to a length of 15 characters or less.\nThe %1 Category '")
                 .arg(QLatin1String(kind)) +
             typed + QStringLiteral("'\nwas truncated to '") + FromWindows1252(cut) + QStringLiteral("'"),
         QStringLiteral("Information"), Ui::Icon::Information);
    return cut;
}

// Proposes an ID for the slot without writing it: the caller stores it both as the slot's ID and
// as the last ID, so that the next search starts behind it.
quint8 CategoryEditor::nextCategoryId(int slot) const
{
    // The handheld tells categories apart by their IDs: after the last ID wraps past
    // 255, an ID that a named slot still holds is passed over.
    const QByteArray& appInfo = *block();
    // The cast makes the count wrap: a last ID of 255 gives 0 here, and if other named slots hold
    // 0 and 1 the result is 2.
    quint8 id = quint8(block::LastId(appInfo) + 1);
    // At most 15 other slots can hold an ID, so a free one turns up within 16 tries.
    for (int tries = 0; tries < 256; ++tries, ++id) {
        bool taken = false;
        // The slot's own old ID does not count, as it is about to be replaced. Slots without a
        // name may still carry the ID of a removed category, which can be used again.
        for (int other = 0; other < block::kSlots && !taken; ++other)
            taken = other != slot && !block::IsFree(appInfo, other) && block::Id(appInfo, other) == id;
        if (!taken)
            break;
    }
    return id;
}

// Takes the first free slot for a new category. All refusals come before the history step is
// opened, so that a refused name changes neither table nor block.
bool CategoryEditor::AddCategory(const QString& name)
{
    if (!CheckBlock())
        return false;
    if (table_.firstFreeCategory() >= CategoryTable::kNoFreeSlot) {
        Tell(ui_,
             QStringLiteral("All categories are used.\nPlease delete a category before adding another.\n"),
             QStringLiteral("Error"), Ui::Icon::Information);
        return false;
    }
    // The name is converted and cut before the lookup, so that the duplicate check sees what would
    // be stored: two long names that share their first 15 bytes count as the same.
    const QByteArray cut = cutName(name, storedName(name), "New");
    if (table_.FindCategoryEntry(cut) >= 0) {
        Tell(ui_,
             QStringLiteral("Error : The category name \"") + FromWindows1252(cut) +
                 QStringLiteral("\" already exists.\nPlease use a different name !"),
             QStringLiteral("New Category Error"), Ui::Icon::Error);
        return false;
    }

    EditHistory::Step step(document_.history(), QStringLiteral("New Category"));
    CategoryTable::Batch batch(table_);
    QByteArray& appInfo = *block();
    const int slot = table_.firstFreeCategory();
    // Must be worked out before SetLastId below, because the search starts from the last ID in the
    // block.
    const quint8 id = nextCategoryId(slot);
    table_.appendCategory(cut, std::make_shared<CategoryEntry>(id, qint8(slot)));
    block::SetLastId(appInfo, id);
    block::SetId(appInfo, slot, id);
    block::SetRenamed(appInfo, slot);
    block::SetName(appInfo, slot, cut);
    // The search goes by empty names, so it has to follow SetName; before it, the slot just taken
    // would be found again. A full block gives 16.
    table_.setFirstFreeCategory(block::LowestFreeSlot(appInfo));
    document_.SetModified(true);
    return true;
}

// Gives a category a new name, or merges it into the category that already has that name. Both
// ways take the old entry out of the table first; a rename puts the same entry back under the new
// name, while a merge frees its slot and moves its notes.
bool CategoryEditor::RenameCategory(const QString& oldName, const QString& newName)
{
    if (!CheckBlock())
        return false;
    // Read before the table changes, because it is compared below with the entry's old position.
    const int displayIndex = host_.displayFilterIndex();
    const int index = table_.FindCategoryEntry(ExistingCategoryName(oldName));
    if (index < 0) {
        Tell(ui_, QStringLiteral("Internal Error : Couldn't find the category to rename !"),
             QStringLiteral("Rename Category Error"), Ui::Icon::Error);
        return false;
    }
    // A copy of the pointer, not a reference into the list, so the entry outlives its removal from
    // the table and can be appended again.
    const std::shared_ptr<CategoryEntry> entry = table_.itemCategoryEntries()[size_t(index)].entry;
    // Slot 0 keeps its name whatever the handheld called it.
    if (oldName == kUnfiled || (entry && entry->slot == 0)) {
        Tell(ui_, QStringLiteral("Warning\n\nThis category cannot be renamed"), QStringLiteral("Information"),
             Ui::Icon::Warning);
        return false;
    }
    // An inconsistency of the lists is reported and refused, never the end of the
    // program: that would lose every unsaved note.
    if (!entry || !block::ValidSlot(entry->slot)) {
        Tell(ui_, QStringLiteral("Error occurred\n\nItem category data pointer not valid"),
             QStringLiteral("Information"), Ui::Icon::Error);
        return false;
    }
    const auto& display = table_.displayEntries();
    // Both lists must share one entry object, one place apart: item 2 is display entry 3. The
    // check also keeps the index within the display list.
    if (size_t(index) + 1 >= display.size() || display[size_t(index) + 1].entry != entry) {
        Tell(ui_, QStringLiteral("Error occurred\n\nDisplay Item category to be deleted could not be found"),
             QStringLiteral("Information"), Ui::Icon::Error);
        return false;
    }

    const QByteArray stored = storedName(newName);
    if (table_.FindCategoryEntry(stored) >= 0 &&
        ui_.message(QStringLiteral("Warning\n\nYou have renamed the category to one that already exists.\n"
                                   "This will merge those two categories.\nDo you wish to continue ?"),
                    QStringLiteral("Merge Category"), Ui::Icon::None, Ui::Buttons::YesNo) != Ui::Answer::Yes)
        return false;

    // The name the category will have, once cut, decides whether this merges.
    const int found = table_.FindCategoryEntry(stored.left(block::kMaxNameLength));
    // A name found at the entry's own index is its present name, which counts as a rename.
    EditHistory::Step step(document_.history(), found >= 0 && found != index
                                                    ? QStringLiteral("Merge Category")
                                                    : QStringLiteral("Rename Category"));
    CategoryTable::Batch batch(table_);
    if (!table_.removeCategory(index)) {
        Tell(ui_, QStringLiteral("Error occurred\n\nItem category to be deleted could not be found"),
             QStringLiteral("Information"), Ui::Icon::Error);
        return false;
    }
    const QByteArray cut = cutName(newName, stored, "Renamed");
    QByteArray& appInfo = *block();
    const int slot = entry->slot;
    // Looked up again after the removal, so the index fits the shortened list, and the entry's own
    // old name no longer stands in the way.
    const int target = table_.FindCategoryEntry(cut);
    int newDisplayIndex = 0;
    if (target < 0) {
        // A rename: the slot, its ID and its name-changed bit stay; so do the notes.
        table_.appendCategory(cut, entry);
        block::SetName(appInfo, slot, cut);
        // The renamed entry now stands at the end of the lists, wherever it was before.
        newDisplayIndex = int(table_.displayEntries().size()) - 1;
    } else {
        // A merge into the category of the target entry.
        block::ClearName(appInfo, slot);
        table_.setFirstFreeCategory(slot);
        const auto& targetEntry = table_.itemCategoryEntries()[size_t(target)].entry;
        // A target without an entry sends the notes to slot 0.
        moveNotes(slot, targetEntry ? targetEntry->slot : 0);
        // With items A, B and C, merging B into C leaves C at item 1, so the filter index becomes
        // 2.
        newDisplayIndex = target + 1;
    }
    document_.SetModified(true);

    // The filter was showing the category that changed, so it follows it to its new place and the
    // tree is rebuilt. Any other filter only needs its index corrected.
    if (displayIndex == index + 1) {
        host_.setDisplayFilterIndex(newDisplayIndex);
        host_.RefreshTree();
    } else {
        followRemovedEntry(displayIndex, index);
    }
    syncCategoryChoice();
    return true;
}

// Removes a category and moves its notes to slot 0. The user is asked only when a top-level note
// has the category, since otherwise no note needs moving.
bool CategoryEditor::DeleteCategory(const QString& name)
{
    if (!CheckBlock())
        return false;
    const int displayIndex = host_.displayFilterIndex();
    const int index = table_.FindCategoryEntry(ExistingCategoryName(name));
    if (index < 0) {
        Tell(ui_, QStringLiteral("Unknown Error : Couldn't delete requested string !"),
             QStringLiteral("Delete Category Error"), Ui::Icon::Warning);
        return false;
    }
    const std::shared_ptr<CategoryEntry> entry = table_.itemCategoryEntries()[size_t(index)].entry;
    // Slot 0 stays, also when it is not the first entry of the lists.
    if (index == 0 || (entry && entry->slot == 0)) {
        Tell(ui_, QStringLiteral("Warning\n\nThis category cannot be deleted"), QStringLiteral("Information"),
             Ui::Icon::Warning);
        return false;
    }
    const auto& display = table_.displayEntries();
    // The same agreement of the two lists that RenameCategory demands; the slot must also be valid
    // before it is used to clear a name.
    if (!entry || !block::ValidSlot(entry->slot) || size_t(index) + 1 >= display.size() ||
        display[size_t(index) + 1].entry != entry) {
        Tell(ui_, QStringLiteral("Error occurred\n\nItem category to be deleted could not be found"),
             QStringLiteral("Information"), Ui::Icon::Error);
        return false;
    }
    const int slot = entry->slot;
    if (hasTopLevelNote(slot) &&
        ui_.message(QStringLiteral("WARNING!!\n\nDeleting a category name will cause all entries\nin that "
                                   "category to be moved to the Unfiled category.\n\nDo you wish to "
                                   "continue??\n\n"),
                    QStringLiteral("Remove Category"), Ui::Icon::None,
                    Ui::Buttons::OkCancel) != Ui::Answer::Ok)
        return false;

    EditHistory::Step step(document_.history(), QStringLiteral("Delete Category"));
    CategoryTable::Batch batch(table_);
    if (!table_.removeCategory(index)) {
        Tell(ui_, QStringLiteral("Error occurred\n\nItem category to be deleted could not be found"),
             QStringLiteral("Information"), Ui::Icon::Error);
        return false;
    }
    block::ClearName(*block(), slot);
    table_.setFirstFreeCategory(slot);
    document_.SetModified(true);
    // Has to come before the refresh below, which should find the notes in their new category.
    moveNotes(slot, 0);

    if (displayIndex == index + 1) {
        // Display index 1 is item 0, the first category behind the extra front entry.
        host_.setDisplayFilterIndex(1);
        host_.RefreshTree();
    } else {
        followRemovedEntry(displayIndex, index);
    }
    syncCategoryChoice();
    return true;
}

// Gives the selected top-level note and its branch the category chosen by item index. The result
// tells whether the top-level note's category changed, so false can also mean that it already had
// this one.
bool CategoryEditor::ApplyItemCategory(int choice)
{
    const auto& items = table_.itemCategoryEntries();
    if (items.empty())
        return false;
    // An index outside the list, such as -1 for no choice, falls back to the first category.
    if (choice < 0 || size_t(choice) >= items.size())
        choice = 0;
    // Set before the note is looked at, so the choice is updated even when no note can take the
    // category.
    host_.setCategoryChoice(choice);
    const auto& entry = items[size_t(choice)].entry;
    TreeItem* item = document_.visibleTree().selectedItem();
    // A category belongs to a whole branch: only a top-level note takes one.
    if (!entry || !item || item->parent())
        return false;
    const int slot = entry->slot;
    EditHistory::Step step(document_.history(), QStringLiteral("Category"));
    // Compared before SetBranchCategory runs; afterwards the two would be equal.
    const bool changes = CategoryOf(document_, document_.visibleTree(), item) != slot;
    if (changes)
        document_.SetModified(true);
    host_.SetBranchCategory(document_.visibleTree(), item, slot);
    // A branch that left the shown category disappears from view.
    if (host_.displayFilterIndex() != 0)
        host_.RefreshTree();
    return changes;
}

// Sorted for display, so a position in this list is not an index into the table. RenameCategory
// and DeleteCategory therefore take the name and look it up.
QStringList CategoryEditor::FillCategoryList() const
{
    QStringList names;
    for (const ComboEntry& entry : table_.itemCategoryEntries())
        names << FromWindows1252(entry.text);
    // The list box sorts without regard to case; equal names in other cases keep a
    // fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

bool CategoryEditor::NewCommand(const AskName& askName)
{
    if (!CheckBlock())
        return false;
    // Checked before asking, so that the user does not type a name in vain. AddCategory still
    // makes its own check, by free slot.
    if (table_.itemCategoryEntries().size() >= size_t(block::kSlots)) {
        Tell(ui_,
             QStringLiteral("Limit reached. Cannot add more categories\nPlease delete a category before "
                            "creating a new one\n"),
             QStringLiteral("New Category Error"), Ui::Icon::Warning);
        return false;
    }
    const std::optional<QString> name = askName();
    // No answer or an empty one ends the command without a message. An empty name could not be
    // stored anyway, as it marks a slot as free.
    if (!name || name->isEmpty())
        return false;
    return AddCategory(*name);
}

bool CategoryEditor::RenameCommand(const QString& selected, const AskNewName& askNewName)
{
    if (selected.isEmpty()) {
        Tell(ui_, QStringLiteral("Need to select a Category Name first !"),
             QStringLiteral("Edit Category Error"), Ui::Icon::Warning);
        return false;
    }
    const std::optional<QString> name = askNewName(selected);
    if (!name || name->isEmpty())
        return false;
    return RenameCategory(selected, *name);
}

bool CategoryEditor::DeleteCommand(const QString& selected, const ConfirmDelete& confirmDelete)
{
    if (selected.isEmpty()) {
        Tell(ui_, QStringLiteral("Need to select a Category Name first !"),
             QStringLiteral("Edit Category Error"), Ui::Icon::Warning);
        return false;
    }
    if (!confirmDelete(selected))
        return false;
    return DeleteCategory(selected);
}

bool CategoryEditor::hasTopLevelNote(int slot) const
{
    // Notes kept out of view by privacy or the filter sit in the other two trees, so all three are
    // searched. Top-level notes are enough, because a branch shares one category.
    for (NoteTree* tree : {&document_.visibleTree(), &document_.privateTree(), &document_.holdingTree()}) {
        for (int row = 0; row < tree->topLevelCount(); ++row) {
            if (CategoryOf(document_, *tree, tree->topLevelItem(row)) == slot)
                return true;
        }
    }
    return false;
}

// Moves each branch whose top-level note has fromSlot, in all three trees. Rows are counted while
// the changes are made, so SetBranchCategory must leave the top-level items where they are; the
// view is rebuilt later by the caller. Items without a record read as slot 0, which the callers
// never pass as fromSlot.
void CategoryEditor::moveNotes(int fromSlot, int toSlot)
{
    for (NoteTree* tree : {&document_.visibleTree(), &document_.privateTree(), &document_.holdingTree()}) {
        for (int row = 0; row < tree->topLevelCount(); ++row) {
            TreeItem* item = tree->topLevelItem(row);
            if (CategoryOf(document_, *tree, item) == fromSlot)
                host_.SetBranchCategory(*tree, item, toSlot);
        }
    }
}

void CategoryEditor::followRemovedEntry(int displayIndex, int removedItemIndex)
{
    // The entries after the removed one moved up by one; the Display combo keeps
    // showing the category it showed.
    if (displayIndex > removedItemIndex + 1)
        host_.setDisplayFilterIndex(displayIndex - 1);
}

// Runs last, once the lists and the notes' slots are final, and finds the choice from the selected
// note's slot instead of correcting an old index. Without a selection the choice stays as it is.
void CategoryEditor::syncCategoryChoice()
{
    const TreeItem* item = document_.visibleTree().selectedItem();
    if (!item)
        return;
    host_.setCategoryChoice(table_.itemIndexOfSlot(CategoryOf(document_, document_.visibleTree(), item)));
}

} // namespace brenmoor
