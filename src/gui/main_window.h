#pragma once

// MainWindow, dialog 102: the note tree on the left, the note pane on the right, the
// divider between them, menu 133 above. The document side (notes, trees, title,
// pane members) is the core's Workspace; this window shows it, lays its controls
// out by the anchor rules, and turns the user's input into Workspace operations.

#include "gui/anchor_layout.h"
#include "gui/dialog_units.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;

namespace brenmoor {

class DesktopApp;
class HelpWindow;
class KeyboardMoves;
class RecentDatabases;
class NoteEdit;
class NoteTreeModel;
class NoteTreeView;
class PictureUi;
class PictureView;
class QtPictureUi;
class TreeItem;
class Workspace;
class WorkspaceCategories;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(DesktopApp& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The initialisation of the dialog: title, image list, load of the current
    // database with the steps after it, placement from the settings (which shows
    // the window), and the end of the splash window.
    void initialise();

    Workspace& workspace() const;
    DesktopApp& app() const { return app_; }

    // Controls by their dialog id (null for an unknown id).
    QWidget* control(int id) const;
    QAction* action(int command) const;
    QWidget* client() const { return client_; }
    NoteTreeView* treeView() const { return treeView_; }
    NoteTreeModel* treeModel() const { return treeModel_.get(); }
    NoteEdit* noteEdit() const { return noteEdit_; }
    PictureView* pictureView() const { return pictureView_; }
    // The picture commands' port: the Resize Image dialog, the new note's title edit.
    PictureUi& pictureUi() const;
    // The program's one help window; null until help was first asked for.
    HelpWindow* helpWindow() const { return help_.get(); }
    const AnchorLayout& anchorLayout() const { return layout_; }
    // The dialog units the controls are placed in: the font's, widened where a caption
    // would not fit.
    DialogUnits dialogUnits() const;
    int dividerPosition() const { return layout_.dividerPosition(); }
    // The divider's current rectangle in client coordinates.
    QRect dividerRect() const;

    // Commands. A feature that comes with a later part of the program registers
    // its handler here, which also enables its menu entries. The control ids 1008
    // (a category chosen in the item-category combo) and 1014 ("Edit &Categories")
    // take handlers the same way, which enables those controls.
    void setCommandHandler(int command, std::function<void()> handler);
    bool commandEnabled(int command) const;
    void runCommand(int command);

    // "&Open..." and "&Exit" with their save questions; Exit returns whether the
    // window closed.
    void OpenCommand();
    bool ExitCommand();
    void CloseDatabase(bool exiting);
    void StorePlacement();
    void RestorePlacement();

    // Lays the controls out for the current client size (the resize handling).
    void relayout();

    // The end of an in-place edit of an item's title (accepted text).
    bool RenameItem(TreeItem* item, const QString& text);

    // Opens the help window at a help context (0 and unknown contexts: the contents).
    void OpenHelp(int context);

    // --- Desktop conventions (main_window_conventions.cpp) ---
    RecentDatabases& recentDatabases() const;
    QMenu* recentMenu() const { return recentMenu_; }
    // A chosen entry of "&Recent Databases", with the save question of "&Open...".
    void OpenRecentCommand(const QString& path);
    // --- end of the desktop conventions ---

Q_SIGNALS:
    // F1 or a help command: the help window opens at this context number.
    void HelpRequested(int context);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void initialiseLayout();
    void applyLayout(const std::vector<Edges>& placed);
    void onClientResized();
    bool dividerHit(const QPoint& pos) const;
    bool handleClientMouse(QEvent* event);
    void updateTitleMeasure();

    // The note pane.
    void applyPane();
    void applyPaneVisibility();
    void fillCategoryCombos();
    void onEditorTextChanged();
    // The check boxes "&Private Note" and "&Read Only".
    void onPrivateClicked(bool checked);
    void onReadOnlyClicked(bool checked);
    void focusNoteEditor();
    QString storableTitle(const QString& text);

    // The picture commands: import, export of a picture note, the external editor.
    void importPicture();
    void exportCommand();
    void editPicture();
    bool selectedIsPicture() const;
    // The Export command follows the selected note's kind.
    void updateExportState();
    // "&Undo"/"&Redo" name the step they would replay, and are grayed without one.
    void updateUndoActions();
    // The item-category combo 1008 and "Edit &Categories" 1014 for the shown note.
    void updateCategoryControls();
    // The hidden-private indicator 1070 in its frame 1136.
    void updatePrivateIndicator();

    // The item-category combo 1008 and the Edit Categories dialog (the categories' file).
    void installCategoryCommands();
    void applyItemCategory();
    void editCategories();

    void showDatabaseInfo();
    void showUserSettings();
    void showAbout();

    bool askToSave(const QString& lastLine);
    void requestHelpForFocus();

    // --- Desktop conventions (main_window_conventions.cpp) ---
    void installConventions();
    void applyCommandKeys(QAction* action, int command);
    void fillRecentMenu();
    void updateZoomState();
    std::unique_ptr<KeyboardMoves> keyboardMoves_;
    std::unique_ptr<RecentDatabases> recent_;
    QMenu* recentMenu_ = nullptr;
    // --- end of the desktop conventions ---

    DesktopApp& app_;
    QWidget* client_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
    std::unique_ptr<NoteTreeModel> treeModel_;
    NoteTreeView* treeView_ = nullptr;
    NoteEdit* noteEdit_ = nullptr;
    QComboBox* displayCombo_ = nullptr;  // 1009
    QComboBox* categoryCombo_ = nullptr; // 1008
    PictureView* pictureView_ = nullptr; // 1057
    std::unique_ptr<QtPictureUi> pictureUi_;
    std::unique_ptr<WorkspaceCategories> categories_;
    // Without a parent, so that a dialog's F1 gives a help window the dialog does not block.
    std::unique_ptr<HelpWindow> help_;

    AnchorLayout layout_;
    Edges divider_; // the divider's current rectangle
    bool draggingDivider_ = false;
    bool hoverDivider_ = false;
    int dragX_ = 0;
    bool writingPane_ = false; // the pane's members are going to the controls
    bool closing_ = false;     // Exit has run: the window may close
    bool toldTitleReplacement_ = false;
};

} // namespace brenmoor
