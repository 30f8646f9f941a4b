#include "storage/shared_slice.h"

namespace brenmoor {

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
