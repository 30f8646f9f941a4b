/*
 * Starts the program named by BRENMOOR_CLI, waits for it to end and returns its exit code and both
 * output streams.
 */
#include "cli_test_support.h"

#include <QProcess>

namespace brenmoor::test {

CliResult RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(BRENMOOR_CLI), args);
    CliResult result;
    // After a failed start, a timeout of 60 seconds or a crash, status stays -1 and both streams
    // stay empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace brenmoor::test
