/*
 * Holds the menus as constant trees of MenuNode values and turns such a tree into Qt menu entries.
 * Small helpers build the nodes, the two menu functions build their tree on first use and hand out
 * a reference to it, and FillMenu walks a tree depth first, leaving the creation of actions to a
 * callback. Menus and prompts are tied only by command number, so a command that appears in both
 * menus has one prompt, looked up by CommandPrompt.
 */
#include "gui/menus.h"

#include "gui/commands.h"

#include <QMenu>

#include <map>

namespace brenmoor {

namespace {

MenuNode item(int id, const char* text, bool grayed = false)
{
    return MenuNode{MenuNode::Kind::Command, id, QString::fromUtf8(text), grayed, {}};
}

// The zero id and the empty text are fillers: for this kind FillMenu looks at nothing else in the
// node.
MenuNode separator()
{
    return MenuNode{MenuNode::Kind::Separator, 0, QString(), false, {}};
}

// A popup carries no command of its own, hence id 0. Taking children by value lets the nested list
// be moved into the node instead of copied once more.
MenuNode popup(const char* text, std::vector<MenuNode> children)
{
    return MenuNode{MenuNode::Kind::Popup, 0, QString::fromUtf8(text), false, std::move(children)};
}

} // namespace

const std::vector<MenuNode>& MainMenu()
{
    using namespace command;
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The tree is const: what changes while the program runs, such as enabled
    // commands or the recent databases, has to live in the Qt menus made from it.
    static const std::vector<MenuNode> menu = {
        popup("&File", {item(Open, "&Open..."), item(Save, "&Save"), item(SaveAs, "Save &As..."),
                        item(SaveAndInstall, "Save && &Install", true), separator(),
                        // --- recent databases: filled when the menu opens ---
                        popup(kRecentDatabasesMenu, {}), separator(),
                        // --- end of recent databases ---
                        item(Exit, "&Exit")}),
        popup("&Edit",
              {
                  item(Undo, "&Undo"), item(Redo, "&Redo"), separator(), item(NewNote, "New &Note"),
                  item(NewSubNote, "New &Sub Note"), item(NewSuperNote, "New S&uper Note"),
                  item(DeleteBranch, "&Delete Branch"), separator(),
                  popup("Cop&y", {item(CopyItem, "Copy &Item"), item(CopyBranch, "Copy &Branch")}),
                  item(CutBranch, "Cut &Branch"),
                  popup("&Paste",
                        {item(PasteAsSuper, "Paste As &Super"), item(PasteAfter, "Paste &After Current"),
                         item(PasteInto, "Paste &Into Current")}),
                  // --- moving a branch by keyboard ---
                  separator(), item(MoveBranchUp, "&Move Branch Up"),
                  item(MoveBranchDown, "Move Branch Do&wn"), item(OutdentBranch, "Move Branch &Left"),
                  item(IndentBranch, "Move Branch &Right"),
                  // --- end of moving a branch ---
              }),
        popup("&View",
              {
                  item(ExpandAll, "&Expand All"), item(ExpandCurrent, "E&xpand Current"),
                  item(CollapseAll, "&Collapse All"), item(CollapseCurrent, "C&ollapse Current"), separator(),
                  item(DatabaseInfo, "&Database Info..."),
                  // --- picture zoom ---
                  separator(), item(ZoomIn, "Zoom &In"), item(ZoomOut, "Zoom O&ut"),
                  item(ZoomActualSize, "&Actual Size"), item(ZoomFit, "&Fit Picture"),
                  // --- end of picture zoom ---
              }),
        popup("&Search", {item(SearchAll, "Search &All..."), item(SearchBranch, "Search &Branch..."),
                          item(SearchBelow, "Search B&elow...")}),
        popup("T&ools",
              {popup("&Import", {item(ImportNote, "&Note..."), item(ImportPicture, "&Picture..."),
                                 item(ImportOutline, "&Outline (OPML)...")}),
               item(Export, "&Export..."), item(ExportAs, "Export &As..."), separator(),
               item(InstallOnHotSync, "Install &On Next HotSync", true),
               item(DontInstall, "&Don't Install On Next HotSync", true), separator(),
               item(HidePrivate, "&Hide Private Notes"), item(ChangePassword, "Change &Password..."),
               separator(), item(UserSettings, "User &Settings...")}),
        popup("&Help", {item(HelpContents, "&Contents..."), item(Help, "&Help..."), separator(),
                        item(About, "&About Brenmoor...")}),
    };
    return menu;
}

// Repeats commands of the main menu under the same numbers, though some captions differ:
// ExpandCurrent is "E&xpand Current" there and "E&xpand Tree" here. The two lists are separate, so
// a command added to one does not appear in the other.
const std::vector<MenuNode>& TreeContextMenu()
{
    using namespace command;
    static const std::vector<MenuNode> menu = {
        item(NewNote, "New &Note"),
        item(NewSubNote, "New &Sub Note"),
        item(NewSuperNote, "New S&uper Note"),
        item(DeleteBranch, "&Delete Branch"),
        separator(),
        item(ExpandAll, "&Expand All"),
        item(ExpandCurrent, "E&xpand Tree"),
        item(CollapseAll, "&Collapse All"),
        item(CollapseCurrent, "C&ollapse Tree"),
        separator(),
        item(SearchAll, "Search &All..."),
        item(SearchBranch, "Search &Tree..."),
        item(SearchBelow, "Search &Below..."),
        separator(),
        popup("Cop&y", {item(CopyItem, "Copy &Item"), item(CopyBranch, "Copy &Branch")}),
        item(CutBranch, "Cut &Branch"),
        popup("&Paste", {item(PasteAsSuper, "Paste As &Super"), item(PasteAfter, "Paste &After Current"),
                         item(PasteInto, "Paste &Into Current")}),
    };
    return menu;
}

// The extern declaration in the header gives this const pointer external linkage; without it the
// name would be private to this file. It is initialised at compile time, so MainMenu can use it
// however early it is first called.
const char* const kRecentDatabasesMenu = "&Recent Databases";

QString TreeContextMenuTitle()
{
    return QStringLiteral("&Tree Edit");
}

QString CommandPrompt(int id)
{
    using namespace command;
    // Keyed by command number, so the order of the rows is free, but a second row with the same
    // number would be silently dropped.
    static const std::map<int, const char*> prompts = {
        {CopyItem, "Copy the currently selected note"},
        {CopyBranch, "Copy the currently selected note and it's children"},
        {CutBranch, "Cut the currently selected note and it's children"},
        {PasteAsSuper, "Paste the contents of the Brenmoor clipboard as a super branch"},
        {PasteAfter, "Paste the contents of the Brenmoor clipboard after the current note"},
        {PasteInto, "Paste the contents of the Brenmoor clipboard as a child of the current note"},
        {HidePrivate, "Hide or Show Private notes"},
        {ChangePassword, "Allow user to change password (for private notes)"},
        {SearchAll, "Search all branches"},
        {SearchBranch, "Search current branch"},
        {SearchBelow, "Search below current item"},
        {InstallOnHotSync, "Copy database to user's PalmPilot Installation directory"},
        {DontInstall, "Remove database from user's PalmPilot Installation directory"},
        {SaveAndInstall, "Save current database and copy it to the PalmPilot install directory"},
        // --- moving a branch by keyboard, picture zoom ---
        {MoveBranchUp, "Move the selected note and its children above the previous note"},
        {MoveBranchDown, "Move the selected note and its children below the next note"},
        {OutdentBranch, "Move the selected note and its children out, after its parent note"},
        {IndentBranch, "Move the selected note and its children in, below the note above it"},
        {ZoomIn, "Show the picture larger"},
        {ZoomOut, "Show the picture smaller"},
        {ZoomActualSize, "Show the picture at its actual size"},
        {ZoomFit, "Show the picture as large as fits the view"},
        // --- end ---
    };
    // Looking up with find adds no row for an unknown number. Undo, for example, has no row and
    // gives a null QString, for which isEmpty() is true.
    const auto found = prompts.find(id);
    return found == prompts.end() ? QString() : QString::fromUtf8(found->second);
}

// Entries are appended to what the menu already holds, so filling the same menu twice doubles
// them. The grayed flag is not applied here: makeAction receives the whole node and has to disable
// the action itself.
void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes, const MakeAction& makeAction)
{
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case MenuNode::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuNode::Kind::Popup:
            // The submenu is created by addMenu and owned by menu. An empty child list, as for the
            // recent databases, still gives a submenu, just one without entries.
            FillMenu(menu->addMenu(node.text), node.children, makeAction);
            break;
        case MenuNode::Kind::Command:
            // The menu does not take ownership in addAction, so the action's lifetime is up to
            // makeAction. It is passed the innermost menu, which for CopyItem is the "Cop&y"
            // submenu, and can use that as the parent.
            menu->addAction(makeAction(node, menu));
            break;
        }
    }
}

} // namespace brenmoor
