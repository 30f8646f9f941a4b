#pragma once

// Dialog 187, "Resize Image": shows the bitmap being imported (its file name and
// size) and lets the user pick one of the allowed picture sizes. The bitmap is not
// scaled: the size chosen is the canvas it is placed on.

#include "pictures/resize_choice.h"

#include "gui/help_dialog.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brenmoor {

class ResizeImageDialog : public HelpDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 360481;

    explicit ResizeImageDialog(const ResizeChoice& model, QWidget* parent = nullptr);

    // The size taken by OK; 0 x 0 after Cancel; the bitmap's own size before either.
    PictureSize chosenSize() const { return chosen_; }

    // Runs the dialog: the chosen size, or nothing on Cancel. onHelp receives F1.
    static std::optional<PictureSize> choose(const ResizeChoice& model, QWidget* parent = nullptr,
                                             const std::function<void(int)>& onHelp = {});

    void accept() override;
    void reject() override;

    QPlainTextEdit* fileNameEdit() const { return fileNameEdit_; }
    QLineEdit* widthEdit() const { return widthEdit_; }
    QLineEdit* heightEdit() const { return heightEdit_; }
    QComboBox* widthCombo() const { return widthCombo_; }
    QComboBox* heightCombo() const { return heightCombo_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    PictureSize chosen_;
    QPlainTextEdit* fileNameEdit_ = nullptr; // 1083
    QLineEdit* widthEdit_ = nullptr;         // 1084
    QLineEdit* heightEdit_ = nullptr;        // 1085
    QComboBox* widthCombo_ = nullptr;        // 1086
    QComboBox* heightCombo_ = nullptr;       // 1087
    QPushButton* okButton_ = nullptr;        // 1
    QPushButton* cancelButton_ = nullptr;    // 2
};

} // namespace brenmoor
