#pragma once

// The ports a Workspace needs, for headless commands: messages go to standard error
// and are answered without a user: Ok for Ok and Ok/Cancel boxes, No for Yes/No
// boxes and Cancel for Retry/Cancel boxes (a failure is never retried forever);
// settings live in memory for the run; file choices are cancelled.

#include "app/workspace.h"
#include "common/ports.h"

#include <QMap>

namespace brenmoor::cli {

class ConsoleUi final : public Ui {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override {}
    std::optional<QString> chooseOpenFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const FileChoice&) override { return std::nullopt; }
};

class MemoryProfile final : public Profile {
public:
    QString readString(const QString& section, const QString& key, const QString& fallback) const override;
    void writeString(const QString& section, const QString& key, const QString& value) override;
    int readInt(const QString& section, const QString& key, int fallback) const override;
    void writeInt(const QString& section, const QString& key, int value) override;

private:
    QMap<QString, QString> values_; // "section/key" -> value
};

// A Workspace on console ports, for the commands that work on the note tree.
class CliWorkspace {
public:
    CliWorkspace();
    // Opens path and loads it as the program does, with the Display filter on all
    // categories and the private notes shown. Returns kExitOk, or the exit status
    // after reporting on standard error why the file cannot be loaded.
    int load(const QString& path);
    Workspace& workspace() { return workspace_; }

private:
    ConsoleUi ui_;
    MemoryProfile profile_;
    NullProgress progress_;
    Workspace workspace_;
};

} // namespace brenmoor::cli
