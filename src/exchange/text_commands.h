#pragma once

// The text exchange commands on the open database: "&Export..." for a text note once
// its dialog has closed, and "&Note..." (import a text file). Notes are created and
// removed through the notes document's mutators.

#include "exchange/text_export.h"
#include "exchange/text_export_form.h"
#include "exchange/text_import.h"

#include <QDateTime>
#include <QString>

namespace brenmoor {

class CoreContext;
class DisplayRefresh;

// For the lifetime of the object the visible tree shows every note that is not
// hidden (the Display filter on "ALL", the wait cursor on); afterwards the user's view
// comes back: the filter and the selected note (the first note when it was deleted).
// An export of the whole database runs inside it.
class AllNotesShown {
public:
    AllNotesShown(CoreContext& context, DisplayRefresh& refresh);
    ~AllNotesShown();
    AllNotesShown(const AllNotesShown&) = delete;
    AllNotesShown& operator=(const AllNotesShown&) = delete;

private:
    CoreContext& context_;
    DisplayRefresh& refresh_;
    int filter_ = 0;
    bool hadSelection_ = false;
    qint32 selectedNoteId_ = 0;
};

// The export of the button that closed ExportNotesDialog with options (bits 0 to 3):
// "Export &All" shows every category meanwhile and puts the user's view back after;
// "Export &Category" takes the top-level notes the tree shows; "Export &Selected" the
// selected note. The deletion step runs only once the file is in place.
ExportOutcome RunTextExport(CoreContext& context, DisplayRefresh& refresh, ExportNotesForm::Button button,
                            int options, const QString& fileName,
                            const QDateTime& now = QDateTime::currentDateTime());

// The whole import of path after anchor: the notes are made, the first one selected
// and shown.
ImportOutcome ImportTextFileAfter(CoreContext& context, const QString& path, TreeItem* anchor);

// "&Note...": the file dialog, then the import after the selected note.
ImportOutcome ImportTextFileCommand(CoreContext& context);

} // namespace brenmoor
