/*
 * Holds the export dialog's choices and turns them into option bits and saved settings. The
 * constructor loads the remembered boxes and proposes a file name, browse may replace that name,
 * and accept checks it and saves the boxes. options() then supplies the bits for RunTextExport,
 * which adds the top-level bit according to the button.
 */
#include "exchange/text_export_form.h"

#include "common/settings_keys.h"
#include "exchange/text_export.h"
#include "pictures/picture_export.h"

namespace brenmoor {

ExportNotesForm::ExportNotesForm(const Profile& profile, const QString& databasePath, bool privateHidden)
    : fileName(DefaultTextExportName(databasePath)), privateEnabled_(!privateHidden)
{
    // Any non-zero stored value becomes 1, so accept writes back 0 or 1 unless the box is changed
    // to something else.
    exportSubNotes = profile.readInt(settings::kExportSection, settings::kExportSubNotesKey, 0) != 0 ? 1 : 0;
    deleteExported = profile.readInt(settings::kExportSection, settings::kDeleteExportedKey, 0) != 0 ? 1 : 0;
}

// With sub-notes and deletion ticked and combineSubNotes at its default the result is 1 + 2 + 4 =
// 7.
int ExportNotesForm::options() const
{
    int bits = 0;
    if (exportSubNotes)
        bits |= kExportSubNotes;
    if (combineSubNotes)
        bits |= kExportCombine;
    if (deleteExported)
        bits |= kExportDelete;
    // Hidden private notes are never exported, whatever the box held before.
    if (exportPrivate && privateEnabled_)
        bits |= kExportPrivate;
    return bits;
}

bool ExportNotesForm::accept(Ui& ui, Profile& profile) const
{
    // Checked before the writes, so a refused name leaves the settings as they were. exportPrivate
    // is not saved: each new form starts with it off.
    if (!CheckExportFileName(ui, fileName))
        return false;
    profile.writeInt(settings::kExportSection, settings::kExportSubNotesKey, exportSubNotes);
    profile.writeInt(settings::kExportSection, settings::kCombineSubNotesKey, combineSubNotes);
    profile.writeInt(settings::kExportSection, settings::kDeleteExportedKey, deleteExported);
    return true;
}

void ExportNotesForm::browse(Ui& ui)
{
    if (const std::optional<QString> chosen = ui.chooseSaveFile(TextExportFileChoice(fileName)))
        fileName = *chosen;
}

QString DefaultTextExportName(const QString& databasePath)
{
    return NextFreeExportName(databasePath, QString::fromLatin1(ExportNotesForm::kBaseName));
}

Ui::FileChoice TextExportFileChoice(const QString& currentName)
{
    Ui::FileChoice choice;
    choice.initialPath = currentName;
    choice.defaultExtension = QStringLiteral("txt");
    // Labels and patterns alternate between "|" signs, and "||" ends the list.
    choice.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    choice.confirmOverwrite = true;
    return choice;
}

} // namespace brenmoor
