#pragma once

// Runs the real brenmoor-cli and collects what it printed.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brenmoor::test {

struct CliResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

CliResult RunCli(const QStringList& args);

} // namespace brenmoor::test
