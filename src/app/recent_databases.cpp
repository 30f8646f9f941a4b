/*
 * Keeps the recently used database paths in the Profile, newest first, under numbered keys. Loads
 * and saves reported by the session move the document's path to the front. No list is held in
 * memory: a change reads the entries, edits that copy and stores it whole.
 */
#include "app/recent_databases.h"

#include "app/database_session.h"
#include "common/ports.h"
#include "common/program.h"
#include "common/settings_keys.h"
#include "tree/notes_document.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace brenmoor {

namespace {

QString EntryKey(int number)
{
    return settings::kRecentFileKey + QString::number(number);
}

// The same file whatever way its path was written; Windows paths ignore case.
bool SameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    // Makes both paths absolute and removes steps such as "x/..", so "x/../a.pdb" and "a.pdb"
    // match.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), kCase) == 0;
}

} // namespace

RecentDatabases::RecentDatabases(Profile& profile, Ui& ui, DatabaseSession& session,
                                 const NotesDocument& document, QObject* parent)
    : QObject(parent), profile_(profile), ui_(ui), session_(session), document_(document)
{
    connect(&session_, &DatabaseSession::afterLoad, this,
            [this](DatabaseSession::LoadReason) { Remember(document_.path()); });
    connect(&session_, &DatabaseSession::afterSave, this,
            [this](DatabaseSession::SaveReason) { Remember(document_.path()); });
}

QStringList RecentDatabases::entries() const
{
    QStringList paths;
    for (int number = 1; number <= kMaxEntries; ++number) {
        const QString path = profile_.readString(settings::kRecentSection, EntryKey(number), QString());
        // Empty keys and repeats of an earlier entry are skipped, so gaps in the stored numbers do
        // no harm.
        if (!path.isEmpty() && !std::any_of(paths.cbegin(), paths.cend(),
                                            [&](const QString& known) { return SameFile(known, path); }))
            paths << path;
    }
    return paths;
}

void RecentDatabases::store(const QStringList& paths)
{
    // Writes every key, the unused ones as empty text; otherwise a shortened list would leave old
    // paths behind. With two paths, key 2 gets paths.at(1) and key 3 onwards is emptied.
    for (int number = 1; number <= kMaxEntries; ++number)
        profile_.writeString(settings::kRecentSection, EntryKey(number),
                             number <= paths.size() ? paths.at(number - 1) : QString());
    Q_EMIT entriesChanged();
}

void RecentDatabases::Remember(const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList paths = entries();
    // Taking out the known entry first makes this a move to the front, not a second copy.
    paths.removeIf([&](const QString& known) { return SameFile(known, path); });
    paths.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (paths.size() > kMaxEntries)
        paths.removeLast();
    // Repeated saves of the database already in front cause no write and no entriesChanged.
    if (paths != entries())
        store(paths);
}

void RecentDatabases::Forget(const QString& path)
{
    QStringList paths = entries();
    if (paths.removeIf([&](const QString& known) { return SameFile(known, path); }) > 0)
        store(paths);
}

int RecentDatabases::OpenRecent(const QString& path)
{
    // A missing file is dropped from the list and gives 0, the same result as a failed open.
    if (!QFileInfo(path).isFile()) {
        Forget(path);
        ui_.message(QStringLiteral("The database %1 no longer exists.\nIt has been removed from the list of "
                                   "recent databases.")
                        .arg(QDir::toNativeSeparators(path)),
                    kProgramName, Ui::Icon::Exclamation, Ui::Buttons::Ok);
        return 0;
    }
    // This does not load the trees; the entry moves to the front when afterLoad arrives.
    return session_.OpenDatabaseFile(path, true);
}

} // namespace brenmoor
