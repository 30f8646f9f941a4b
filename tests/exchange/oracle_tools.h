#pragma once

// Independent readers of what the exports write: pandoc for Markdown and HTML,
// Python's XML parser for OPML, Pillow for PNG files. Tests skip when a tool is
// missing.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenmoor::test {

// The system's own copy first: PATH may hold wrappers of other interpreters.
inline QString FindTool(const QString& name)
{
    const QString system = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(name) : system;
}

// Runs a tool with input on its standard input; its standard output, or nullopt when
// it fails.
inline std::optional<QByteArray> RunTool(const QString& program, const QStringList& args,
                                         const QByteArray& input = {})
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

inline QString PythonWith(const char* module)
{
    const QString python = FindTool(QStringLiteral("python3"));
    if (python.isEmpty() ||
        !RunTool(python, {QStringLiteral("-c"), QStringLiteral("import ") + QLatin1String(module)}))
        return QString();
    return python;
}

} // namespace brenmoor::test
