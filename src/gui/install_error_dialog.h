#pragma once

// Dialog 208, "Installation Error": no Palm Desktop was found at start-up. The check
// box 1135 "&Don't check on startup" (unticked when the dialog opens) and "&OK".

#include "gui/help_dialog.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace brenmoor {

class InstallErrorDialog : public HelpDialog {
    Q_OBJECT
public:
    explicit InstallErrorDialog(QWidget* parent = nullptr);

    QCheckBox* dontCheckBox() const { return dontCheck_; }
    QPushButton* okButton() const { return ok_; }

    // Runs the dialog: the check box's state after "&OK", nullopt when it was closed
    // otherwise.
    static std::optional<bool> Ask(QWidget* parent);

private:
    QCheckBox* dontCheck_ = nullptr; // 1135
    QPushButton* ok_ = nullptr;
};

} // namespace brenmoor
