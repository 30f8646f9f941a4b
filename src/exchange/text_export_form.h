#pragma once

// The rules of ExportNotesDialog (dialog 182) without its window: the check boxes'
// values as the settings give them, the default file name, the option bits, the
// file-name check of the three export buttons and the settings they write.

#include "common/ports.h"

#include <QString>

namespace brenmoor {

class ExportNotesForm {
public:
    // The buttons that close the dialog with an export, by their ids.
    enum Button : int { ExportCategory = 1071, ExportSelected = 1072, ExportAll = 1073 };
    static constexpr int kHelpContext = 66609;
    static constexpr const char* kBaseName = "Export001.txt";

    // privateHidden: private notes are hidden, so they cannot be exported.
    ExportNotesForm(const Profile& profile, const QString& databasePath, bool privateHidden);

    int exportSubNotes = 0;  // 1074
    int combineSubNotes = 1; // 1075, disabled and always ticked
    int deleteExported = 0;  // 1076
    int exportPrivate = 0;   // 1077
    QString fileName;        // 1078

    bool privateEnabled() const { return privateEnabled_; }
    // Bits 0 to 3 of the export options.
    int options() const;

    // An export button: with an empty file name shows the file-name error and returns
    // false (the dialog stays); otherwise writes the remembered settings.
    bool accept(Ui& ui, Profile& profile) const;
    // "&Browse File...": the save dialog from the current name; keeps it on Cancel.
    void browse(Ui& ui);

private:
    bool privateEnabled_ = true;
};

// The name the dialog offers: "Export001.txt", or the next free one, beside the database.
QString DefaultTextExportName(const QString& databasePath);
// The save dialog of "&Browse File..." for the current name.
Ui::FileChoice TextExportFileChoice(const QString& currentName);

} // namespace brenmoor
