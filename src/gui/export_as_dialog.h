#pragma once

// "Export &As...": the notes in another format. The dialog offers the formats (Text,
// OPML, Markdown, HTML), the file (the first free "Export001" of the format beside the
// database), sub-notes and private notes (disabled while private notes are hidden) and
// the three ranges of the text export. Text hands over to the text export's own
// dialog ("&Export..."), which has the options only a text export has.

#include "common/ports.h"
#include "exchange/outline_export.h"

#include "gui/help_dialog.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brenmoor {

class Workspace;

class ExportAsDialog : public HelpDialog {
    Q_OBJECT
public:
    enum Format { Text, Opml, Markdown, Html };
    static constexpr int kHelpContext = 0x50000 + 32830;

    ExportAsDialog(Ui& ui, Profile& profile, const QString& databasePath, bool privateHidden,
                   QWidget* parent = nullptr);

    Format format() const;
    // The export the dialog was closed with (not for Text).
    OutlineExportRequest request() const { return request_; }

    QComboBox* formatCombo() const { return formatCombo_; }
    QLineEdit* fileEdit() const { return fileEdit_; }
    QCheckBox* subNotesBox() const { return subNotesBox_; }
    QCheckBox* privateBox() const { return privateBox_; }
    QPushButton* browseButton() const { return browseButton_; }
    QPushButton* selectedButton() const { return selectedButton_; }
    QPushButton* categoryButton() const { return categoryButton_; }
    QPushButton* allButton() const { return allButton_; }

    void browse();
    // An export button: checks the name, remembers the choices and closes.
    void finish(ExportScope scope);

private:
    void formatChanged();
    QString extension() const;

    Ui& ui_;
    Profile& profile_;
    QString databasePath_;
    OutlineExportRequest request_;
    bool privateAllowed_ = true;
    QString confirmedPath_; // chosen with the browse dialog, which asked about replacing it
    QComboBox* formatCombo_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QCheckBox* subNotesBox_ = nullptr;
    QCheckBox* privateBox_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* selectedButton_ = nullptr;
    QPushButton* categoryButton_ = nullptr;
    QPushButton* allButton_ = nullptr;
};

// The command: runs the dialog, then the export (textExport for Text). Returns
// whether files were written.
bool ExportAsCommand(Workspace& workspace, QWidget* parent, const std::function<void(int)>& onHelp,
                     const std::function<void()>& textExport);

} // namespace brenmoor
