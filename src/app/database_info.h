#pragma once

// What the Database Information dialog shows about the open database: its file,
// header and category block, each as the text of its control. Kept apart from the
// widgets so that the texts can be checked without a window.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace brenmoor {

class CurrentDatabase;

struct DatabaseInfoTexts {
    QString fileName;           // 1026
    QString name;               // 1018
    QString totalRecords;       // 1019
    QString creationTime;       // 1020
    QString modifiedTime;       // 1021
    QString backupTime;         // 1022
    QString modificationNumber; // 1023
    QString type;               // 1024
    QString creator;            // 1025
    QString appInfoSize;        // 1029
    QString categoryMask;       // 1030, empty without application information
    QStringList categoryLines;  // 1027, one per used slot in slot order
};

// The longest line of the category list: "[0xNN] " and a name of up to 15 characters.
constexpr int kCategoryLineLength = 22;

// A used slot of the category table in the application information.
struct CategorySlot {
    int slot;
    int id;
    QString name;
};

// The used category slots in slot order. A block from another program may be shorter
// than the table: slots whose name or ID lies beyond its end are left out rather than
// read from outside the block.
std::vector<CategorySlot> UsedCategorySlots(const QByteArray& appInfo);

// A header text (name, type, creator) as Unicode: its bytes up to the first zero.
QString HeaderFieldText(const QByteArray& bytes);

// A date in seconds since 1970 as "hh:mm:ss    dd-mm-yyyy" in local time.
QString DatabaseTimeText(quint32 secondsSince1970);

// The texts for the database open in database, kept at databasePath. Without an open
// database every text but the file name is empty.
DatabaseInfoTexts DescribeDatabase(const QString& databasePath, const CurrentDatabase& database);

} // namespace brenmoor
