/*
 * Answers F1 by emitting helpRequested with the context given at construction; other keys go to
 * QDialog, which keeps Escape and Enter working.
 */
#include "gui/help_dialog.h"

#include <QKeyEvent>

namespace brenmoor {

HelpDialog::HelpDialog(int helpContext, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), helpContext_(helpContext)
{
}

void HelpDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Q_EMIT helpRequested(helpContext_);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brenmoor
