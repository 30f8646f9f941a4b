#pragma once

// Dialog 186, "Export Picture": asks for the bitmap file a picture note is exported
// to, starting from the first free "ExportNNN.bmp" beside the database; and the
// picture branch of the "&Export..." command that runs it.

#include "common/ports.h"

#include "gui/help_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace brenmoor {

class Workspace;

class ExportPictureDialog : public HelpDialog {
    Q_OBJECT
public:
    static constexpr int kExportResult = 1081; // "Export &Picture"
    static constexpr int kHelpContext = 66617;
    static constexpr const char* kBaseName = "Export001.bmp";

    ExportPictureDialog(Ui& ui, const QString& databasePath, QWidget* parent = nullptr);

    QString fileName() const { return fileName_; }

    // "Export &Picture": the name must not be empty.
    void exportPicture();
    // "&Browse File...": a save dialog starting from the name in the edit.
    void browse();

    // Runs the dialog: the file name when it ended with "Export &Picture".
    static std::optional<QString> run(Ui& ui, const QString& databasePath, QWidget* parent = nullptr,
                                      const std::function<void(int)>& onHelp = {});

    QLineEdit* fileEdit() const { return fileEdit_; }
    QPushButton* browseButton() const { return browseButton_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    Ui& ui_;
    QString fileName_;
    QLineEdit* fileEdit_ = nullptr;       // 1078
    QPushButton* browseButton_ = nullptr; // 1082
    QPushButton* exportButton_ = nullptr; // 1081
    QPushButton* cancelButton_ = nullptr; // 2
};

// "&Export..." with a picture note selected: the dialog, then the bitmap file. A file
// that cannot be written is reported. true when a file was written.
bool ExportSelectedPicture(Workspace& workspace, QWidget* parent = nullptr,
                           const std::function<void(int)>& onHelp = {});

} // namespace brenmoor
