// MainWindow: what users expect of a desktop program beyond the original window: the
// keys of the commands (CommandKeys), moving a branch by keyboard, the recent
// databases on the File menu, the picture zoom and notices in the status bar.

#include "gui/main_window.h"

#include "app/recent_databases.h"
#include "app/workspace.h"
#include "gui/command_keys.h"
#include "gui/commands.h"
#include "gui/desktop_app.h"
#include "gui/menus.h"
#include "gui/note_edit.h"
#include "gui/note_tree_view.h"
#include "gui/picture_view.h"
#include "tree/keyboard_moves.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace brenmoor {

namespace {

// How long a notice stays in the status bar.
constexpr int kNoticeMilliseconds = 10000;

} // namespace

// Call it once per action: the Tree and Shown scopes append the key to the action's text, and a
// second call would append it again. The Tree scope also needs treeView_, so the controls must be
// built first. A command without a row or without keys keeps its action unchanged.
void MainWindow::applyCommandKeys(QAction* action, int command)
{
    const CommandKey* row = CommandKeyOf(command);
    if (!row)
        return;
    const QList<QKeySequence> keys = KeysOf(*row);
    if (keys.isEmpty())
        return;
    switch (row->scope) {
    case KeyScope::Window:
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        break;
    case KeyScope::Tree: {
        // The tree's own action: the menu entry only names the key, which in the note
        // editor stays the editor's.
        action->setText(action->text() + QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText));
        // Owned by the tree view. Its context limits the keys to the moments when the tree itself
        // has the focus.
        auto* treeAction = new QAction(treeView_);
        treeAction->setShortcuts(keys);
        treeAction->setShortcutContext(Qt::WidgetShortcut);
        // This action is separate from the menu entry and is not grayed with it, so the command's
        // state is checked when the key is pressed.
        connect(treeAction, &QAction::triggered, this, [this, command] {
            if (commandEnabled(command))
                runCommand(command);
        });
        treeView_->addAction(treeAction);
        break;
    }
    case KeyScope::Shown:
        // Text after a tab appears in the menu's shortcut column. No shortcut is set, so the
        // action does not react to the key itself.
        action->setText(action->text() + QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText));
        break;
    }
}

// Needs the controls and the menu bar in place: it connects to noteEdit_ and searches the menus
// for the recent list.
void MainWindow::installConventions()
{
    Workspace& ws = workspace();
    connect(noteEdit_, &NoteEdit::charactersReplaced, this,
            [this](const QString& notice) { statusBar()->showMessage(notice, kNoticeMilliseconds); });
    connect(&ws, &Workspace::notice, this,
            [this](const QString& notice) { statusBar()->showMessage(notice, kNoticeMilliseconds); });

    keyboardMoves_ = std::make_unique<KeyboardMoves>(ws);
    const std::pair<int, BranchStep> moves[] = {{command::MoveBranchUp, BranchStep::Up},
                                                {command::MoveBranchDown, BranchStep::Down},
                                                {command::OutdentBranch, BranchStep::Outdent},
                                                {command::IndentBranch, BranchStep::Indent}};
    // step is copied into each handler, because the array is gone when the command runs.
    for (const auto& [id, step] : moves)
        setCommandHandler(id, [this, step = step] { keyboardMoves_->StepBranch(step); });

    setCommandHandler(command::ZoomIn, [this] { pictureView_->ZoomIn(); });
    setCommandHandler(command::ZoomOut, [this] { pictureView_->ZoomOut(); });
    setCommandHandler(command::ZoomActualSize, [this] { pictureView_->ZoomActualSize(); });
    setCommandHandler(command::ZoomFit, [this] { pictureView_->ZoomFit(); });
    // Comes after the four handlers, since registering a handler enables its menu entries, and
    // zoom must stay grayed without a picture.
    updateZoomState();

    recent_ = std::make_unique<RecentDatabases>(app_.profile(), ws.ui(), ws.session(), ws.document());
    // The search includes submenus and goes by title. Without a match recentMenu_ stays null and
    // the list is not connected.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        if (menu->title() == QString::fromUtf8(kRecentDatabasesMenu))
            recentMenu_ = menu;
    if (recentMenu_) {
        recentMenu_->setObjectName(QStringLiteral("recentDatabases"));
        connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
        connect(recent_.get(), &RecentDatabases::entriesChanged, this, &MainWindow::fillRecentMenu);
        fillRecentMenu();
    }
}

// Valid only after installConventions has created the object.
RecentDatabases& MainWindow::recentDatabases() const
{
    return *recent_;
}

// Rebuilds the whole menu, both before it opens and when the entries change.
void MainWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList entries = recent_->entries();
    int number = 0;
    for (const QString& path : entries) {
        QString shown = QDir::toNativeSeparators(path);
        // A single "&" would be taken as a mnemonic and vanish: "R&D" has to be passed as "R&&D".
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++number;
        // The number goes in first and the path last, so a "%1" within a path is not replaced. The
        // third entry starts with "&3", which makes 3 its key.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(shown));
        entry->setData(path);
        entry->setStatusTip(QStringLiteral("Open this database"));
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentCommand(path); });
    }
    // A disabled line keeps the empty menu from opening with nothing in it.
    if (entries.isEmpty())
        recentMenu_->addAction(QStringLiteral("No recent databases"))->setEnabled(false);
}

// The current database is closed only after the save question is passed and OpenRecent has
// returned 1; until then, giving up leaves it loaded. The load comes last, once the old one is
// closed.
void MainWindow::OpenRecentCommand(const QString& path)
{
    if (!askToSave(QStringLiteral("Do you wish to save it now before loading another?")))
        return;
    if (recent_->OpenRecent(path) != 1)
        return;
    CloseDatabase(false);
    workspace().session().LoadOpenDatabase(DatabaseSession::LoadReason::Open);
}

void MainWindow::updateZoomState()
{
    const bool picture = workspace().pane.state == NotePane::State::Picture;
    // A command without an action yields null and is skipped.
    for (int id : {command::ZoomIn, command::ZoomOut, command::ZoomActualSize, command::ZoomFit})
        if (QAction* entry = action(id))
            entry->setEnabled(picture);
}

} // namespace brenmoor
