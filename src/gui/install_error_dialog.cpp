/*
 * Tells the user that the desktop directory wasn't found and hands back whether the start-up check
 * should be dropped. Ask builds the dialog, blocks until it ends and reads the check box only
 * after acceptance; nothing is stored here, so acting on the answer is up to the caller.
 */
#include "gui/install_error_dialog.h"

#include "gui/commands.h"
#include "gui/dialog_units.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace brenmoor {

InstallErrorDialog::InstallErrorDialog(QWidget* parent) : HelpDialog(command::kControlHelpBase + 208, parent)
{
    setObjectName(QStringLiteral("dialog208"));
    setWindowTitle(QStringLiteral("Installation Error"));
    const DialogUnits units(font());
    // There is no layout, so every child needs its own rectangle: the button ends at 61 + 14 = 75,
    // leaving a margin of 7.
    setFixedSize(units.size(200, 82));

    auto* text = new QLabel(
        QStringLiteral(
            "Couldn't locate Pilot Desktop directory\nHotSync Installation functionality will be disabled"),
        this);
    text->setGeometry(units.rect(7, 7, 186, 20));

    dontCheck_ = new QCheckBox(QStringLiteral("&Don't check on startup"), this);
    dontCheck_->setObjectName(QStringLiteral("ctl1135"));
    dontCheck_->setChecked(false);
    dontCheck_->setGeometry(units.rect(7, 33, 186, 10));

    auto* hint = new QLabel(QStringLiteral(" (re-enable from User Options on the Tools menu)"), this);
    hint->setGeometry(units.rect(7, 45, 186, 8));

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ctl1"));
    ok_->setDefault(true);
    ok_->setGeometry(units.rect(75, 61, 50, 14));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<bool> InstallErrorDialog::Ask(QWidget* parent)
{
    InstallErrorDialog dialog(parent);
    // Escape or the close box discards even a ticked box.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.dontCheckBox()->isChecked();
}

} // namespace brenmoor
