/*
 * Builds a small fixed-size window without a title bar, holding a banner, a version line and a
 * default OK button that accepts the dialog. Positions are given in dialog units and converted
 * through the dialog's own font, so the window and its controls scale together.
 */
#include "gui/about_dialog.h"

#include "common/program.h"
#include "gui/art.h"
#include "gui/commands.h"
#include "gui/dialog_units.h"
#include "gui/splash_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace brenmoor {

AboutDialog::AboutDialog(const QString& versionText, QWidget* parent)
    : HelpDialog(command::kCommandHelpBase + command::About, parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dialog100"));
    setWindowTitle(kProgramName);
    setWindowIcon(art::Icon(art::kInfoIcon));
    const DialogUnits units(font());
    setFixedSize(units.size(167, 172));
    // Without a window frame nothing marks the dialog's edge, so the style sheet draws one. The
    // selector matches the object name set above; change both together.
    setStyleSheet(QStringLiteral("QDialog#dialog100 { border: 1px solid #404040; }"));

    auto* banner = new QLabel(this);
    const QRect bannerRect = units.rect(4, 4, 159, 132);
    banner->setObjectName(QStringLiteral("bitmap183"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setGeometry(bannerRect);
    banner->setPixmap(BannerPixmap(bannerRect.size()));

    version_ = new QLabel(versionText, this);
    version_->setObjectName(QStringLiteral("ctl1140"));
    version_->setAlignment(Qt::AlignCenter);
    version_->setGeometry(units.rect(4, 139, 159, 10));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ctl1"));
    ok->setDefault(true);
    ok->setGeometry(units.rect(58, 153, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace brenmoor
