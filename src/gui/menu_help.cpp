/*
 * Turns F1 in a menu into the help number of the highlighted command, closing the open popups
 * first.
 */
#include "gui/menu_help.h"

#include "gui/commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace brenmoor {

int MenuHelpContext(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return -1;
    const QAction* active = menu->activeAction();
    const int id = active ? active->data().toInt() : 0;
    if (!(id & 0x8000))
        return 0;
    // Submenus stack up, so closing one uncovers the next; id was read beforehand, while the entry
    // was still active.
    for (QWidget* open = QApplication::activePopupWidget(); open; open = QApplication::activePopupWidget())
        open->close();
    return command::kCommandHelpBase + id;
}

} // namespace brenmoor
