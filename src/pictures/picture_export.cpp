/*
 * Turns a picture note into a one-bit-per-pixel bitmap file and finds a name to save it under.
 * BuildPictureBmp assembles the whole file in memory from the record's packed data, the
 * WritePictureBmp overloads pass those bytes to SafeWriteFile, and ExportSelectedPicture reaches
 * them through the item selected in the visible tree. An empty array stands for a record that
 * cannot be exported, and the writers turn it into 0. The other functions supply the export
 * dialog's name, settings and check.
 */
#include "pictures/picture_export.h"

#include "pictures/picture_codec.h"
#include "storage/safe_write.h"
#include "tree/core_context.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <new>

namespace brenmoor {

namespace {

void PutLe16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

// qToLittleEndian can store to any address, which is needed because the 32-bit fields start at
// offsets such as 2 and 10 that are not multiples of 4.
void PutLe32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

bool CanOpenForReading(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

QByteArray BuildPictureBmp(const NoteRecord& record)
{
    if (record.isPicture != 1)
        return {};
    const int width = record.pictureWidth;
    const int height = record.pictureHeight;
    // A claim beyond the largest picture the format allows is a damaged record: it is
    // shown clipped, but never written out as if it were a picture of that size.
    if (UnpackedPictureBytes(width, height) < 0 || IsPictureClipped(record))
        return {};
    const int rowBytes = PictureRowBytes(width);
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 200 gives 25 bytes and 3 of
    // padding; 160 gives 20, where the outer % 4 turns 4 into 0.
    const int pad = (4 - rowBytes % 4) % 4;
    const qint64 imageSize = qint64(rowBytes + pad) * height;
    if (imageSize + kBmpHeaderBytes > qint64(std::numeric_limits<int>::max()))
        return {};

    QByteArray file;
    try {
        const QByteArray rows = UnpackPicture(record.pictureData, width, height, true);
        // The zero fill already sets what is not written below: the reserved words, the
        // compression field (0, uncompressed), the resolution and the padding after each row.
        file = QByteArray(qsizetype(kBmpHeaderBytes + imageSize), char(0));
        char* h = file.data();
        h[0] = 'B';
        h[1] = 'M';
        PutLe32(h + 2, quint32(kBmpHeaderBytes + imageSize));
        PutLe32(h + 10, kBmpHeaderBytes);
        PutLe32(h + 14, 40);
        PutLe32(h + 18, quint32(width));
        PutLe32(h + 22, quint32(height));
        PutLe16(h + 26, 1);
        PutLe16(h + 28, 1);
        PutLe32(h + 34, quint32(imageSize));
        PutLe32(h + 46, 2);
        PutLe32(h + 50, 2);
        // Palette entry 0 black (all zero), entry 1 white.
        h[58] = char(0xFF);
        h[59] = char(0xFF);
        h[60] = char(0xFF);
        char* pixels = h + kBmpHeaderBytes;
        // A positive height in the header means that the bottom row comes first, so j = 0 copies
        // row height - 1 of the unpacked picture.
        for (int j = 0; j < height; ++j) {
            const char* source = rows.constData() + qsizetype(height - 1 - j) * rowBytes;
            std::copy(source, source + rowBytes, pixels + qsizetype(j) * (rowBytes + pad));
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    return file;
}

int WritePictureBmp(const NoteRecord& record, const QString& path, QString* reason)
{
    const QByteArray bytes = BuildPictureBmp(record);
    // No write is attempted in this case, so *reason keeps whatever the caller had in it.
    if (bytes.isEmpty() || path.isEmpty())
        return 0;
    return SafeWriteFile(path, bytes, reason) ? 1 : 0;
}

int WritePictureBmp(const CoreContext& workspace, const TreeItem* item, const QString& path, QString* reason)
{
    if (!item)
        return 0;
    return WritePictureBmp(workspace.document().mainStore().get(item->data()), path, reason);
}

QString NextFreeExportName(const QString& databasePath, const QString& baseName)
{
    // The folder ends at the last separator; '\\' as the Windows program wrote it, and
    // '/' so that the same rule holds for paths on other systems.
    const qsizetype backslash = databasePath.lastIndexOf(QLatin1Char('\\'));
    const qsizetype slash = databasePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype cut = std::max(backslash, slash);
    QString name = cut < 0 ? baseName : databasePath.left(cut + 1) + baseName;

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // In "Export001.bmp" the dot is at 9 and the counter starts at 7, so "01" becomes "02". The
    // check below also stops a dot in the folder part from having the folder's own characters
    // replaced.
    const qsizetype digits = dot - 2;
    if (digits < 0 || (cut >= 0 && digits <= cut))
        return name; // no room for the counter: offer the base name
    // A name counts as taken when its file opens for reading. Step 100 writes "00" and step 101
    // "01"; the name written at step 999 is returned untested.
    for (int counter = 2; counter <= 999 && CanOpenForReading(name); ++counter)
        name.replace(digits, 2, QStringLiteral("%1").arg(counter % 100, 2, 10, QLatin1Char('0')));
    return name;
}

QString DefaultPictureExportName(const CoreContext& workspace)
{
    return NextFreeExportName(workspace.document().path(), QStringLiteral("Export001.bmp"));
}

Ui::FileChoice PictureExportFileChoice(const QString& currentName)
{
    Ui::FileChoice choice;
    choice.initialPath = currentName;
    choice.defaultExtension = QStringLiteral("bmp");
    choice.filter = QStringLiteral("Image Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");
    choice.confirmOverwrite = true;
    return choice;
}

bool CheckExportFileName(Ui& ui, const QString& fileName)
{
    if (!fileName.isEmpty())
        return true;
    ui.message(QStringLiteral("Error : Need a valid export file name to continue !"), QStringLiteral("Error"),
               Ui::Icon::Information, Ui::Buttons::Ok);
    return false;
}

int ExportSelectedPicture(const CoreContext& workspace, const QString& fileName, QString* reason)
{
    if (fileName.isEmpty())
        return 0;
    return WritePictureBmp(workspace, workspace.document().visibleTree().selectedItem(), fileName, reason);
}

} // namespace brenmoor
