// brenmoor-cli demo FILE and generate FILE --notes N: sample databases for first runs
// and benchmarks.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/sample_database.h"

namespace brenmoor::cli {

namespace {

int RunDemo(const QStringList& args)
{
    return RunCreateDatabaseCommand(QStringLiteral("demo"), args, DemoDatabase);
}

int RunGenerate(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The database file to create."));
    const QCommandLineOption notes(QStringLiteral("notes"), QStringLiteral("Number of notes (0 to 65535)."),
                                   QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the generator (default 1); the same seed gives the "
                                                 "same file."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption force = ForceOption();
    parser.addOptions({notes, seed, force});
    if (const int status = ParseCommandLine(parser, QStringLiteral("generate"), args, 1, 1); status >= 0)
        return status;
    if (!parser.isSet(notes))
        return UsageError(parser, QStringLiteral("generate"), QStringLiteral("--notes N is required"));
    bool ok = false;
    const int count = parser.value(notes).toInt(&ok);
    if (!ok || count < 0 || count > 65535)
        return UsageError(
            parser, QStringLiteral("generate"),
            QStringLiteral("--notes wants a number from 0 to 65535, not '%1'").arg(parser.value(notes)));
    const quint32 seedValue = parser.value(seed).toUInt(&ok);
    if (!ok)
        return UsageError(
            parser, QStringLiteral("generate"),
            QStringLiteral("--seed wants a number from 0 to 4294967295, not '%1'").arg(parser.value(seed)));
    return WriteBuiltDatabase(QStringLiteral("generate"), parser.positionalArguments().first(),
                              GenerateDatabase(count, seedValue), parser.isSet(force));
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("demo", "FILE [--force]",
                     "Write a small demo notes database (every kind of note, nested branches).",
                     brenmoor::cli::RunDemo)
BRENMOOR_CLI_COMMAND("generate", "FILE --notes N [--seed S] [--force]",
                     "Write a large generated notes database for benchmarks (deterministic per seed).",
                     brenmoor::cli::RunGenerate)
