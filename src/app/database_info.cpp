/*
 * Turns the open database's header fields and application info block into display strings.
 * DescribeDatabase gathers the raw values, sends text through HeaderFieldText and dates through
 * DatabaseTimeText, and has CategoryLines format what UsedCategorySlots finds. No state is kept
 * between calls. The category table is read at fixed offsets, so a short block gives fewer
 * categories rather than an error.
 */
#include "app/database_info.h"

#include "common/message_format.h"
#include "storage/pdb_file.h"
#include "storage/windows1252.h"

#include <QDateTime>

namespace brenmoor {

namespace {

constexpr int kCategorySlots = 16;
constexpr int kCategoryNameBytes = 16;
constexpr int kCategoryNamesOffset = 2;
constexpr int kCategoryIdsOffset = kCategoryNamesOffset + kCategorySlots * kCategoryNameBytes; // 258

// One list line per used category slot.
QStringList CategoryLines(const QByteArray& appInfo)
{
    QStringList lines;
    for (const CategorySlot& category : UsedCategorySlots(appInfo)) {
        const QString line = QString::asprintf("[0x%02x] ", unsigned(category.id)) + category.name;
        // The cut counts the seven characters of the "[0x01] " prefix too, so a long name loses
        // its end, never its id.
        lines.append(line.left(kCategoryLineLength));
    }
    return lines;
}

} // namespace

QString HeaderFieldText(const QByteArray& bytes)
{
    // The first zero byte ends the text, and whatever follows it in the field is ignored.
    const qsizetype end = bytes.indexOf('\0');
    return FromWindows1252(end >= 0 ? bytes.left(end) : bytes);
}

std::vector<CategorySlot> UsedCategorySlots(const QByteArray& appInfo)
{
    std::vector<CategorySlot> used;
    for (int slot = 0; slot < kCategorySlots; ++slot) {
        const int nameOffset = kCategoryNamesOffset + slot * kCategoryNameBytes;
        const int idOffset = kCategoryIdsOffset + slot;
        // The ids lie after all the names, so this one check covers both reads. A 260-byte block
        // holds ids at 258 and 259 and yields slots 0 and 1 at most.
        if (idOffset >= appInfo.size())
            break;
        // A name filling all 16 bytes has no terminator; it ends with its slot.
        const QString name = HeaderFieldText(appInfo.mid(nameOffset, kCategoryNameBytes));
        // An empty name marks a free slot. The slot number is stored with each entry because
        // skipped slots make it differ from the position in the list.
        if (!name.isEmpty())
            used.push_back({slot, quint8(appInfo[idOffset]), name});
    }
    return used;
}

QString DatabaseTimeText(quint32 secondsSince1970)
{
    // Qt converts every date of the stored range, including those that fall before
    // 1970 in local time west of Greenwich; only a failed conversion has no digits.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970), Qt::UTC).toLocalTime();
    if (!local.isValid())
        return QStringLiteral("(unknown)");
    const QTime time = local.time();
    const QDate date = local.date();
    return QString::asprintf("%02d:%02d:%02d    %02d-%02d-%04d", time.hour(), time.minute(), time.second(),
                             date.day(), date.month(), date.year());
}

DatabaseInfoTexts DescribeDatabase(const QString& databasePath, const CurrentDatabase& database)
{
    DatabaseInfoTexts texts;
    texts.fileName = databasePath;
    const PdbFile* pdb = database.get();
    // Without an open database only the file name is filled in.
    if (!pdb)
        return texts;
    const PdbInfo& info = database.currentInfo();
    texts.name = HeaderFieldText(info.nameText());
    texts.totalRecords = FormatMessage(u"%1!d!", {pdb->entryCount});
    texts.creationTime = DatabaseTimeText(info.creationDate);
    texts.modifiedTime = DatabaseTimeText(info.modificationDate);
    texts.backupTime = DatabaseTimeText(info.backupDate);
    // "%ld" of the 32-bit field, as the handheld's own tools show it.
    texts.modificationNumber = QString::number(qint32(info.modificationNumber));
    texts.type = HeaderFieldText(CodeToText(info.type));
    texts.creator = HeaderFieldText(CodeToText(info.creator));
    const QByteArray& appInfo = pdb->appInfo;
    texts.appInfoSize = QString::number(appInfo.size());
    // The mask is shown in stored byte order: bytes 0x00 and 0x1f give 0x001f.
    if (appInfo.size() >= 2)
        texts.categoryMask =
            QString::asprintf("0x%02x%02x", unsigned(quint8(appInfo[0])), unsigned(quint8(appInfo[1])));
    texts.categoryLines = CategoryLines(appInfo);
    return texts;
}

} // namespace brenmoor
