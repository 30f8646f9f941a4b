// brenmoor-cli records FILE [--json]: every record decoded as a note, in file order.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/notes_format.h"
#include "storage/windows1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

struct Record {
    int index;
    int size;
    int attributes;
    DecodedRecord note;
};

QJsonObject RecordJson(const Record& record)
{
    const DecodedRecord& note = record.note;
    return QJsonObject{
        {QStringLiteral("index"), record.index},
        {QStringLiteral("size"), record.size},
        {QStringLiteral("attributes"), record.attributes},
        {QStringLiteral("category"), record.attributes & 0x0F},
        {QStringLiteral("private"), (record.attributes & int(kAttrPrivate)) != 0},
        {QStringLiteral("flags"), int(note.flags)},
        {QStringLiteral("depth"), int(note.depth)},
        {QStringLiteral("picture"), note.isPicture},
        {QStringLiteral("title"), FromWindows1252(note.title)},
        {QStringLiteral("text"), note.isPicture ? QString() : FromWindows1252(note.text)},
        {QStringLiteral("width"), note.isPicture ? note.pictureWidth : 0},
        {QStringLiteral("height"), note.isPicture ? note.pictureHeight : 0},
        {QStringLiteral("pictureSize"), note.isPicture ? int(note.pictureData.size()) : 0},
    };
}

// "  12 depth 2  cat 1  flags 0xc0  attr 0x11   845 B  private read-only expanded  Title"
QString RecordLine(const Record& record)
{
    const DecodedRecord& note = record.note;
    QStringList marks;
    if (record.attributes & int(kAttrPrivate))
        marks << QStringLiteral("private");
    if (note.isReadOnly)
        marks << QStringLiteral("read-only");
    if (note.isExpanded)
        marks << QStringLiteral("expanded");
    if (note.isPicture) {
        marks << (note.truncatedPicture ? QStringLiteral("picture (size fields missing)")
                                        : QStringLiteral("picture %1x%2, %3 bytes")
                                              .arg(note.pictureWidth)
                                              .arg(note.pictureHeight)
                                              .arg(note.pictureData.size()));
    } else {
        const qsizetype lines = note.text.count('\n') + 1;
        marks << (lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines));
    }
    return QString::asprintf("%4d depth %-2d cat %-2d flags 0x%02x attr 0x%02x %6d B  ", record.index,
                             int(note.depth), record.attributes & 0x0F, note.flags, record.attributes,
                             record.size) +
           marks.join(QLatin1Char(' ')) + QStringLiteral("  ") + QString(2 * qMax(0, int(note.depth)), u' ') +
           FromWindows1252(note.title) + QLatin1Char('\n');
}

int RunRecords(const QStringList& args)
{
    PrintCommandLine line;
    if (const int status =
            ParsePrintCommand(QStringLiteral("records"), args, QStringLiteral("The notes database."),
                              QStringLiteral("Print one JSON array."), &line);
        status >= 0)
        return status;
    const QString& path = line.path;
    int status = kExitOk;
    const std::unique_ptr<PdbFile> pdb = OpenDatabase(path, true, &status);
    if (!pdb)
        return status;

    QJsonArray array;
    QString text;
    for (int index = 0; index < pdb->entryCount; ++index) {
        RecordView view;
        if (ReadPdbRecord(*pdb, index, view) != 0) {
            PrintError(QStringLiteral("%1: can't read record %2\n").arg(path).arg(index));
            return kExitFailed;
        }
        const Record record{index, view.size, view.flags | view.category, DecodeRecord(view.data, view.size)};
        if (line.json)
            array.append(RecordJson(record));
        else
            text += RecordLine(record);
    }
    PrintOut(line.json ? QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)) : text);
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("records", "FILE [--json]", "List every record decoded as a note, in file order.",
                     brenmoor::cli::RunRecords)
