#pragma once

// A part of a byte array that shares its bytes instead of copying them: a load lets
// every title, text and picture refer to its place in the file image, so thousands
// of small allocations, and their release when the database is closed, are none.
//
// A slice reads like any other QByteArray of its size but, unlike one, is not
// followed by a terminating zero byte (the file's next byte follows it): read it by
// its size, never as a C string. It keeps the whole alive while it lives, and its
// first change copies it out (then terminated like any other copy).

#include <QByteArray>

namespace brenmoor {

// The part [begin, begin + size) of whole, sharing whole's bytes; a copy when whole
// does not own its bytes (raw data). Empty, not null, for size 0.
QByteArray ShareSlice(const QByteArray& whole, const char* begin, qsizetype size);

// Slices of one whole for a pass that makes many of them, as ShareSlice makes them:
// the whole's reference count, an atomic one, is raised once for up to `most` slices
// rather than once for each, and what no slice took is given back at the end. Used
// on one thread; whole must outlive the maker (the slices need not).
class SliceMaker {
public:
    SliceMaker(const QByteArray& whole, qsizetype most);
    ~SliceMaker();
    SliceMaker(const SliceMaker&) = delete;
    SliceMaker& operator=(const SliceMaker&) = delete;

    QByteArray slice(const char* begin, qsizetype size);

private:
    const QByteArray& whole_;
    QArrayData* owner_ = nullptr;
    qsizetype references_ = 0; // taken from the whole and not yet handed to a slice
};

} // namespace brenmoor
