// brenmoor-cli category FILE add NAME | rename OLD NEW | delete NAME | set NOTE_ID NAME:
// the edits of the Edit Categories dialog and of the item-category combo, headless.
// Questions are answered as a user who goes on would answer them (a rename to an
// existing name merges); whatever the dialog refuses is refused with its message and
// status 1, and FILE is then left untouched. A change is saved with the program's save.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"

#include "app/workspace_categories.h"
#include "categories/category_names.h"

#include <QCommandLineParser>

namespace brenmoor::cli {

namespace {

// Messages go to standard error; questions are answered Yes or OK.
class GoingOnUi final : public Ui {
public:
    Answer message(const QString& text, const QString& title, Icon, Buttons buttons) override
    {
        Answer answer = Answer::Ok;
        QString line = title + QStringLiteral(": ") +
                       QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) {
            answer = Answer::Yes;
            line += QStringLiteral(" [Yes]");
        } else if (buttons == Buttons::OkCancel) {
            line += QStringLiteral(" [OK]");
        } else if (buttons == Buttons::RetryCancel) {
            answer = Answer::Cancel;
        }
        PrintError(line + QLatin1Char('\n'));
        return answer;
    }
    void beep() override {}
    std::optional<QString> chooseOpenFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const FileChoice&) override { return std::nullopt; }
};

// The category of a top-level note's branch.
int SetNoteCategory(Workspace& ws, CategoryEditor& editor, const QString& noteIdText, const QString& name)
{
    bool ok = false;
    const qint32 noteId = noteIdText.toInt(&ok);
    TreeItem* item =
        ok ? ws.treeCommands().FindByNoteId(ws.document().visibleTree(), noteId, nullptr) : nullptr;
    if (!item) {
        PrintError(QStringLiteral("brenmoor-cli category: no note with ID '%1'\n").arg(noteIdText));
        return kExitFailed;
    }
    if (item->parent()) {
        PrintError(QStringLiteral("brenmoor-cli category: note %1 is a sub-note; a category belongs to the "
                                  "whole branch of a top-level note\n")
                       .arg(noteId));
        return kExitFailed;
    }
    const int index = ws.categories.FindCategoryEntry(ExistingCategoryName(name));
    if (index < 0) {
        PrintError(QStringLiteral("brenmoor-cli category: no category named '%1'\n").arg(name));
        return kExitFailed;
    }
    ws.document().visibleTree().selectItem(item);
    editor.ApplyItemCategory(index);
    return kExitOk;
}

int RunCategory(const QStringList& args)
{
    const QString command = QStringLiteral("category");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The notes database (.pdb) to change."));
    parser.addPositionalArgument(
        QStringLiteral("ACTION"),
        QStringLiteral("add NAME, rename OLD NEW, delete NAME or set NOTE_ID NAME."));
    if (const int status = ParseCommandLine(parser, command, args, 3, 4); status >= 0)
        return status;
    const QStringList words = parser.positionalArguments();
    const QString& path = words.at(0);
    const QString& action = words.at(1);
    const int wanted = action == QLatin1String("add") || action == QLatin1String("delete")   ? 1
                       : action == QLatin1String("rename") || action == QLatin1String("set") ? 2
                                                                                             : -1;
    if (wanted < 0)
        return UsageError(parser, command, QStringLiteral("unknown action '%1'").arg(action));
    if (words.size() != 2 + wanted)
        return UsageError(
            parser, command,
            QStringLiteral("'%1' takes %2 argument%3").arg(action).arg(wanted).arg(wanted == 1 ? "" : "s"));

    for (int i = 2; i < words.size(); ++i) {
        if (words.at(i).isEmpty())
            return UsageError(parser, command, QStringLiteral("a name must not be empty"));
    }

    CliWorkspace session;
    if (const int status = session.load(path); status != kExitOk)
        return status;
    Workspace& ws = session.workspace();
    GoingOnUi ui;
    WorkspaceCategories categories(ws, ui);
    CategoryEditor& editor = categories.editor();

    if (action == QLatin1String("set")) {
        if (const int status = SetNoteCategory(ws, editor, words.at(2), words.at(3)); status != kExitOk)
            return status;
    } else {
        bool done = false;
        if (action == QLatin1String("add"))
            done = editor.NewCommand([&] { return std::optional<QString>(words.at(2)); });
        else if (action == QLatin1String("rename"))
            done = editor.RenameCommand(words.at(2),
                                        [&](const QString&) { return std::optional<QString>(words.at(3)); });
        else
            done = editor.DeleteCommand(words.at(2), [](const QString&) { return true; });
        if (!done)
            return kExitFailed;
    }
    if (!ws.document().isModified())
        return kExitOk;
    // The save tells its own failures; the file is replaced whole or not at all.
    return ws.SaveDatabase(path) ? kExitOk : kExitFailed;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("category", "FILE add NAME | rename OLD NEW | delete NAME | set NOTE_ID NAME",
                     "Create, rename (merging into an existing name), delete a category, or set the category "
                     "of a top-level note's branch.",
                     brenmoor::cli::RunCategory)
