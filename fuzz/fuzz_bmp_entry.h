#pragma once

// One fuzz input for the bitmap reader and the picture conversion: read the bytes as
// a bitmap file, convert what loads at a size picked from the input, and check that
// the packed result unpacks to the canvas and survives a write and a re-read. The
// bytes are also fed to the unpacker as a packed stream and to the packer as rows.
// Shared by the libFuzzer target and the test that replays the corpus and crashes.

#include "pictures/bitmap_importer.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_export.h"

#include <QBuffer>
#include <QByteArray>

namespace brenmoor::fuzz {

// Returns false when an invariant does not hold (the fuzzer aborts on it).
inline bool FuzzOneBitmap(const QByteArray& input)
{
    // Copy into a block of exactly the input's size, so the sanitizer sees overreads.
    QByteArray bytes(input.constData(), input.size());

    // The bytes as a packed stream of a picture of every allowed width.
    const int width = PictureWidths[size_t(bytes.size()) % PictureWidths.size()];
    if (UnpackPicture(bytes, width, 125, false).size() != width / 8 * 125)
        return false;
    // The bytes as unpacked rows.
    if (!bytes.isEmpty() && bytes.size() <= 1 << 16) {
        const QByteArray packed = PackPicture(bytes);
        if (UnpackPicture(packed, 8, int(bytes.size()), false) != bytes)
            return false;
    }

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BitmapImporter importer;
    const int loaded = importer.Load(device, QStringLiteral("fuzz.bmp"));
    if (loaded != 1) {
        const int status = importer.status();
        return loaded == 0 && status >= 1 && status <= 11 && status != kImportInvalidFile &&
               !importer.reader().hasRows() && importer.Convert(160, 125) == 0 &&
               importer.status() == kImportNothingToConvert;
    }
    const BmpReader& reader = importer.reader();
    if (reader.rows().size() != qsizetype(reader.rowBytes()) * reader.height() || reader.paletteCount() != 2)
        return false;

    const int pictureWidth = PictureWidths[size_t(quint8(bytes.back())) % PictureWidths.size()];
    const int pictureHeight = PictureHeights[size_t(quint8(bytes.front())) % PictureHeights.size()];
    if (importer.Convert(pictureWidth, pictureHeight) != 1 || importer.status() != kImportConverted)
        return false;
    const PictureInfo* info = importer.GetPictureInfo();
    if (!info || info->size != info->data.size() || info->width != pictureWidth ||
        info->height != pictureHeight)
        return false;
    const QByteArray canvas = UnpackPicture(info->data, pictureWidth, pictureHeight, false);
    if (canvas != importer.canvas())
        return false;

    NoteRecord note;
    note.isPicture = 1;
    note.pictureWidth = pictureWidth;
    note.pictureHeight = pictureHeight;
    note.pictureData = info->data;
    QByteArray file = BuildPictureBmp(note);
    QBuffer written(&file);
    written.open(QIODevice::ReadOnly);
    BitmapImporter again;
    if (again.Load(written, QStringLiteral("again.bmp")) != 1 ||
        again.Convert(pictureWidth, pictureHeight) != 1)
        return false;
    return again.GetPictureInfo()->data == info->data;
}

} // namespace brenmoor::fuzz
