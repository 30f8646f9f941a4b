#pragma once

// Ports for benchmarks: nothing is ever asked, and the settings are those of a first
// start (every read gives its default, writes are dropped).

#include "common/ports.h"

namespace brenmoor::bench {

class SilentUi final : public Ui {
public:
    Answer message(const QString&, const QString&, Icon, Buttons) override { return Answer::Ok; }
    void beep() override {}
    std::optional<QString> chooseOpenFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const FileChoice&) override { return std::nullopt; }
};

class NoProfile final : public Profile {
public:
    QString readString(const QString&, const QString&, const QString& fallback) const override
    {
        return fallback;
    }
    void writeString(const QString&, const QString&, const QString&) override {}
    int readInt(const QString&, const QString&, int fallback) const override { return fallback; }
    void writeInt(const QString&, const QString&, int) override {}
};

} // namespace brenmoor::bench
