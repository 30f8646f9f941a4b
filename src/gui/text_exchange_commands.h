#pragma once

// The main window's text exchange and search commands: "&Export..." for a text note
// (the picture branch stays the window's), "&Note..." under Import, and the three
// search commands with their search areas.

namespace brenmoor {

class MainWindow;

// Registers the handlers of the commands with the window, which enables them.
void InstallTextExchangeCommands(MainWindow& window);

} // namespace brenmoor
