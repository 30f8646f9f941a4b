#pragma once

// One allocation for the titles of a whole load. Each piece copied in is a
// QByteArray of its own that refers to its part of the block and shares the block's
// reference count: it reads like any other QByteArray (terminated by a zero byte),
// is copied out on its first change, and the block goes away with the last piece
// still referring to it. Thousands of small allocations, and their release when the
// database is closed, become one.

#include <QByteArray>

namespace brenmoor {

class SharedTextBlock {
public:
    // Room for pieces of capacity bytes in all, counting one terminator per piece.
    explicit SharedTextBlock(qsizetype capacity);

    // The bytes as they stand.
    QByteArray copy(const char* data, qsizetype size);

private:
    char* reserve(qsizetype size);
    QByteArray piece(char* begin, qsizetype size);

    QByteArray block_;
    qsizetype used_ = 0;
};

// The part [begin, begin + size) of whole, sharing whole's bytes and keeping them
// alive while it lives; a copy when whole does not own its bytes (raw data).
QByteArray ShareSlice(const QByteArray& whole, const char* begin, qsizetype size);

} // namespace brenmoor
