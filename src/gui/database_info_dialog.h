#pragma once

// Dialog 134, "Brenmoor Database Information": the file, header and category block
// of the open database, all read-only.

#include "app/database_info.h"

#include "gui/help_dialog.h"

#include <map>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace brenmoor {

class DatabaseInfoDialog : public HelpDialog {
    Q_OBJECT
public:
    explicit DatabaseInfoDialog(const DatabaseInfoTexts& texts, QWidget* parent = nullptr);

    // The edit of a control id (1018 to 1026, 1029, 1030); null for another id.
    QLineEdit* edit(int id) const;
    QListWidget* categoryList() const { return list_; } // 1027
    QPushButton* okButton() const { return ok_; }

private:
    std::map<int, QLineEdit*> edits_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace brenmoor
