#pragma once

// "Export &As..." in the outline formats: the notes of a range, under the text
// export's private-note rules, written as OPML, Markdown or one HTML page. OPML and
// Markdown files get their picture notes as PNG files beside them, named after the
// file ("notes.opml" -> "notes-1.png", "notes-2.png", ...); the HTML page embeds
// them. Every file is written whole or not at all; the pictures first, so that a file
// never names a picture that is not there.

#include "exchange/export_range.h"
#include "exchange/outline_model.h"

#include <QString>

namespace brenmoor {

class CoreContext;
class DisplayRefresh;

enum class OutlineFormat { Opml, Markdown, Html };

struct OutlineExportRequest {
    OutlineFormat format = OutlineFormat::Opml;
    ExportRange range; // its private notes are ignored while private notes are hidden
    QString path;
    bool replace = true; // false: refuse when the file or a picture file exists
};

// The usual extension of a format ("opml", "md", "html").
QString OutlineFormatExtension(OutlineFormat format);

// Exports the request's range of the visible tree (the whole database with every
// category shown meanwhile, refresh putting the user's view back afterwards); failures
// are reported to the user. Returns whether the files were written.
bool ExportOutline(CoreContext& context, DisplayRefresh& refresh, const OutlineExportRequest& request);

// The files of an outline: names its pictures, writes them and then the file itself.
// Returns false with the reason in *error (nothing of the failed file is written).
bool WriteOutlineFiles(Outline outline, const OutlineHead& head, OutlineFormat format, const QString& path,
                       bool replace, QString* error);

} // namespace brenmoor
