// Filling the two category lists from the category block of the application
// information.

#include "categories/category_block.h"
#include "categories/category_table.h"
#include "storage/pdb_file.h"

namespace brenmoor {

void CategoryTable::Load(const PdbFile* database)
{
    namespace block = category_block;
    Batch batch(*this);
    // Dropping both lists releases each shared CategoryEntry once.
    display_.clear();
    items_.clear();
    display_.push_back({QByteArrayLiteral("ALL"), std::make_shared<CategoryEntry>(0, 0)});
    // Without a whole category block there are no categories, and no slot may be
    // handed out: a new category would have to be written outside the block.
    firstFree_ = kNoFreeSlot;
    touch();
    if (!database || !block::Holds(database->appInfo))
        return;

    const QByteArray& appInfo = database->appInfo;
    for (int slot = 0; slot < block::kSlots; ++slot) {
        if (block::IsFree(appInfo, slot))
            continue;
        auto entry = std::make_shared<CategoryEntry>(block::Id(appInfo, slot), qint8(slot));
        const QByteArray text = block::Name(appInfo, slot);
        items_.push_back({text, entry});
        display_.push_back({text, entry});
    }
    firstFree_ = block::LowestFreeSlot(appInfo);
}

} // namespace brenmoor
