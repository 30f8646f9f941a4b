#pragma once

// Dialog 176, "Brenmoor  -  Open Database File": open the previous database, browse
// for another, or create a new one by browsing for a name that does not exist.

#include "common/ports.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace brenmoor {

// The open-or-create check of a chosen path: a readable file must be a notes
// database; a missing one may be created from the template after a question.
bool OpenOrCreateCheck(Ui& ui, const QString& path);

class OpenDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOpenResult = 1061;
    static constexpr const char* kNoPrevious = "No database has been opened previously !";

    OpenDatabaseDialog(Ui& ui, const QString& databasePath, QWidget* parent = nullptr);

    QString path() const { return path_; }
    QPushButton* openButton() const { return openButton_; }
    QPushButton* browseButton() const { return browseButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPlainTextEdit* pathEdit() const { return pathEdit_; }

    void open_();  // "&Open"
    void browse(); // "&Browse..."
    // Where the first browse starts: the documents folder, or home without one.
    static QString DefaultDatabaseFolder();

private:
    void showPath();
    Ui& ui_;
    QString databasePath_;
    QString path_; // the dialog's path string
    QPlainTextEdit* pathEdit_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace brenmoor
