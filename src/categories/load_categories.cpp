// Filling the two category combos from the category block of the application
// information.

#include "app/workspace.h"
#include "storage/notes_format.h"

namespace brenmoor {

namespace {

constexpr int kSlots = 16;
constexpr int kNamesOffset = 2;
constexpr int kNameBytes = 16;
constexpr int kMaxNameLength = 15;
constexpr int kIdsOffset = kNamesOffset + kSlots * kNameBytes;

} // namespace

void Workspace::LoadCategories()
{
    // The Display combo's entries own the shared CategoryEntry objects as much as the
    // item-category combo's; dropping both lists releases each object once.
    displayEntries.clear();
    itemCategoryEntries.clear();
    displayEntries.push_back({QByteArrayLiteral("ALL"), std::make_shared<CategoryEntry>(0, 0)});

    // Without a whole category block there are no categories, and no slot may be
    // handed out: a new category would have to be written outside the block.
    const PdbFile* pdb = document_.database().get();
    if (!pdb || pdb->appInfo.size() < kAppInfoCategoryBytes) {
        firstFreeCategory = 16;
        Q_EMIT categoriesChanged();
        return;
    }

    const QByteArray& block = pdb->appInfo;
    bool slotFree[kSlots] = {};
    for (int slot = 0; slot < kSlots; ++slot) {
        const char* name = block.constData() + kNamesOffset + slot * kNameBytes;
        if (name[0] == '\0') {
            slotFree[slot] = true;
            continue;
        }
        int length = 0;
        while (length < kMaxNameLength && name[length] != '\0')
            ++length;
        auto entry = std::make_shared<CategoryEntry>(quint8(block[kIdsOffset + slot]), qint8(slot));
        const QByteArray text(name, length);
        itemCategoryEntries.push_back({text, entry});
        displayEntries.push_back({text, entry});
    }

    firstFreeCategory = 16;
    for (int slot = 1; slot < kSlots; ++slot) {
        if (slotFree[slot]) {
            firstFreeCategory = slot;
            break;
        }
    }
    Q_EMIT categoriesChanged();
}

} // namespace brenmoor
