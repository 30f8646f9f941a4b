// brenmoor-cli categories FILE [--json]: the sixteen slots of the category block with
// their names, IDs and name-changed bits, and the last category ID handed out.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "categories/category_block.h"
#include "storage/windows1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

namespace block = category_block;

// Prints the slots either as JSON or as a text table, reading the database without changing it.
// The exit status is kExitOk only once the whole listing has been printed.
int RunCategories(const QStringList& args)
{
    PrintCommandLine line;
    // A status of 0 or more ends the command here with that status; a negative one means the
    // arguments were read and the work goes on.
    if (const int status = ParsePrintCommand(QStringLiteral("categories"), args,
                                             QStringLiteral("The notes database (.pdb)."),
                                             QStringLiteral("Print JSON instead of a table."), &line);
        status >= 0)
        return status;
    // Starts as a failure and is passed to OpenDatabase, so the return below has a status to give
    // when no database comes back.
    int status = kExitFailed;
    const std::unique_ptr<PdbFile> pdb = OpenDatabase(line.path, true, &status);
    if (!pdb)
        return status;
    const QByteArray& appInfo = pdb->appInfo;
    // The slot reads below rely on a whole block, so a shorter application information has to stop
    // here.
    if (!block::Holds(appInfo)) {
        PrintError(QStringLiteral("%1: no category table (application information of %2 bytes, %3 needed)\n")
                       .arg(line.path)
                       .arg(appInfo.size())
                       .arg(block::kBlockBytes));
        return kExitFailed;
    }

    if (line.json) {
        QJsonArray slots;
        for (int slot = 0; slot < block::kSlots; ++slot) {
            // Free slots are listed too, marked by "used" being false, so an element's position in
            // the array equals its slot number.
            slots.append(QJsonObject{
                {QStringLiteral("slot"), slot},
                {QStringLiteral("id"), int(block::Id(appInfo, slot))},
                {QStringLiteral("name"), FromWindows1252(block::Name(appInfo, slot))},
                {QStringLiteral("renamed"), block::IsRenamed(appInfo, slot)},
                {QStringLiteral("used"), !block::IsFree(appInfo, slot)},
            });
        }
        const QJsonObject root{{QStringLiteral("slots"), slots},
                               {QStringLiteral("lastId"), int(block::LastId(appInfo))}};
        PrintOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
        return kExitOk;
    }

    QString text = QStringLiteral("slot   id  renamed  name\n");
    for (int slot = 0; slot < block::kSlots; ++slot) {
        const QString name = block::IsFree(appInfo, slot) ? QStringLiteral("(free)")
                                                          : FromWindows1252(block::Name(appInfo, slot));
        // The widths follow the heading: four columns for the slot, three for the ID, and seven,
        // left-aligned, for the renamed mark. The name goes in last because each arg() replaces
        // the lowest-numbered marker left in the text, so a name that contains "%1" is printed as
        // it is.
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(slot, 4)
                    .arg(block::Id(appInfo, slot), 3)
                    .arg(block::IsRenamed(appInfo, slot) ? QStringLiteral("yes") : QStringLiteral("no "), -7)
                    .arg(name);
    }
    text += QStringLiteral("last id: %1\n").arg(block::LastId(appInfo));
    PrintOut(text);
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

// This stands outside the namespaces, so the handler is named in full; being in an unnamed
// namespace, it can be reached that way only from this source file.
BRENMOOR_CLI_COMMAND("categories", "FILE [--json]",
                     "Print the category slots (name, ID, renamed bit, free or used) and the last ID.",
                     brenmoor::cli::RunCategories)
