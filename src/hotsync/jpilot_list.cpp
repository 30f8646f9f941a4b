/*
 * Locates J-Pilot's folder and files, and edits its install list as raw bytes. Adding and removing
 * take the same path: read the whole list, build the new one in memory, and write it back only if
 * a line was added or dropped. Lines are compared without their ends but copied with them, so
 * entries of other programs survive byte for byte.
 */
#include "hotsync/jpilot_list.h"

#include "storage/bounded_read.h"
#include "storage/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace brenmoor {

namespace {

// A line without its end: "\n", or "\r\n" from a list edited elsewhere.
QByteArray Bare(QByteArray line)
{
    // Only one '\r' goes; any other belongs to the name.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The list's lines, each with the line end it had.
std::vector<QByteArray> SplitKeepingEnds(const QByteArray& list)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < list.size()) {
        const qsizetype end = list.indexOf('\n', start);
        // A last line without '\n' runs to the end of the bytes: "a\nb" gives "a\n" and then "b".
        const qsizetype stop = end < 0 ? list.size() : end + 1;
        lines.push_back(list.mid(start, stop - start));
        start = stop;
    }
    return lines;
}

QByteArray LineText(const QByteArray& withEnd)
{
    return Bare(withEnd.endsWith('\n') ? withEnd.chopped(1) : withEnd);
}

// The list file's bytes; empty when there is no list yet, nullopt when it cannot be
// read (or is no regular file, or is far larger than any list J-Pilot writes).
std::optional<QByteArray> ReadList(const QString& listPath, QString* error)
{
    // A missing list counts as empty: adding then creates the file, while removing finds nothing
    // to change and writes nothing.
    if (!QFileInfo::exists(listPath))
        return QByteArray();
    constexpr qint64 kListLimit = 16 << 20;
    QByteArray bytes;
    const BoundedRead result = ReadBoundedFile(listPath, kListLimit, &bytes, error);
    if (result == BoundedRead::Ok)
        return bytes;
    // For these two results the text ReadBoundedFile left in *error is kept; the others get their
    // text here.
    if (result != BoundedRead::CannotOpen && result != BoundedRead::ReadError)
        *error = QString::fromLatin1(BoundedReadText(result));
    return std::nullopt;
}

bool WriteList(const QString& listPath, const QByteArray& bytes, QString* error)
{
    return SafeWriteFile(listPath, bytes, error);
}

} // namespace

QString JPilotHomeFromEnvironment()
{
    // A JPILOT_HOME that is set but empty counts as not set.
    const QString base =
        qEnvironmentVariableIsEmpty("JPILOT_HOME") ? QDir::homePath() : qEnvironmentVariable("JPILOT_HOME");
    return QDir(base).filePath(QStringLiteral(".jpilot"));
}

QString JPilotInstallPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("brenmoor/CorvellDB.PDB"));
}

QString JPilotListPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("jpilot_to_install"));
}

QByteArray JPilotListLine(const QString& path)
{
    // The path is made absolute so that the line does not depend on the working directory, and is
    // encoded as the system encodes file names. Removing a line needs the same bytes that were
    // added.
    return QFile::encodeName(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QByteArray WithInstallLine(const QByteArray& list, const QByteArray& line, bool* changed)
{
    for (const QByteArray& existing : SplitKeepingEnds(list)) {
        if (LineText(existing) == line) {
            *changed = false;
            return list;
        }
    }
    QByteArray result = list;
    // Without this '\n' the new name would run into an unfinished last line: "a" plus "b" would
    // become "ab".
    if (!result.isEmpty() && !result.endsWith('\n'))
        result += '\n';
    result += line + '\n';
    *changed = true;
    return result;
}

QByteArray WithoutInstallLine(const QByteArray& list, const QByteArray& line, bool* changed)
{
    QByteArray result;
    *changed = false;
    for (const QByteArray& existing : SplitKeepingEnds(list)) {
        if (LineText(existing) == line)
            *changed = true;
        else
            result += existing;
    }
    return *changed ? result : list;
}

bool AddToInstallList(const QString& listPath, const QByteArray& line, QString* error)
{
    const std::optional<QByteArray> list = ReadList(listPath, error);
    if (!list)
        return false;
    bool changed = false;
    const QByteArray updated = WithInstallLine(*list, line, &changed);
    // An unchanged list is a success without a write.
    return !changed || WriteList(listPath, updated, error);
}

bool RemoveFromInstallList(const QString& listPath, const QByteArray& line, QString* error)
{
    const std::optional<QByteArray> list = ReadList(listPath, error);
    if (!list)
        return false;
    bool changed = false;
    const QByteArray updated = WithoutInstallLine(*list, line, &changed);
    return !changed || WriteList(listPath, updated, error);
}

} // namespace brenmoor
