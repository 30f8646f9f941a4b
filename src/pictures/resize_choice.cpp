/*
 * Offers fixed lists of widths and heights, preselects an entry in each from the bitmap's size,
 * and turns the selected indices back into a size. The entries keep the array order, so a combo
 * index is also an array index.
 */
#include "pictures/resize_choice.h"

#include "common/message_format.h"
#include "pictures/picture_codec.h"

namespace brenmoor {

namespace {

// Relies on ascending sizes: with 100, 200, 400, a value of 150 gives index 1, and 500 gives the
// last index, 2.
template <size_t N> int FirstNotSmaller(const std::array<int, N>& sizes, int value)
{
    for (size_t i = 0; i < N; ++i)
        if (sizes[i] >= value)
            return int(i);
    return int(N) - 1;
}

template <size_t N> QStringList Entries(const std::array<int, N>& sizes)
{
    QStringList entries;
    for (int size : sizes)
        entries.append(QString::number(size));
    return entries;
}

template <size_t N> int At(const std::array<int, N>& sizes, int index)
{
    return index >= 0 && index < int(N) ? sizes[size_t(index)] : sizes[0];
}

} // namespace

ResizeChoice::ResizeChoice(const QString& path, int bitmapWidth, int bitmapHeight)
    : path_(path), bitmapWidth_(bitmapWidth), bitmapHeight_(bitmapHeight)
{
}

QString ResizeChoice::widthText() const
{
    return FormatMessage(u"%1!d!", {bitmapWidth_});
}

QString ResizeChoice::heightText() const
{
    return FormatMessage(u"%1!d!", {bitmapHeight_});
}

QStringList ResizeChoice::widthEntries()
{
    return Entries(PictureWidths);
}

QStringList ResizeChoice::heightEntries()
{
    return Entries(PictureHeights);
}

int ResizeChoice::initialWidthIndex() const
{
    return FirstNotSmaller(PictureWidths, bitmapWidth_);
}

int ResizeChoice::initialHeightIndex() const
{
    return FirstNotSmaller(PictureHeights, bitmapHeight_);
}

PictureSize ResizeChoice::chosenSize(int widthIndex, int heightIndex)
{
    // Width and height are looked up independently, so the bitmap's proportions are not kept.
    return {At(PictureWidths, widthIndex), At(PictureHeights, heightIndex)};
}

} // namespace brenmoor
