#include "exchange/text_export_form.h"

#include "app/user_settings.h"
#include "exchange/text_export.h"
#include "pictures/picture_export.h"

namespace brenmoor {

ExportNotesForm::ExportNotesForm(const Profile& profile, const QString& databasePath, bool privateHidden)
    : fileName(DefaultTextExportName(databasePath)), privateEnabled_(!privateHidden)
{
    const ExportSettings saved = ReadExportSettings(profile);
    exportSubNotes = saved.exportSubNotes != 0 ? 1 : 0;
    deleteExported = saved.deleteExportedNotes != 0 ? 1 : 0;
}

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
    if (!CheckExportFileName(ui, fileName))
        return false;
    WriteExportSettings(profile, exportSubNotes, combineSubNotes, deleteExported);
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
    choice.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    choice.confirmOverwrite = true;
    return choice;
}

} // namespace brenmoor
