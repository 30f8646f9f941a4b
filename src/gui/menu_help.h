#pragma once

// F1 on a highlighted menu entry, in the main menu and in the tree's context menu.

class QEvent;
class QObject;

namespace brenmoor {

// For an event filter on the menus: when event is F1 pressed in a menu, an entry with
// a command closes the open menus and its command's help context is returned; 0 for
// an entry without one. -1 when the event is something else. The filter swallows the
// key whenever the result is not -1.
int MenuHelpContext(QObject* watched, QEvent* event);

} // namespace brenmoor
