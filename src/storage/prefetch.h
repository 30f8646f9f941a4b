#pragma once

// Hints that memory is about to be used, for loops over thousands of notes whose
// blocks lie far apart: freeing or releasing a block first waits for its header.

#include <QByteArray>

#include <cstdint>

namespace brenmoor {

inline void Prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

inline void PrefetchForWrite(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

// The block header of the bytes (reference count, and the allocator's size word just
// before it), fetched to be written: a release decrements the one, a free updates the
// other. Harmless for an empty or shared array: a prefetch never faults.
inline void PrefetchBlockOf(const QByteArray& bytes)
{
    // Address arithmetic, not pointer arithmetic: the header lies outside the bytes.
    const std::uintptr_t data = reinterpret_cast<std::uintptr_t>(bytes.constData());
    PrefetchForWrite(reinterpret_cast<const void*>(data - 24));
    PrefetchForWrite(reinterpret_cast<const void*>(data - 16));
}

} // namespace brenmoor
