#pragma once

// Writing a picture note as a monochrome Windows bitmap file (62-byte header,
// 40-byte info header, black/white palette, rows bottom-up in display polarity),
// and the default name of an export file.

#include "common/ports.h"
#include "storage/note_record.h"

#include <QByteArray>
#include <QString>

namespace brenmoor {

class TreeItem;
class CoreContext;

constexpr int kBmpHeaderBytes = 62;

// The whole bitmap file of a picture note; empty when the record is not a picture
// note or has no valid size (below 1, or beyond the largest picture the format allows).
QByteArray BuildPictureBmp(const NoteRecord& record);

// Writes BuildPictureBmp to path through the safe writer, so a failure never leaves a
// partial file over an existing one. 1 when written, 0 otherwise (with the system's
// reason in *reason when the file could not be written).
int WritePictureBmp(const NoteRecord& record, const QString& path, QString* reason = nullptr);
// The same for the note of a visible-tree item (null: 0).
int WritePictureBmp(const CoreContext& workspace, const TreeItem* item, const QString& path,
                    QString* reason = nullptr);

// The default export file name: baseName (e.g. "Export001.bmp") in the database's
// folder, or alone when databasePath has no folder. While a file of that name exists,
// the two characters before the last dot count on 02, 03, ... 99, 00, 01, ... (a
// hundreds place is counted but not written) for at most 998 further names; the last
// name tried is offered when all exist.
QString NextFreeExportName(const QString& databasePath, const QString& baseName);

// --- The ExportPictureDialog's rules, for the GUI ---

// The name the dialog offers: "Export001.bmp" (or the next free one) beside the database.
QString DefaultPictureExportName(const CoreContext& workspace);
// "&Browse File...": the file-save dialog's settings for the current name.
Ui::FileChoice PictureExportFileChoice(const QString& currentName);
// "Export &Picture" with an empty name shows the file-name error and returns false.
bool CheckExportFileName(Ui& ui, const QString& fileName);
// The export command for the selected picture note: 1 when the file was written. A
// file that cannot be written gives no message, as the program always did.
int ExportSelectedPicture(const CoreContext& workspace, const QString& fileName, QString* reason = nullptr);

} // namespace brenmoor
