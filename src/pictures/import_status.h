#pragma once

// Why a bitmap could (not) be read or converted, and the message shown for it.

#include <QString>

namespace brenmoor {

class Ui;

enum ImportStatus : int {
    kImportLoaded = 0,
    kImportEndOfFile = 1,
    kImportFileNotFound = 2,
    kImportInvalidFile = 3, // never produced; kept for its message
    kImportNotABitmap = 4,
    kImportNoBitmapImage = 5,
    kImportReadError = 6,
    kImportNoMemoryForRows = 7,
    kImportNotMonochrome = 8,
    kImportCompressed = 9,
    kImportUnknownHeader = 10,
    kImportTooManyColours = 11,
    kImportNothingToConvert = 12,
    kImportInvalidSize = 13,
    kImportNoMemoryForBuffer = 14,
    kImportConverted = 15,
};

// The message of a status; empty for the two success codes (0 and 15).
QString ImportStatusText(int status);

// Shows the status's message (title "Error", warning icon, OK); nothing for success.
void ShowImportStatus(Ui& ui, int status);

} // namespace brenmoor
