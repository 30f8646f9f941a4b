#pragma once

// Binds the tree clipboard to the main window: the six Edit and context menu
// commands, and the question after "&Open..." whether to clear the clipboard.

#include "tree/tree_clipboard.h"

#include <functional>

namespace brenmoor {

class DesktopApp;
class MainWindow;

class ClipboardCommands {
public:
    // reapplyHiding hides private notes a paste brought in while they are hidden.
    ClipboardCommands(DesktopApp& app, MainWindow& window, std::function<void()> reapplyHiding);
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    TreeClipboard& clipboard() { return clipboard_; }

private:
    TreeClipboard clipboard_;
};

} // namespace brenmoor
