#pragma once

// Dialog 181, "Please select current PalmPilot user": the Palm Desktop's users in file
// order in list box 1072, the first one selected, and "&OK".

#include "gui/help_dialog.h"

#include <QStringList>

class QListWidget;
class QPushButton;

namespace brenmoor {

class SelectUserDialog : public HelpDialog {
    Q_OBJECT
public:
    explicit SelectUserDialog(const QStringList& names, QWidget* parent = nullptr);

    // The dialog's member: the line chosen with "&OK", 0 when it was closed otherwise.
    int chosenIndex() const { return chosen_; }
    QListWidget* userList() const { return list_; }
    QPushButton* okButton() const { return ok_; }

private:
    QListWidget* list_ = nullptr; // 1072
    QPushButton* ok_ = nullptr;
    int chosen_ = 0;
};

} // namespace brenmoor
