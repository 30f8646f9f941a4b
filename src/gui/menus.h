#pragma once

// Menu 133 (the main window's menu bar) and menu 177 (the note tree's context menu)
// as data, with the status-bar prompts of the commands.

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace brenmoor {

struct MenuNode {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0; // command number
    QString text;
    bool grayed = false;            // starts disabled
    std::vector<MenuNode> children; // Popup
};

// The popups of menu 133, in order.
const std::vector<MenuNode>& MainMenu();
// The items of the only popup of menu 177, "&Tree Edit".
const std::vector<MenuNode>& TreeContextMenu();
QString TreeContextMenuTitle();
// The File menu's popup of the recent databases (its entries come from the core).
extern const char* const kRecentDatabasesMenu;

// The string-table prompt of a command, empty when it has none.
QString CommandPrompt(int id);

// Fills menu with nodes; makeAction creates the action of one command node.
using MakeAction = std::function<QAction*(const MenuNode& node, QMenu* menu)>;
void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes, const MakeAction& makeAction);

} // namespace brenmoor
