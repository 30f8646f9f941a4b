// brenmoor-cli demo FILE and generate FILE --notes N [--shape]: sample databases for first runs
// and benchmarks.

#include "cli/cli_support.h"
#include "cli/command.h"

#include "storage/sample_database.h"

namespace brenmoor::cli {

namespace {

// Provides two commands that create sample databases. RunDemo hands the builder DemoDatabase to
// the shared RunCreateDatabaseCommand together with the unparsed arguments. RunGenerate has
// options of its own, so it parses and checks them itself before it calls GenerateDatabase and
// passes the result to WriteBuiltDatabase.
int RunDemo(const QStringList& args)
{
    return RunCreateDatabaseCommand(QStringLiteral("demo"), args, DemoDatabase);
}

// Values are checked in the order notes, seed, shape, and the first bad one ends the command with
// a usage error, before anything is generated or written.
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
    const QCommandLineOption shape(QStringLiteral("shape"),
                                   QStringLiteral("The outline: mixed (default; random, one branch down to "
                                                  "the deepest level), flat (every note at the top) or deep "
                                                  "(branches of 20 levels)."),
                                   QStringLiteral("SHAPE"), QStringLiteral("mixed"));
    const QCommandLineOption force = ForceOption();
    parser.addOptions({notes, seed, shape, force});
    if (const int status = ParseCommandLine(parser, QStringLiteral("generate"), args, 1, 1); status >= 0)
        return status;
    // notes is the one value option without a default, so its absence is caught here and gets its
    // own message instead of a complaint about an empty number.
    if (!parser.isSet(notes))
        return UsageError(parser, QStringLiteral("generate"), QStringLiteral("--notes N is required"));
    bool ok = false;
    // toInt clears ok for text that is not a number or does not fit an int; 65536 does parse, and
    // is turned away by the range test.
    const int count = parser.value(notes).toInt(&ok);
    if (!ok || count < 0 || count > 65535)
        return UsageError(
            parser, QStringLiteral("generate"),
            QStringLiteral("--notes wants a number from 0 to 65535, not '%1'").arg(parser.value(notes)));
    // No range test is needed: toUInt clears ok for anything above 4294967295, the largest 32-bit
    // value.
    const quint32 seedValue = parser.value(seed).toUInt(&ok);
    if (!ok)
        return UsageError(
            parser, QStringLiteral("generate"),
            QStringLiteral("--seed wants a number from 0 to 4294967295, not '%1'").arg(parser.value(seed)));
    const QString shapeName = parser.value(shape);
    // Mixed is already set, so the last branch below only has to reject unknown names. The
    // comparison is case-sensitive: "Flat" is an error.
    OutlineShape outline = OutlineShape::Mixed;
    if (shapeName == QLatin1String("flat"))
        outline = OutlineShape::Flat;
    else if (shapeName == QLatin1String("deep"))
        outline = OutlineShape::Deep;
    else if (shapeName != QLatin1String("mixed"))
        return UsageError(parser, QStringLiteral("generate"),
                          QStringLiteral("--shape wants mixed, flat or deep, not '%1'").arg(shapeName));
    // The database is built completely before WriteBuiltDatabase is called, which also learns
    // whether --force was given.
    return WriteBuiltDatabase(QStringLiteral("generate"), parser.positionalArguments().first(),
                              GenerateDatabase(count, seedValue, outline), parser.isSet(force));
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("demo", "FILE [--force]",
                     "Write a small demo notes database (every kind of note, nested branches).",
                     brenmoor::cli::RunDemo)
BRENMOOR_CLI_COMMAND("generate", "FILE --notes N [--seed S] [--shape mixed|flat|deep] [--force]",
                     "Write a large generated notes database for benchmarks (deterministic per seed).",
                     brenmoor::cli::RunGenerate)
