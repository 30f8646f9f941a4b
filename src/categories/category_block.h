#pragma once

// The standard Palm OS category block at the start of a database's application
// information: name-changed bits, sixteen names of 16 bytes, sixteen IDs and the last
// ID handed out. Readers and writers of single fields; a block shorter than the
// category fields holds no categories, and nothing is ever written outside it.

#include <QByteArray>
#include <QtGlobal>

namespace brenmoor::category_block {

constexpr int kSlots = 16;
constexpr int kNameBytes = 16;
constexpr int kMaxNameLength = 15; // stored bytes; the 16th is the terminator
constexpr int kRenamedOffset = 0;
constexpr int kNamesOffset = 2;
constexpr int kIdsOffset = kNamesOffset + kSlots * kNameBytes; // 258
constexpr int kLastIdOffset = kIdsOffset + kSlots;             // 274
constexpr int kBlockBytes = kLastIdOffset + 2;                 // with its padding byte

// Whether block is long enough to hold the category fields.
inline bool Holds(const QByteArray& block)
{
    return block.size() >= kBlockBytes;
}

inline bool ValidSlot(int slot)
{
    return slot >= 0 && slot < kSlots;
}

// A slot whose name begins with a NUL is free.
bool IsFree(const QByteArray& block, int slot);
// The slot's name up to its first NUL, at most 15 bytes.
QByteArray Name(const QByteArray& block, int slot);
quint8 Id(const QByteArray& block, int slot);
quint8 LastId(const QByteArray& block);
// Bit n for slot n of the big-endian field (the first byte holds slots 8 to 15).
quint16 RenamedBits(const QByteArray& block);
bool IsRenamed(const QByteArray& block, int slot);

// Writes the name (at most 15 bytes) followed by one NUL; the rest of the slot's 16
// bytes keep their values.
void SetName(QByteArray& block, int slot, const QByteArray& name);
// Clears all 16 name bytes: the slot becomes free.
void ClearName(QByteArray& block, int slot);
void SetId(QByteArray& block, int slot, quint8 id);
void SetLastId(QByteArray& block, quint8 id);
void SetRenamed(QByteArray& block, int slot);

// The lowest free slot from 1 to 15 (slot 0 is never handed out), or 16.
int LowestFreeSlot(const QByteArray& block);

} // namespace brenmoor::category_block
