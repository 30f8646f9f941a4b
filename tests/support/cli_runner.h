#pragma once

// Runs the real brenmoor-cli and collects what it printed. Header-only, so that the
// test programs of several folders can run it without further build set-up.

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace brenmoor::test {

struct CliResult {
    int status = -1; // -1 when the program did not end normally within a minute
    QByteArray out;
    QByteArray err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

inline CliResult RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(BRENMOOR_CLI), args);
    CliResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace brenmoor::test
