#pragma once

// Picture notes as PNG files, through libpng: a 1-bit image with a black and white
// palette. Reading accepts any PNG libpng reads whose size is one a picture note can
// have; pixels darker than middle grey become black.

#include <QByteArray>

namespace brenmoor {

struct PngPicture {
    int width = 0;
    int height = 0;
    QByteArray packed; // the picture's packed form, as a NoteRecord holds it
};

// The PNG file of a packed picture; empty when the size is not valid or encoding fails.
QByteArray EncodePicturePng(const QByteArray& packed, int width, int height);

// The picture in a PNG file; false when the bytes are not a PNG libpng can read or its
// size is not one of the picture sizes (the reason, in English, in *error).
bool DecodePicturePng(const QByteArray& png, PngPicture* picture, QString* error);

} // namespace brenmoor
