// brenmoor-cli info FILE [--json]: what the database information dialog shows.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "app/message_format.h"
#include "storage/windows1252.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

constexpr int kCategorySlots = 16;
constexpr int kCategoryNameBytes = 16;
constexpr int kCategoryNamesOffset = 2;
constexpr int kCategoryIdsOffset = kCategoryNamesOffset + kCategorySlots * kCategoryNameBytes; // 258
constexpr int kListLineLength = 22;

struct Category {
    int slot;
    int id;
    QString name;
};

// The used slots of the category table. A block too short to hold the table (names
// and IDs) has none: its bytes cannot be read as categories.
std::vector<Category> UsedCategories(const QByteArray& appInfo)
{
    std::vector<Category> categories;
    if (appInfo.size() < kCategoryIdsOffset + kCategorySlots)
        return categories;
    for (int slot = 0; slot < kCategorySlots; ++slot) {
        // A name is at most 15 characters and NUL-terminated; one filling all 16
        // bytes ends at its slot rather than running into the next.
        const QByteArray field =
            appInfo.mid(kCategoryNamesOffset + slot * kCategoryNameBytes, kCategoryNameBytes);
        const QString name = HeaderText(field);
        if (name.isEmpty())
            continue;
        categories.push_back({slot, quint8(appInfo[kCategoryIdsOffset + slot]), name});
    }
    return categories;
}

QString CategoryMask(const QByteArray& appInfo)
{
    if (appInfo.size() < 2)
        return QString();
    return QString::asprintf("0x%02x%02x", quint8(appInfo[0]), quint8(appInfo[1]));
}

// "hh:mm:ss    dd-mm-yyyy" in local time.
QString TimeText(quint32 secondsSince1970)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970)).toLocalTime();
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%02d:%02d:%02d    %02d-%02d-%04d", clock.hour(), clock.minute(), clock.second(),
                             date.day(), date.month(), date.year());
}

QJsonObject InfoJson(const PdbFile& pdb)
{
    const PdbInfo& info = pdb.info;
    QJsonArray categories;
    for (const Category& category : UsedCategories(pdb.appInfo))
        categories.append(QJsonObject{{QStringLiteral("slot"), category.slot},
                                      {QStringLiteral("id"), category.id},
                                      {QStringLiteral("name"), category.name}});
    return QJsonObject{
        {QStringLiteral("name"), HeaderText(info.nameText())},
        {QStringLiteral("attributes"), info.attributes},
        {QStringLiteral("version"), info.version},
        {QStringLiteral("creationDate"), qint64(info.creationDate)},
        {QStringLiteral("modificationDate"), qint64(info.modificationDate)},
        {QStringLiteral("backupDate"), qint64(info.backupDate)},
        {QStringLiteral("modificationNumber"), qint64(info.modificationNumber)},
        {QStringLiteral("type"), HeaderText(CodeToText(info.type))},
        {QStringLiteral("creator"), HeaderText(CodeToText(info.creator))},
        {QStringLiteral("uniqueIdSeed"), qint64(pdb.uniqueIdSeed)},
        {QStringLiteral("entryCount"), pdb.entryCount},
        {QStringLiteral("appInfoSize"), pdb.appInfoSize()},
        {QStringLiteral("sortInfoSize"), pdb.sortInfoSize()},
        {QStringLiteral("categoryMask"), CategoryMask(pdb.appInfo)},
        {QStringLiteral("categories"), categories},
    };
}

QString InfoText(const QString& path, const PdbFile& pdb)
{
    const PdbInfo& info = pdb.info;
    QString text;
    auto line = [&text](const char* label, const QString& value) {
        const QString name = QLatin1String(label);
        text +=
            (value.isEmpty() ? name : QStringLiteral("%1 %2").arg(name, -20).arg(value)) + QLatin1Char('\n');
    };
    line("Database File Name", path);
    line("DB Name", HeaderText(info.nameText()));
    line("Total Records", FormatMessage(u"%1!d!", {pdb.entryCount}));
    line("Creation Time", TimeText(info.creationDate));
    line("Modified Time", TimeText(info.modificationDate));
    line("Backup Time", TimeText(info.backupDate));
    line("Modification #", QString::number(info.modificationNumber));
    line("DB Type", HeaderText(CodeToText(info.type)));
    line("DB Creator", HeaderText(CodeToText(info.creator)));
    line("App Info Size", QString::number(pdb.appInfoSize()));
    line("Category Mask", CategoryMask(pdb.appInfo));
    line("App Info Strings", QString());
    for (const Category& category : UsedCategories(pdb.appInfo)) {
        const QString entry =
            QStringLiteral("[0x%1] %2").arg(category.id, 2, 16, QLatin1Char('0')).arg(category.name);
        text += QStringLiteral("  ") + entry.left(kListLineLength) + QLatin1Char('\n');
    }
    return text;
}

int RunInfo(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    parser.addOption(json);
    if (const int status = ParseCommandLine(parser, QStringLiteral("info"), args, 1, 1); status >= 0)
        return status;
    const QString path = parser.positionalArguments().first();
    int status = kExitOk;
    const std::unique_ptr<PdbFile> pdb = OpenDatabase(path, true, &status);
    if (!pdb)
        return status;
    if (parser.isSet(json))
        PrintOut(QString::fromUtf8(QJsonDocument(InfoJson(*pdb)).toJson(QJsonDocument::Indented)));
    else
        PrintOut(InfoText(path, *pdb));
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("info", "FILE [--json]",
                     "Show the database information: header, record count, categories.",
                     brenmoor::cli::RunInfo)
