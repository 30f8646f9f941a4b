/*
 * Shows the user names in a list with the first one preselected, and records the row when OK is
 * pressed. A double click presses the OK button, so both ways share one handler.
 */
#include "gui/select_user_dialog.h"

#include "gui/commands.h"
#include "gui/dialog_units.h"

#include <QListWidget>
#include <QPushButton>

namespace brenmoor {

SelectUserDialog::SelectUserDialog(const QStringList& names, QWidget* parent)
    : HelpDialog(command::kCommandHelpBase + command::InstallOnHotSync, parent)
{
    setObjectName(QStringLiteral("dialog181"));
    setWindowTitle(QStringLiteral("Please select current PalmPilot user"));
    const DialogUnits units(font());
    setFixedSize(units.size(186, 95));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ctl1072"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen row serves as an index into the caller's names, so the list must keep their
    // order.
    list_->setSortingEnabled(false);
    list_->addItems(names);
    list_->setGeometry(units.rect(7, 7, 172, 62));
    if (list_->count() > 0)
        list_->setCurrentRow(0);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ctl1"));
    ok_->setDefault(true);
    ok_->setGeometry(units.rect(68, 74, 50, 14));
    connect(ok_, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no row is current, and qMax stores that as 0. The row is saved
        // before accept() ends the dialog.
        chosen_ = qMax(0, list_->currentRow());
        accept();
    });
    // A double click is the list's way of pressing the default button.
    connect(list_, &QListWidget::itemDoubleClicked, ok_, &QPushButton::click);
}

} // namespace brenmoor
