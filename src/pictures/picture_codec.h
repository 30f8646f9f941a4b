#pragma once

// The two forms of a monochrome picture: unpacked rows of ceil(width / 8) bytes (most
// significant bit leftmost) and the packed run-length form that NoteRecords and
// database records hold.
//
// Record polarity: bit 1 is black. Display polarity (screen bitmaps, written bitmap
// files): every byte inverted, bit 0 is black.
//
// Packet: control C (bits 7..2 fill repeat - 1, bit 0 bit 8 of the literal length),
// literal length low byte, the literal bytes, the fill byte.

#include "storage/note_record.h"

#include <QByteArray>

#include <array>

namespace brenmoor {

// The only sizes a converted bitmap becomes, in the order the resize dialog lists them.
inline constexpr std::array<int, 5> PictureWidths{160, 320, 480, 640, 800};
inline constexpr std::array<int, 4> PictureHeights{125, 250, 375, 500};

// The largest picture the format allows. A damaged record may claim up to 65535 by
// 65535 pixels (537 MB unpacked); the program unpacks and shows at most this much.
inline constexpr int kMaxPictureWidth = 800;
inline constexpr int kMaxPictureHeight = 500;

bool IsPictureWidth(int width);
bool IsPictureHeight(int height);

// Bytes of one unpacked row: ceil(width / 8); 0 for a width below 1.
int PictureRowBytes(int width);
// Bytes of the whole unpacked picture, or -1 when width or height is below 1 or the
// size does not fit a QByteArray.
qsizetype UnpackedPictureBytes(int width, int height);

// Decodes packets into exactly PictureRowBytes(width) * height bytes. Output beyond
// the picture is discarded; a packed stream that ends early (or a truncated packet)
// leaves the rest of the picture white. With invert, every byte is inverted (display
// polarity). Empty for a width or height below 1, or when there is no memory for the
// picture.
QByteArray UnpackPicture(const char* packed, qsizetype packedSize, int width, int height, bool invert);
QByteArray UnpackPicture(const QByteArray& packed, int width, int height, bool invert);

// Encodes byteCount unpacked bytes into packets (the program's exact packet choice,
// so that a packed picture is byte-identical to what the handheld's companion wrote).
QByteArray PackPicture(const char* rows, qsizetype byteCount);
QByteArray PackPicture(const QByteArray& rows);

// The size a picture is unpacked and shown at: its own, clipped to the largest picture
// the format allows (the top left part of a larger claim).
int ShownPictureWidth(const NoteRecord& record);
int ShownPictureHeight(const NoteRecord& record);
// Whether the record claims more than the shown size.
bool IsPictureClipped(const NoteRecord& record);

// The pane's picture branch: the record's picture unpacked in display polarity, at
// the shown size: PictureRowBytes(ShownPictureWidth) * ShownPictureHeight bytes. Only
// the rows shown are decoded, so a damaged claim costs no more than a valid picture.
// Empty for a note that is not a picture or has no valid size.
QByteArray UnpackForDisplay(const NoteRecord& record);

} // namespace brenmoor
