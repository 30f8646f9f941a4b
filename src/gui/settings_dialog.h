#pragma once

// Dialog 205, "User Settings": the auto-install choice, the Palm Desktop check, the
// hiding of private notes on start-up and the picture editor. The rules of opening,
// "&OK" and "&Browse..." are the core's (app/user_settings.h); this is their window.

#include "app/user_settings.h"

#include "gui/help_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brenmoor {

class UserSettingsDialog : public HelpDialog {
    Q_OBJECT
public:
    // The dialog reads the settings when it is built; the install choices can be
    // changed only when a Palm Desktop was found.
    UserSettingsDialog(Profile& profile, Ui& ui, bool desktopFound, QWidget* parent = nullptr,
                       FileExists exists = FileExistsOnDisk);

    // The members, as last taken from or shown in the controls.
    const UserSettingsForm& form() const { return form_; }

    QRadioButton* installChoice(int id) const; // 1124 to 1127
    QGroupBox* installGroup() const { return installGroup_; }
    QCheckBox* skipCheckBox() const { return skipCheck_; } // 1134
    QCheckBox* hideCheckBox() const { return hideCheck_; } // 1132
    QLineEdit* editorEdit() const { return editor_; }      // 1137
    QPushButton* browseButton() const { return browse_; }  // 1138
    QCheckBox* keepBackupBox() const { return keepBackup_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showForm();
    void takeControls();
    void onOk();
    void onBrowse();

    Profile& profile_;
    Ui& ui_;
    FileExists exists_;
    UserSettingsForm form_;

    QGroupBox* installGroup_ = nullptr;
    QButtonGroup* installChoices_ = nullptr;
    QCheckBox* skipCheck_ = nullptr;
    QCheckBox* hideCheck_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QCheckBox* keepBackup_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace brenmoor
