#pragma once

// One allocation for the titles and texts of a whole load. Each piece copied in is a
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
    // The bytes with a carriage return put before each of their lineFeeds line feeds.
    QByteArray copyWithCrBeforeLf(const char* data, qsizetype size, qsizetype lineFeeds);

private:
    char* reserve(qsizetype size);
    QByteArray piece(char* begin, qsizetype size);

    QByteArray block_;
    qsizetype used_ = 0;
};

} // namespace brenmoor
