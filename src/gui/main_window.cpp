#include "gui/main_window.h"

#include "app/database_info.h"
#include "app/recent_databases.h"
#include "app/workspace.h"
#include "app/workspace_categories.h"
#include "common/message_format.h"
#include "common/program.h"
#include "common/settings_keys.h"
#include "exchange/outline_import.h"
#include "gui/about_dialog.h"
#include "gui/art.h"
#include "gui/commands.h"
#include "gui/database_info_dialog.h"
#include "gui/desktop_app.h"
#include "gui/export_as_dialog.h"
#include "gui/export_picture_dialog.h"
#include "gui/help_window.h"
#include "gui/menu_help.h"
#include "gui/menus.h"
#include "gui/note_edit.h"
#include "gui/note_tree_model.h"
#include "gui/note_tree_view.h"
#include "gui/picture_view.h"
#include "gui/qt_picture_ui.h"
#include "gui/settings_dialog.h"
#include "gui/text_exchange_commands.h"
#include "pictures/picture_flows.h"
#include "storage/windows1252.h"
#include "tree/edit_history.h"
#include "tree/keyboard_moves.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <set>

namespace brenmoor {

namespace {

// Commands whose features come with later parts of the program: present in the
// menus, disabled until their part registers a handler. "&Export..." is enabled
// for picture notes (updateExportState) and, with its handler, for text notes.
const std::set<int>& laterCommands()
{
    using namespace command;
    static const std::set<int> commands = {
        SearchAll,  SearchBranch,     SearchBelow, HidePrivate,    ChangePassword, Export,
        ImportNote, CopyBranch,       CopyItem,    PasteAsSuper,   PasteInto,      CutBranch,
        PasteAfter, InstallOnHotSync, DontInstall, SaveAndInstall,
    };
    return commands;
}

// Runs a dialog of the main window: its F1 reaches the program's help, and only the
// main window waits for it, so the help window stays usable meanwhile.
template <typename Dialog> int RunDialog(MainWindow* window, Dialog& dialog)
{
    dialog.setWindowModality(Qt::WindowModal);
    QObject::connect(&dialog, &Dialog::helpRequested, window, &MainWindow::HelpRequested);
    return dialog.exec();
}

} // namespace

MainWindow::MainWindow(DesktopApp& app, QWidget* parent) : QMainWindow(parent), app_(app)
{
    setObjectName(QStringLiteral("dialog102"));
    setWindowTitle(kProgramName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(art::Icon(art::kProgramIcon));
    buildControls();
    buildMenus();
    // The menu prompts need a place to show.
    statusBar()->setSizeGripEnabled(true);

    Workspace& ws = workspace();
    treeModel_->setEditablePredicate([&ws](const TreeItem* item) { return ws.MayRenameInPlace(item); });
    treeModel_->setRenameHandler(
        [this](TreeItem* item, const QString& text) { return RenameItem(item, text); });

    connect(&ws, &Workspace::titleChanged, this, [this](const QString& title) {
        // "[*]" is Qt's modified placeholder; a path may contain it literally.
        QString shown = title;
        shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(shown);
    });
    connect(&ws, &Workspace::paneChanged, this, &MainWindow::applyPane);
    connect(&ws, &Workspace::focusNoteEditor, this, &MainWindow::focusNoteEditor);
    connect(&ws.categories, &CategoryTable::changed, this, &MainWindow::fillCategoryCombos);
    connect(&ws, &Workspace::displayFilterChanged, this, [this](int index) {
        if (displayCombo_->currentIndex() != index && index < displayCombo_->count())
            displayCombo_->setCurrentIndex(index);
    });
    connect(&ws, &Workspace::fatalError, this, [](int exitCode) { std::exit(exitCode); });

    connect(noteEdit_, &QPlainTextEdit::textChanged, this, &MainWindow::onEditorTextChanged);
    connect(displayCombo_, &QComboBox::activated, this, [this](int index) {
        if (index != workspace().display().filterIndex)
            workspace().SetDisplayFilter(index);
    });
    connect(categoryCombo_, &QComboBox::activated, this, [this](int) {
        // Categories come later; until then the shown note's category stays.
        if (!handlers_.count(1008))
            categoryCombo_->setCurrentIndex(workspace().pane.categoryChoice);
        else
            handlers_.at(1008)();
    });
    // The mnemonic of the group box "&Item Category" goes to the combo inside it, which
    // is its sibling here, not its child.
    control(1044)->installEventFilter(this);
    connect(static_cast<QCheckBox*>(control(1004)), &QCheckBox::clicked, this, &MainWindow::onPrivateClicked);
    connect(static_cast<QCheckBox*>(control(1005)), &QCheckBox::clicked, this,
            &MainWindow::onReadOnlyClicked);
    categoryCombo_->installEventFilter(this);
    treeView_->setCommandEnabled([this](int id) { return commandEnabled(id); });
    connect(treeView_, &NoteTreeView::commandRequested, this, &MainWindow::runCommand);
    connect(treeView_, &NoteTreeView::helpRequested, this, &MainWindow::HelpRequested);
    connect(this, &MainWindow::HelpRequested, this, &MainWindow::OpenHelp);

    pictureUi_ = std::make_unique<QtPictureUi>(
        this, [this](TreeItem* item) { treeView_->startTitleEdit(item); },
        [this](int context) { Q_EMIT HelpRequested(context); });
    connect(pictureView_, &PictureView::editRequested, this, &MainWindow::editPicture);
    // Text export and import, search.
    InstallTextExchangeCommands(*this);
    installCategoryCommands();
    // --- Desktop conventions (main_window_conventions.cpp) ---
    installConventions();
    // --- end of the desktop conventions ---
}

MainWindow::~MainWindow()
{
    // --- desktop conventions: the recent list follows the session, which outlives it ---
    recent_.reset();
    // The view goes before the model it shows.
    delete client_;
    client_ = nullptr;
}

PictureUi& MainWindow::pictureUi() const
{
    return *pictureUi_;
}

void MainWindow::OpenHelp(int context)
{
    if (!help_) {
        help_ = std::make_unique<HelpWindow>();
        // An open help window does not keep the program running after "&Exit".
        help_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    help_->showContext(context);
}

Workspace& MainWindow::workspace() const
{
    return app_.workspace();
}

QWidget* MainWindow::control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QAction* MainWindow::action(int command) const
{
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menu133"));
    const MakeAction makeAction = [this](const MenuNode& node, QMenu* menu) {
        auto* action = new QAction(node.text, menu);
        action->setData(node.id);
        action->setStatusTip(CommandPrompt(node.id));
        action->setEnabled(!node.grayed && (!laterCommands().count(node.id) || handlers_.count(node.id)));
        connect(action, &QAction::triggered, this, [this, id = node.id] { runCommand(id); });
        applyCommandKeys(action, node.id); // --- desktop conventions: the command's keys ---
        actions_[node.id] = action;
        return action;
    };
    for (const MenuNode& popup : MainMenu()) {
        QMenu* menu = bar->addMenu(popup.text);
        FillMenu(menu, popup.children, makeAction);
    }
    // Every key the platform binds to them; in the note editor they reach the
    // document's history too.
    action(command::Undo)->setShortcuts(QKeySequence::Undo);
    action(command::Redo)->setShortcuts(QKeySequence::Redo);
    connect(&workspace().document().history(), &EditHistory::changed, this, &MainWindow::updateUndoActions);
    updateUndoActions();
    noteEdit_->setHistoryActions(action(command::Undo), action(command::Redo));
    // F1 on a highlighted menu entry asks for the command's help.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->installEventFilter(this);
}

void MainWindow::setCommandHandler(int command, std::function<void()> handler)
{
    handlers_[command] = std::move(handler);
    if (QAction* entry = action(command))
        entry->setEnabled(true);
    if ((command == 1008 || command == 1014) && workspace().pane.state != NotePane::State::Empty)
        updateCategoryControls();
}

bool MainWindow::commandEnabled(int command) const
{
    if (const QAction* entry = action(command))
        return entry->isEnabled();
    return true;
}

void MainWindow::runCommand(int id)
{
    // A title still being edited in place ends first, as the tree control ends it
    // before a command moves its selection: it belongs to its own note and to what
    // is saved.
    treeView_->finishTitleEdit();
    // The picture branch of "&Export..."; the text branch is its handler's.
    if (id == command::Export && selectedIsPicture()) {
        exportCommand();
        return;
    }
    if (const auto found = handlers_.find(id); found != handlers_.end()) {
        found->second();
        return;
    }
    Workspace& ws = workspace();
    using namespace command;
    switch (id) {
    case Open:
        OpenCommand();
        break;
    case Save:
        ws.session().Save();
        break;
    case SaveAs:
        ws.session().SaveAs();
        break;
    case Exit:
        ExitCommand();
        break;
    case Undo:
        ws.Undo();
        break;
    case Redo:
        ws.Redo();
        break;
    case NewNote:
        ws.NewNote();
        break;
    case NewSubNote:
        ws.NewSubNote();
        break;
    case NewSuperNote:
        ws.NewSuperNote();
        break;
    case DeleteBranch:
        ws.DeleteBranchCommand();
        break;
    case ExpandAll:
        ws.ExpandAll();
        break;
    case ExpandCurrent:
        ws.ExpandCurrent();
        break;
    case CollapseAll:
        ws.CollapseAll();
        break;
    case CollapseCurrent:
        ws.CollapseCurrent();
        break;
    case About:
        showAbout();
        break;
    case DatabaseInfo:
        showDatabaseInfo();
        break;
    case UserSettings:
        showUserSettings();
        break;
    case command::ImportPicture:
        importPicture();
        break;
    // Exchange with other outliners.
    case command::ExportAs:
        ExportAsCommand(
            ws, this, [this](int context) { Q_EMIT HelpRequested(context); },
            [this] { runCommand(command::Export); });
        break;
    case command::ImportOutline:
        ImportOutlineCommand(ws);
        break;
    case HelpContents:
        Q_EMIT HelpRequested(0);
        break;
    case Help:
        Q_EMIT HelpRequested(kControlHelpBase + 102);
        break;
    default:
        break; // a later feature without its handler yet
    }
}

// --- Pictures ---

bool MainWindow::selectedIsPicture() const
{
    const Workspace& ws = workspace();
    const TreeItem* item = ws.document().visibleTree().selectedItem();
    return item && ws.document().mainStore().get(item->data()).isPicture == 1;
}

void MainWindow::updateUndoActions()
{
    const EditHistory& history = workspace().document().history();
    QAction* undo = action(command::Undo);
    QAction* redo = action(command::Redo);
    undo->setText(history.canUndo() ? QStringLiteral("&Undo ") + history.undoName()
                                    : QStringLiteral("&Undo"));
    redo->setText(history.canRedo() ? QStringLiteral("&Redo ") + history.redoName()
                                    : QStringLiteral("&Redo"));
    undo->setEnabled(history.canUndo());
    redo->setEnabled(history.canRedo());
}

void MainWindow::updateExportState()
{
    if (QAction* entry = action(command::Export))
        entry->setEnabled(selectedIsPicture() || handlers_.count(command::Export));
}

void MainWindow::importPicture()
{
    ImportPicture(workspace(), *pictureUi_);
}

void MainWindow::exportCommand()
{
    ExportSelectedPicture(workspace(), this, [this](int context) { Q_EMIT HelpRequested(context); });
}

void MainWindow::editPicture()
{
    // The flow shows the edited picture itself (the pane is shown again on a reload).
    EditPictureExternally(workspace(), *pictureUi_);
}

// --- Dialogs of the commands ---

void MainWindow::showDatabaseInfo()
{
    const Workspace& ws = workspace();
    DatabaseInfoDialog dialog(
        DescribeDatabase(QDir::toNativeSeparators(ws.document().path()), ws.document().database()), this);
    RunDialog(this, dialog);
}

void MainWindow::showUserSettings()
{
    UserSettingsDialog dialog(app_.profile(), workspace().ui(), app_.desktopFound, this);
    RunDialog(this, dialog);
}

void MainWindow::showAbout()
{
    AboutDialog dialog(app_.versionText(), this);
    RunDialog(this, dialog);
}

// --- Initialisation ---

void MainWindow::initialise()
{
    Workspace& ws = workspace();
    // Install on HotSync needs the Palm Desktop.
    for (int id : {command::InstallOnHotSync, command::SaveAndInstall})
        if (QAction* entry = action(id))
            entry->setEnabled(app_.desktopFound || handlers_.count(id));
    initialiseLayout();
    updateTitleMeasure();
    ws.session().LoadOpenDatabase(DatabaseSession::LoadReason::Startup);
    RestorePlacement();
    app_.destroySplash();
}

void MainWindow::updateTitleMeasure()
{
    const QFontMetrics metrics(font());
    const int button = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int room = client_ ? client_->width() - 2 * button : 0;
    workspace().setTitleMeasure([metrics](const QString& text) { return metrics.horizontalAdvance(text); },
                                client_ && client_->width() > 0 ? room : 0);
}

void MainWindow::RestorePlacement()
{
    Profile& profile = app_.profile();
    const int left = profile.readInt(settings::kWindowSection, settings::kLeftKey, -1);
    const int top = profile.readInt(settings::kWindowSection, settings::kTopKey, -1);
    const int width = profile.readInt(settings::kWindowSection, settings::kWidthKey, -1);
    const int height = profile.readInt(settings::kWindowSection, settings::kHeightKey, -1);
    const int divider = profile.readInt(settings::kWindowSection, settings::kDividerKey, -1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    if (width <= 0 || height <= 0 || width > screenSize.width() || height > screenSize.height()) {
        showMaximized();
        return;
    }
    layout_.setDividerPosition(divider);
    move(left, top);
    resize(width, height);
    show();
    raise();
}

void MainWindow::StorePlacement()
{
    Profile& profile = app_.profile();
    if (isMaximized() || isMinimized()) {
        profile.writeInt(settings::kWindowSection, settings::kLeftKey, 0);
        profile.writeInt(settings::kWindowSection, settings::kTopKey, 0);
        profile.writeInt(settings::kWindowSection, settings::kWidthKey, -1);
        profile.writeInt(settings::kWindowSection, settings::kHeightKey, -1);
    } else {
        // Position of the frame, size of the window: what RestorePlacement sets again.
        const QRect frame = frameGeometry();
        profile.writeInt(settings::kWindowSection, settings::kLeftKey, frame.left());
        profile.writeInt(settings::kWindowSection, settings::kTopKey, frame.top());
        profile.writeInt(settings::kWindowSection, settings::kWidthKey, width());
        profile.writeInt(settings::kWindowSection, settings::kHeightKey, height());
    }
    profile.writeInt(settings::kWindowSection, settings::kDividerKey, layout_.dividerPosition());
}

// --- Open and Exit ---

bool MainWindow::askToSave(const QString& lastLine)
{
    // A title still being edited in place belongs to what is asked about.
    treeView_->finishTitleEdit();
    return workspace().session().AskToSave(lastLine);
}

void MainWindow::OpenCommand()
{
    if (!askToSave(QStringLiteral("Do you wish to save it now before loading another?")))
        return;
    if (app_.ChooseDatabase() != 1)
        return;
    CloseDatabase(false);
    workspace().session().LoadOpenDatabase(DatabaseSession::LoadReason::Open);
}

bool MainWindow::ExitCommand()
{
    if (!askToSave(QStringLiteral("Do you wish to save it now before quitting?")))
        return false;
    CloseDatabase(true);
    StorePlacement();
    closing_ = true;
    if (help_)
        help_->close();
    close();
    return true;
}

void MainWindow::CloseDatabase(bool exiting)
{
    // The Display combo's entries go with their category entries.
    if (exiting)
        displayCombo_->clear();
    workspace().session().CloseDatabase(exiting);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close box is the window's Cancel action: "&Exit" with its question.
    if (closing_ || ExitCommand()) {
        event->accept();
        return;
    }
    event->ignore();
}

// --- Keys and help ---

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape never closes the window, and its OK action is empty.
        event->accept();
        return;
    case Qt::Key_F1:
        requestHelpForFocus();
        event->accept();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void MainWindow::requestHelpForFocus()
{
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (name.startsWith(QStringLiteral("ctl"))) {
            const int id = name.mid(3).toInt();
            if (id > 100)
                Q_EMIT HelpRequested(command::kControlHelpBase + id);
            return;
        }
    }
    // No control has the focus: the window's own topic.
    Q_EMIT HelpRequested(command::kControlHelpBase + 102);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_) {
        switch (event->type()) {
        case QEvent::Resize:
            onClientResized();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (handleClientMouse(event))
                return true;
            break;
        default:
            break;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == control(1044) && event->type() == QEvent::Shortcut) {
        if (categoryCombo_->isVisible() && categoryCombo_->isEnabled())
            categoryCombo_->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (watched == categoryCombo_ && event->type() == QEvent::KeyPress) {
        // Up and Down open the closed list first, then move in it as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !categoryCombo_->view()->isVisible())
            categoryCombo_->showPopup();
        return QMainWindow::eventFilter(watched, event);
    }
    if (const int context = MenuHelpContext(watched, event); context >= 0) {
        if (context > 0)
            Q_EMIT HelpRequested(context);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateTitleMeasure();
    // Back in the window: tell once when another program changed the open file. After
    // the activation, so that the message box does not arrive in the middle of it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { workspace().diskWatch().TellIfChanged(workspace().ui()); });
}

// --- Renaming in place ---

QString MainWindow::storableTitle(const QString& text)
{
    return noteEdit_->storable(text);
}

bool MainWindow::RenameItem(TreeItem* item, const QString& text)
{
    if (!item)
        return false;
    QString clean = storableTitle(text);
    clean.remove(QLatin1Char('\n'));
    return workspace().RenameNote(item, ToWindows1252(clean));
}

} // namespace brenmoor
