#pragma once

// Dialog 182, "Export Notes": the four option boxes, the file to export to with
// "&Browse File...", and the three export buttons. Its rules (the remembered
// settings, the default name, the option bits, the file-name check) are the core's
// ExportNotesForm; this window only shows them.

#include "common/ports.h"
#include "exchange/text_export_form.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brenmoor {

class ExportNotesDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        ExportNotesForm::Button button;
        int options = 0; // bits 0 to 3
        QString fileName;
    };

    ExportNotesDialog(Ui& ui, Profile& profile, const QString& databasePath, bool privateHidden,
                      QWidget* parent = nullptr);

    // The choice once the dialog closed with an export button.
    std::optional<Choice> choice() const { return choice_; }

    // The buttons' handlers.
    void exportWith(ExportNotesForm::Button button);
    void browse();

    // Runs the dialog modally: the choice, or nothing on "&Cancel".
    static std::optional<Choice> run(Ui& ui, Profile& profile, const QString& databasePath,
                                     bool privateHidden, QWidget* parent = nullptr,
                                     const std::function<void(int)>& onHelp = {});

    QCheckBox* subNotesBox() const { return subNotesBox_; }
    QCheckBox* combineBox() const { return combineBox_; }
    QCheckBox* deleteBox() const { return deleteBox_; }
    QCheckBox* privateBox() const { return privateBox_; }
    QLineEdit* fileEdit() const { return fileEdit_; }
    QPushButton* browseButton() const { return browseButton_; }
    QPushButton* button(ExportNotesForm::Button which) const;
    QPushButton* cancelButton() const { return cancelButton_; }

Q_SIGNALS:
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void writeControls();
    void readControls();

    Ui& ui_;
    Profile& profile_;
    ExportNotesForm form_;
    std::optional<Choice> choice_;
    QCheckBox* subNotesBox_ = nullptr;      // 1074
    QCheckBox* combineBox_ = nullptr;       // 1075
    QCheckBox* deleteBox_ = nullptr;        // 1076
    QCheckBox* privateBox_ = nullptr;       // 1077
    QLineEdit* fileEdit_ = nullptr;         // 1078
    QPushButton* browseButton_ = nullptr;   // 1082
    QPushButton* selectedButton_ = nullptr; // 1072
    QPushButton* categoryButton_ = nullptr; // 1071
    QPushButton* allButton_ = nullptr;      // 1073
    QPushButton* cancelButton_ = nullptr;   // 2
};

} // namespace brenmoor
