#pragma once

// "&Recent Databases": the last eight databases opened, the most recent (the previous
// database) first, kept in the settings. A database that was opened or saved under a
// new name moves to the front; one that no longer exists goes from the list with a
// message when it is chosen.

#include <QObject>
#include <QStringList>

namespace brenmoor {

class DatabaseSession;
class NotesDocument;
class Profile;
class Ui;

class RecentDatabases : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 8;

    // Follows the session: every load and every save puts the document's path first.
    RecentDatabases(Profile& profile, Ui& ui, DatabaseSession& session, const NotesDocument& document,
                    QObject* parent = nullptr);

    QStringList entries() const;
    void Remember(const QString& path);
    void Forget(const QString& path);

    // Makes a chosen entry the open database of the session (as "&Open..." does); the
    // caller then closes the old notes and loads. 0 when it is missing (it leaves the
    // list, with a message) or cannot be opened (the session tells why).
    int OpenRecent(const QString& path);

Q_SIGNALS:
    void entriesChanged();

private:
    void store(const QStringList& paths);

    Profile& profile_;
    Ui& ui_;
    DatabaseSession& session_;
    const NotesDocument& document_;
};

} // namespace brenmoor
