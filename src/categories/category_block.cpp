/*
 * Reads and writes single fields of the category block directly in the caller's byte array,
 * keeping no state of its own. Readers answer a short block or a bad slot with an empty or zero
 * value, and writers then leave the bytes alone. Each writer touches one field, so a caller that
 * fills a slot must write its name, ID, last ID and name-changed bit itself.
 */
#include "categories/category_block.h"

namespace brenmoor::category_block {

namespace {

int NameOffset(int slot)
{
    return kNamesOffset + slot * kNameBytes;
}

bool Usable(const QByteArray& block, int slot)
{
    return Holds(block) && ValidSlot(slot);
}

} // namespace

bool IsFree(const QByteArray& block, int slot)
{
    // A slot that cannot be used also counts as free, so a true result alone does not mean that a
    // name can be stored there.
    return !Usable(block, slot) || block[NameOffset(slot)] == '\0';
}

QByteArray Name(const QByteArray& block, int slot)
{
    if (!Usable(block, slot))
        return QByteArray();
    const char* name = block.constData() + NameOffset(slot);
    int length = 0;
    while (length < kMaxNameLength && name[length] != '\0')
        ++length;
    return QByteArray(name, length);
}

quint8 Id(const QByteArray& block, int slot)
{
    return Usable(block, slot) ? quint8(block[kIdsOffset + slot]) : 0;
}

quint8 LastId(const QByteArray& block)
{
    return Holds(block) ? quint8(block[kLastIdOffset]) : 0;
}

quint16 RenamedBits(const QByteArray& block)
{
    if (!Holds(block))
        return 0;
    // The bytes are widened as unsigned, since a signed char of 0x80 or more would spill ones into
    // the upper bits.
    return quint16(quint8(block[kRenamedOffset]) << 8 | quint8(block[kRenamedOffset + 1]));
}

bool IsRenamed(const QByteArray& block, int slot)
{
    return ValidSlot(slot) && (RenamedBits(block) >> slot & 1) != 0;
}

void SetName(QByteArray& block, int slot, const QByteArray& name)
{
    if (!Usable(block, slot))
        return;
    const QByteArray stored = name.left(kMaxNameLength);
    char* bytes = block.data() + NameOffset(slot);
    for (qsizetype i = 0; i < stored.size(); ++i)
        bytes[i] = stored[i];
    // The name was cut to 15 bytes, so the NUL lands at index 15 at the latest and stays inside
    // the slot. An empty name makes the slot free.
    bytes[stored.size()] = '\0';
}

void ClearName(QByteArray& block, int slot)
{
    if (!Usable(block, slot))
        return;
    char* bytes = block.data() + NameOffset(slot);
    for (int i = 0; i < kNameBytes; ++i)
        bytes[i] = '\0';
}

void SetId(QByteArray& block, int slot, quint8 id)
{
    if (Usable(block, slot))
        block[kIdsOffset + slot] = char(id);
}

void SetLastId(QByteArray& block, quint8 id)
{
    if (Holds(block))
        block[kLastIdOffset] = char(id);
}

void SetRenamed(QByteArray& block, int slot)
{
    if (!Usable(block, slot))
        return;
    // Slot 9 gives 0x0200, which sets bit 1 of the first byte.
    const quint16 bits = RenamedBits(block) | quint16(1u << slot);
    block[kRenamedOffset] = char(bits >> 8);
    block[kRenamedOffset + 1] = char(bits & 0xFF);
}

int LowestFreeSlot(const QByteArray& block)
{
    if (!Holds(block))
        return kSlots;
    for (int slot = 1; slot < kSlots; ++slot) {
        if (IsFree(block, slot))
            return slot;
    }
    return kSlots;
}

} // namespace brenmoor::category_block
