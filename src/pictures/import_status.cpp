/*
 * Turns the status codes of loading and converting a bitmap into message texts and shows them as a
 * warning. An empty text stands for success, which is how the display function knows to stay
 * silent.
 */
#include "pictures/import_status.h"

#include "common/ports.h"

namespace brenmoor {

QString ImportStatusText(int status)
{
    switch (status) {
    case kImportLoaded:
    case kImportConverted:
        return {};
    case kImportEndOfFile:
        return QStringLiteral("Unexpected end of file!");
    // BmpReader also gives this status for a path that is no regular file or cannot be opened.
    case kImportFileNotFound:
        return QStringLiteral("File not found");
    case kImportInvalidFile:
        return QStringLiteral("Invalid file");
    case kImportNotABitmap:
        return QStringLiteral("File not a valid bitmap");
    case kImportNoBitmapImage:
        return QStringLiteral("File does not contain a bitmap image");
    case kImportReadError:
        return QStringLiteral("Error opening file");
    // Pixel data above BmpReader's size limit ends here too, without an allocation being tried.
    case kImportNoMemoryForRows:
        return QStringLiteral("Error allocating memory for image data");
    case kImportNotMonochrome:
        return QStringLiteral("Bitmap is not a valid monochrome image");
    case kImportCompressed:
        return QStringLiteral("Cannot open compressed bitmaps");
    case kImportUnknownHeader:
        return QStringLiteral("Unknown bitmap header detected");
    case kImportTooManyColours:
        return QStringLiteral("Bitmap contains more than 2 colours");
    case kImportNothingToConvert:
        return QStringLiteral("No bitmap available to convert");
    // The loaded rows remain after this one, so Convert can be called again with an allowed size.
    case kImportInvalidSize:
        return QStringLiteral("Invalid image size requested");
    case kImportNoMemoryForBuffer:
        return QStringLiteral("Error allocating image buffer");
    default:
        // Negative codes come from nowhere either; they get the same text.
        return QStringLiteral("Unknown error");
    }
}

void ShowImportStatus(Ui& ui, int status)
{
    const QString text = ImportStatusText(status);
    if (!text.isEmpty())
        ui.message(text, QStringLiteral("Error"), Ui::Icon::Warning, Ui::Buttons::Ok);
}

} // namespace brenmoor
