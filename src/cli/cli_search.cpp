// brenmoor-cli search FILE PATTERN [--match-case] [--below NOTE_ID | --branch NOTE_ID]
// [--json]: the notes whose title or text contains PATTERN, in the search dialog's
// order, each on one line as its results list shows it. --below searches the note and
// everything below it, --branch the whole top-level branch that holds the note;
// otherwise every note is searched. noteIds are those `brenmoor-cli tree` shows.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "search/tree_search.h"
#include "storage/windows1252.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::cli {

namespace {

// Arguments are checked first, then the file is loaded, the starting note selected, the search run
// and the hits printed in one of two forms. Finding nothing is not a failure: the JSON form prints
// an empty array, the text form prints no lines, and both return kExitOk.
int RunSearch(const QStringList& args)
{
    const QString command = QStringLiteral("search");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database (.pdb)."));
    parser.addPositionalArgument(QStringLiteral("PATTERN"), QStringLiteral("The text to look for."));
    const QCommandLineOption matchCase(QStringLiteral("match-case"),
                                       QStringLiteral("Compare letter case exactly."));
    const QCommandLineOption below(QStringLiteral("below"),
                                   QStringLiteral("Search this note and the notes below it."),
                                   QStringLiteral("NOTE_ID"));
    const QCommandLineOption branch(QStringLiteral("branch"),
                                    QStringLiteral("Search the top-level branch that holds this note."),
                                    QStringLiteral("NOTE_ID"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the hits as JSON."));
    parser.addOptions({matchCase, below, branch, json});
    if (const int status = ParseCommandLine(parser, command, args, 2, 2); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString& path = positional.at(0);
    if (parser.isSet(below) && parser.isSet(branch))
        return UsageError(parser, command, QStringLiteral("--below and --branch exclude each other"));
    if (positional.at(1).isEmpty())
        return UsageError(parser, command, QStringLiteral("PATTERN must not be empty"));
    // Points at whichever option was given, or is null for a search of every note. It serves the
    // parsing, the error text and later the choice of area: "--below 7" gives at == &below and
    // noteId 7, hence BelowCurrentTree.
    const QCommandLineOption* at = parser.isSet(below) ? &below : parser.isSet(branch) ? &branch : nullptr;
    qint32 noteId = 0;
    if (at && !ParseNoteId(parser.value(*at), &noteId))
        return UsageError(parser, command,
                          QStringLiteral("--%1 needs a positive noteId, not '%2'")
                              .arg(at->names().first(), parser.value(*at)));

    CliWorkspace session;
    if (const int status = session.load(path); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    SearchArea area = SearchArea::AllTrees;
    // Search takes an area but no note, so the note is passed as the tree's current selection. It
    // must be selected before Search runs.
    if (at) {
        TreeItem* found = FindNote(workspace, noteId);
        if (!found)
            return NoSuchNote(path, noteId);
        workspace.document().visibleTree().selectItem(found);
        area = at == &below ? SearchArea::BelowCurrentTree : SearchArea::CurrentTree;
    }

    // Keep search in scope while results is read, since results is bound by reference and may
    // refer to storage inside it. The pattern is converted to Windows-1252, the encoding of the
    // titles and lines, which are converted back for output.
    TreeSearch search(workspace.document().visibleTree(), workspace.document().mainStore());
    const std::vector<SearchResult>& results =
        search.Search(area, ToWindows1252(positional.at(1)), parser.isSet(matchCase));
    if (parser.isSet(json)) {
        QJsonArray hits;
        for (const SearchResult& result : results) {
            QJsonObject hit;
            // The tree item holds only a key into the main store; the noteId to print comes from
            // the record found there.
            hit[QStringLiteral("noteId")] = workspace.document().mainStore().at(result.item->data()).noteId;
            hit[QStringLiteral("title")] = FromWindows1252(result.title);
            hit[QStringLiteral("line")] = FromWindows1252(SearchDisplayLine(result));
            hits.append(hit);
        }
        PrintOut(QString::fromUtf8(QJsonDocument(hits).toJson()));
        return kExitOk;
    }
    // One hit per line, noteId and display line split by a tab. The number is filled in first and
    // the note's own words last, so a title containing "%1" is printed as it stands.
    QString text;
    for (const SearchResult& result : results)
        text += QStringLiteral("%1\t%2\n")
                    .arg(workspace.document().mainStore().at(result.item->data()).noteId)
                    .arg(FromWindows1252(SearchDisplayLine(result)));
    PrintOut(text);
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

// Both this text and the parser's options describe the command line, so a new option has to be
// added in both places.
BRENMOOR_CLI_COMMAND("search", "FILE PATTERN [--match-case] [--below NOTE_ID | --branch NOTE_ID] [--json]",
                     "List the notes whose title or text contains a text.", brenmoor::cli::RunSearch)
