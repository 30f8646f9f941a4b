#pragma once

// Dialog 100: the banner, "Brenmoor  -  Version a.b.c" and "&OK".

#include "gui/help_dialog.h"

class QLabel;

namespace brenmoor {

class AboutDialog : public HelpDialog {
    Q_OBJECT
public:
    AboutDialog(const QString& versionText, QWidget* parent = nullptr);
    QLabel* versionLabel() const { return version_; }

private:
    QLabel* version_ = nullptr; // control 1140
};

} // namespace brenmoor
