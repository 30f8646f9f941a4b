// brenmoor-cli info FILE [--json]: what the database information dialog shows.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "app/database_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

// Prints a database's header facts and categories, either as one JSON object or as aligned label
// lines. RunInfo parses the arguments, opens the file and has DescribeDatabase turn it into
// display texts once; InfoJson and InfoText then lay out those same texts. InfoJson also takes the
// PdbFile, because its dates, sizes and counts come from there as plain numbers. Both functions
// only build their result, and RunInfo prints it.
QJsonObject InfoJson(const PdbFile& pdb, const DatabaseInfoTexts& texts)
{
    const PdbInfo& info = pdb.info;
    QJsonArray categories;
    for (const CategorySlot& category : UsedCategorySlots(pdb.appInfo))
        categories.append(QJsonObject{{QStringLiteral("slot"), category.slot},
                                      {QStringLiteral("id"), category.id},
                                      {QStringLiteral("name"), category.name}});
    // The numbers as held in memory; the texts as the dialog shows them.
    return QJsonObject{
        {QStringLiteral("name"), texts.name},
        {QStringLiteral("attributes"), info.attributes},
        {QStringLiteral("version"), info.version},
        {QStringLiteral("creationDate"), qint64(info.creationDate)},
        {QStringLiteral("modificationDate"), qint64(info.modificationDate)},
        {QStringLiteral("backupDate"), qint64(info.backupDate)},
        {QStringLiteral("modificationNumber"), qint64(info.modificationNumber)},
        {QStringLiteral("type"), texts.type},
        {QStringLiteral("creator"), texts.creator},
        {QStringLiteral("uniqueIdSeed"), qint64(pdb.uniqueIdSeed)},
        {QStringLiteral("entryCount"), pdb.entryCount},
        {QStringLiteral("appInfoSize"), pdb.appInfoSize()},
        {QStringLiteral("sortInfoSize"), pdb.sortInfoSize()},
        {QStringLiteral("categoryMask"), texts.categoryMask},
        {QStringLiteral("categories"), categories},
    };
}

// The dialog's labels and texts, one per line.
QString InfoText(const DatabaseInfoTexts& texts)
{
    QString text;
    // The label is padded on the right to 20 columns: "DB Name" gets 13 spaces, then the
    // separating space, so its value starts in column 22. With an empty value the label stands
    // alone, without padding, which is how "App Info Strings" becomes a heading.
    auto line = [&text](const char* label, const QString& value) {
        const QString name = QLatin1String(label);
        text +=
            (value.isEmpty() ? name : QStringLiteral("%1 %2").arg(name, -20).arg(value)) + QLatin1Char('\n');
    };
    line("Database File Name", texts.fileName);
    line("DB Name", texts.name);
    line("Total Records", texts.totalRecords);
    line("Creation Time", texts.creationTime);
    line("Modified Time", texts.modifiedTime);
    line("Backup Time", texts.backupTime);
    line("Modification #", texts.modificationNumber);
    line("DB Type", texts.type);
    line("DB Creator", texts.creator);
    line("App Info Size", texts.appInfoSize);
    line("Category Mask", texts.categoryMask);
    line("App Info Strings", QString());
    for (const QString& entry : texts.categoryLines)
        text += QStringLiteral("  ") + entry + QLatin1Char('\n');
    return text;
}

int RunInfo(const QStringList& args)
{
    PrintCommandLine line;
    // A status of zero or more ends the command with that exit code; a negative one means the
    // arguments were accepted and line holds the path and the output choice.
    if (const int status =
            ParsePrintCommand(QStringLiteral("info"), args, QStringLiteral("The notes database."),
                              QStringLiteral("Print one JSON object."), &line);
        status >= 0)
        return status;
    int status = kExitOk;
    CurrentDatabase database;
    // database takes over the opened file. status matters only when nothing was opened: it then
    // carries the exit code for the failure.
    database.reset(OpenDatabase(line.path, true, &status));
    if (!database)
        return status;
    const DatabaseInfoTexts texts = DescribeDatabase(line.path, database);
    if (line.json)
        PrintOut(QString::fromUtf8(
            QJsonDocument(InfoJson(*database.get(), texts)).toJson(QJsonDocument::Indented)));
    else
        PrintOut(InfoText(texts));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("info", "FILE [--json]",
                     "Show the database information: header, record count, categories.",
                     brenmoor::cli::RunInfo)
