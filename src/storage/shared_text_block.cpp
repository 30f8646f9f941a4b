#include "storage/shared_text_block.h"

#include <cstring>

namespace brenmoor {

SharedTextBlock::SharedTextBlock(qsizetype capacity)
    : block_(capacity > 0 ? QByteArray(capacity, Qt::Uninitialized) : QByteArray())
{
}

char* SharedTextBlock::reserve(qsizetype size)
{
    // data_ptr() gives the bytes without detaching: the block is shared by the pieces
    // made so far, and only the part not yet handed out is written.
    if (size + 1 > block_.size() - used_)
        return nullptr;
    return block_.data_ptr().data() + used_;
}

QByteArray SharedTextBlock::piece(char* begin, qsizetype size)
{
    begin[size] = '\0';
    used_ += size + 1;
    QByteArray::DataPointer& whole = block_.data_ptr();
    whole.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(whole.d_ptr(), begin, size));
}

QByteArray SharedTextBlock::copy(const char* data, qsizetype size)
{
    if (size <= 0)
        return QByteArray("", 0); // empty, not null, as a copy of no bytes is
    char* at = reserve(size);
    if (!at)
        return QByteArray(data, size); // beyond the room asked for: a block of its own
    std::memcpy(at, data, size_t(size));
    return piece(at, size);
}

QByteArray ShareSlice(const QByteArray& whole, const char* begin, qsizetype size)
{
    if (size <= 0)
        return QByteArray("", 0);
    // data_ptr() hands out the bytes without detaching them.
    auto* owner = const_cast<QByteArray&>(whole).data_ptr().d_ptr();
    if (!owner)
        return QByteArray(begin, size);
    owner->ref();
    return QByteArray(QByteArray::DataPointer(owner, const_cast<char*>(begin), size));
}

} // namespace brenmoor
