#include "storage/shared_slice.h"

#include <limits>

namespace brenmoor {

namespace {

// data_ptr() hands out the bytes without detaching them.
QArrayData* OwnerOf(const QByteArray& whole)
{
    return const_cast<QByteArray&>(whole).data_ptr().d_ptr();
}

QByteArray SliceOf(QArrayData* owner, const char* begin, qsizetype size)
{
    return QByteArray(
        QByteArray::DataPointer(static_cast<QTypedArrayData<char>*>(owner), const_cast<char*>(begin), size));
}

} // namespace

QByteArray ShareSlice(const QByteArray& whole, const char* begin, qsizetype size)
{
    if (size <= 0)
        return QByteArray("", 0);
    QArrayData* owner = OwnerOf(whole);
    if (!owner)
        return QByteArray(begin, size);
    owner->ref();
    return SliceOf(owner, begin, size);
}

SliceMaker::SliceMaker(const QByteArray& whole, qsizetype most) : whole_(whole), owner_(OwnerOf(whole))
{
    // The count is an int, and whole holds one of its references already.
    if (owner_ && most > 0 && most < std::numeric_limits<int>::max() / 2) {
        owner_->ref_.fetchAndAddRelaxed(int(most));
        references_ = most;
    }
}

SliceMaker::~SliceMaker()
{
    // Never the last references: whole keeps its own.
    if (references_ > 0)
        owner_->ref_.fetchAndSubRelease(int(references_));
}

QByteArray SliceMaker::slice(const char* begin, qsizetype size)
{
    if (size <= 0 || references_ == 0)
        return ShareSlice(whole_, begin, size);
    --references_;
    return SliceOf(owner_, begin, size);
}

} // namespace brenmoor
