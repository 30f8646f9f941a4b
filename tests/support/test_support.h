#pragma once

// Scripted ports and small fixtures shared by the core tests.

#include "common/ports.h"

#include <QByteArray>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <vector>

namespace brenmoor {
class NoteTree;
class TreeItem;
class Workspace;
} // namespace brenmoor

namespace brenmoor::test {

// A Ui whose answers are queued by the test and whose messages are recorded.
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    void setNextAnswer(Answer answer) { answers.push_back(answer); }
    void setNextOpenFile(std::optional<QString> path) { openFiles.push_back(std::move(path)); }
    void setNextSaveFile(std::optional<QString> path) { saveFiles.push_back(std::move(path)); }

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override { ++beeps; }
    std::optional<QString> chooseOpenFile(const FileChoice& choice) override;
    std::optional<QString> chooseSaveFile(const FileChoice& choice) override;

    std::vector<Shown> shown;
    std::vector<FileChoice> fileChoices;
    std::deque<Answer> answers; // unqueued questions get Ok / Yes
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<QString>> saveFiles;
    int beeps = 0;
};

// Settings kept in memory.
class MemoryProfile : public Profile {
public:
    QString readString(const QString& section, const QString& key, const QString& fallback) const override;
    void writeString(const QString& section, const QString& key, const QString& value) override;
    int readInt(const QString& section, const QString& key, int fallback) const override;
    void writeInt(const QString& section, const QString& key, int value) override;
    QMap<QString, QString> values; // "section/key" -> value
};

// A progress sink that records what it was told.
class RecordingProgress : public ProgressSink {
public:
    void open(const QString& text) override
    {
        texts.push_back(text);
        ++opened;
    }
    void setText(const QString& text) override { texts.push_back(text); }
    void setRange(int low, int high) override
    {
        rangeLow = low;
        rangeHigh = high;
    }
    void setStep(int s) override { step = s; }
    void setPosition(int p) override { position = p; }
    void stepIt() override
    {
        position += step;
        ++steps;
    }
    void close() override { ++closed; }
    std::vector<QString> texts;
    int opened = 0, closed = 0, rangeLow = 0, rangeHigh = 0, step = 0, position = 0, steps = 0;
};

// A write-only device that accepts failAfter bytes and then fails every write.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 failAfter) : failAfter_(failAfter) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    qint64 failAfter_;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
// The path of a file in tests/data.
QString dataPath(const QString& name);

// The first item of tree (depth-first) whose title is title, or null.
TreeItem* findByTitle(const NoteTree& tree, const QByteArray& title);

// The bytes a save of the workspace's database writes, saved into memory (a failed
// save fails the test).
QByteArray savedBytes(Workspace& workspace);

} // namespace brenmoor::test
