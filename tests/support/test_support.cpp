/*
 * Keeps the core tests free of windows and stored settings. Queued answers and paths come back in
 * the order a test pushed them, and each message or file request is recorded before its reply is
 * chosen. String and integer settings share one map under "section/key", so a number written by
 * one call can be read as text by the other. The free functions handle whole files, look up notes
 * by title and capture a save as bytes.
 */
#include "support/test_support.h"

#include "app/workspace.h"
#include "tree/note_tree.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor::test {

namespace {

std::optional<QString> takeFront(std::deque<std::optional<QString>>& queue)
{
    // An empty queue and a queued nullopt look the same to the caller: no file was chosen.
    if (queue.empty())
        return std::nullopt;
    std::optional<QString> front;
    front.swap(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

Ui::Answer ScriptedUi::message(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    shown.push_back({text, title, icon, buttons});
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    // With nothing queued, a retry question gets Cancel, so a caller that loops on Retry comes to
    // an end.
    case Buttons::RetryCancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> ScriptedUi::chooseOpenFile(const FileChoice& choice)
{
    fileChoices.push_back(choice);
    return takeFront(openFiles);
}

std::optional<QString> ScriptedUi::chooseSaveFile(const FileChoice& choice)
{
    fileChoices.push_back(choice);
    return takeFront(saveFiles);
}

QString MemoryProfile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return values.value(section + QLatin1Char('/') + key, fallback);
}

void MemoryProfile::writeString(const QString& section, const QString& key, const QString& value)
{
    values.insert(section + QLatin1Char('/') + key, value);
}

int MemoryProfile::readInt(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // A missing key and text that is no number both fail toInt, so both give the fallback.
    const int value = values.value(section + QLatin1Char('/') + key).toInt(&ok);
    return ok ? value : fallback;
}

void MemoryProfile::writeInt(const QString& section, const QString& key, int value)
{
    values.insert(section + QLatin1Char('/') + key, QString::number(value));
}

qint64 FailingDevice::writeData(const char* data, qint64 len)
{
    // With failAfter 10 and 8 bytes written, a write of 5 finds room for 2 and returns that short
    // count; the next call finds no room and returns -1.
    const qint64 room = failAfter_ - written.size();
    if (room <= 0) {
        setErrorString(QStringLiteral("Injected write failure"));
        return -1;
    }
    const qint64 taken = std::min(room, len);
    written.append(data, taken);
    return taken;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString dataPath(const QString& name)
{
    return QDir(QStringLiteral(BRENMOOR_SOURCE_DIR "/tests/data")).filePath(name);
}

TreeItem* findByTitle(const NoteTree& tree, const QByteArray& title)
{
    TreeItem* found = nullptr;
    // Returning false ends the walk; going on would let a later duplicate title replace the first
    // match.
    tree.forEach([&](TreeItem* item) {
        if (item->text() == title)
            found = item;
        return !found;
    });
    return found;
}

QByteArray savedBytes(Workspace& workspace)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed save the
    // bytes written so far are still returned.
    EXPECT_TRUE(workspace.WriteDatabaseTo(out, QStringLiteral("/notes/test.pdb")));
    return out.data();
}

} // namespace brenmoor::test
