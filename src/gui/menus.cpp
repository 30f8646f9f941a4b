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

MenuNode separator()
{
    return MenuNode{MenuNode::Kind::Separator, 0, QString(), false, {}};
}

MenuNode popup(const char* text, std::vector<MenuNode> children)
{
    return MenuNode{MenuNode::Kind::Popup, 0, QString::fromUtf8(text), false, std::move(children)};
}

} // namespace

const std::vector<MenuNode>& MainMenu()
{
    using namespace command;
    static const std::vector<MenuNode> menu = {
        popup("&File", {item(Open, "&Open..."), item(Save, "&Save"), item(SaveAs, "Save &As..."),
                        item(SaveAndInstall, "Save && &Install", true), separator(), item(Exit, "&Exit")}),
        popup(
            "&Edit",
            {item(NewNote, "New &Note"), item(NewSubNote, "New &Sub Note"),
             item(NewSuperNote, "New S&uper Note"), item(DeleteBranch, "&Delete Branch"), separator(),
             popup("Cop&y", {item(CopyItem, "Copy &Item"), item(CopyBranch, "Copy &Branch")}),
             item(CutBranch, "Cut &Branch"),
             popup("&Paste", {item(PasteAsSuper, "Paste As &Super"), item(PasteAfter, "Paste &After Current"),
                              item(PasteInto, "Paste &Into Current")})}),
        popup("&View", {item(ExpandAll, "&Expand All"), item(ExpandCurrent, "E&xpand Current"),
                        item(CollapseAll, "&Collapse All"), item(CollapseCurrent, "C&ollapse Current"),
                        separator(), item(DatabaseInfo, "&Database Info...")}),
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

QString TreeContextMenuTitle()
{
    return QStringLiteral("&Tree Edit");
}

QString CommandPrompt(int id)
{
    using namespace command;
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
    };
    const auto found = prompts.find(id);
    return found == prompts.end() ? QString() : QString::fromUtf8(found->second);
}

void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes, const MakeAction& makeAction)
{
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case MenuNode::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuNode::Kind::Popup:
            FillMenu(menu->addMenu(node.text), node.children, makeAction);
            break;
        case MenuNode::Kind::Command:
            menu->addAction(makeAction(node, menu));
            break;
        }
    }
}

} // namespace brenmoor
