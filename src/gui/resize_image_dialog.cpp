/*
 * Builds the resize dialog by hand and turns the rows picked in its two lists into a picture size.
 * The static choose() creates the dialog, connects help, runs it and returns a size only when it
 * was accepted. Both ways of closing go through the overridden accept() and reject(), which update
 * the stored choice before the base class ends the modal loop.
 */
#include "gui/resize_image_dialog.h"

#include "gui/dialog_units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brenmoor {

namespace {

QComboBox* SizeCombo(QWidget* parent, const QString& name, const QStringList& entries, int selected)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Choose-only: the sizes are the list's entries, nothing typed could be taken.
    combo->setEditable(false);
    combo->addItems(entries);
    // An index outside the list, such as -1 or one equal to the count, falls back to the first
    // entry.
    combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : 0);
    return combo;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

ResizeImageDialog::ResizeImageDialog(const ResizeChoice& model, QWidget* parent)
    : HelpDialog(kHelpContext, parent), chosen_{model.bitmapWidth(), model.bitmapHeight()}
{
    setObjectName(QStringLiteral("dialog187"));
    setWindowTitle(QStringLiteral("Resize Image"));
    // Positions below are in dialog units, converted using the dialog's font, so change them in
    // those units and not in pixels.
    const DialogUnits units(font());
    setFixedSize(units.size(200, 113));

    auto* fileLabel = new QLabel(QStringLiteral("File Name :"), this);
    fileLabel->setGeometry(units.rect(7, 7, 60, 8));
    fileNameEdit_ = new QPlainTextEdit(model.fileNameText(), this);
    fileNameEdit_->setObjectName(QStringLiteral("ctl1083"));
    fileNameEdit_->setReadOnly(true);
    fileNameEdit_->setGeometry(units.rect(7, 17, 186, 22));

    // The group boxes are siblings of the controls they surround, not their parents. All
    // coordinates are therefore relative to the dialog: this box spans 7 to 111 across, and the
    // labels inside it start at 13.
    auto* current = new QGroupBox(QStringLiteral("Current Image"), this);
    current->setGeometry(units.rect(7, 43, 104, 44));
    auto* widthLabel = new QLabel(QStringLiteral("Image &Width :"), this);
    widthLabel->setGeometry(units.rect(13, 55, 50, 8));
    widthEdit_ = ReadOnlyEdit(this, QStringLiteral("ctl1084"), model.widthText());
    widthEdit_->setGeometry(units.rect(65, 53, 38, 12));
    auto* heightLabel = new QLabel(QStringLiteral("Image &Height :"), this);
    heightLabel->setGeometry(units.rect(13, 70, 50, 8));
    heightEdit_ = ReadOnlyEdit(this, QStringLiteral("ctl1085"), model.heightText());
    heightEdit_->setGeometry(units.rect(65, 68, 38, 12));

    auto* newSize = new QGroupBox(QStringLiteral("New Size"), this);
    newSize->setGeometry(units.rect(117, 43, 76, 44));
    widthCombo_ =
        SizeCombo(this, QStringLiteral("ctl1086"), ResizeChoice::widthEntries(), model.initialWidthIndex());
    widthCombo_->setGeometry(units.rect(124, 53, 62, 12));
    heightCombo_ =
        SizeCombo(this, QStringLiteral("ctl1087"), ResizeChoice::heightEntries(), model.initialHeightIndex());
    heightCombo_->setGeometry(units.rect(124, 68, 62, 12));
    // Each row's mnemonic leads to the size that can be chosen for it.
    widthLabel->setBuddy(widthCombo_);
    // A buddy receives the focus when the label's mnemonic is pressed, so Alt+H lands in the
    // height list and not in the read-only height field.
    heightLabel->setBuddy(heightCombo_);
    // Lowering the boxes keeps them behind the sibling controls, which must stay visible and
    // clickable on top.
    current->lower();
    newSize->lower();

    okButton_ = new QPushButton(QStringLiteral("&OK"), this);
    okButton_->setObjectName(QStringLiteral("ctl1"));
    okButton_->setDefault(true);
    okButton_->setGeometry(units.rect(40, 93, 50, 14));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ctl2"));
    // Without auto-default, Enter still presses OK while Cancel has the focus.
    cancelButton_->setAutoDefault(false);
    cancelButton_->setGeometry(units.rect(110, 93, 50, 14));
    connect(okButton_, &QPushButton::clicked, this, &ResizeImageDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &ResizeImageDialog::reject);
    widthCombo_->setFocus();
}

void ResizeImageDialog::accept()
{
    // The rows are passed as plain indexes, so the lists must keep the order of widthEntries() and
    // heightEntries(). The size is stored before the base call, so it is already in place when the
    // dialog reports that it has finished.
    chosen_ = ResizeChoice::chosenSize(widthCombo_->currentIndex(), heightCombo_->currentIndex());
    QDialog::accept();
}

void ResizeImageDialog::reject()
{
    // Escape and the window's close button also end up here through QDialog, so they clear the
    // size just as the Cancel button does.
    chosen_ = PictureSize{};
    QDialog::reject();
}

std::optional<PictureSize> ResizeImageDialog::choose(const ResizeChoice& model, QWidget* parent,
                                                     const std::function<void(int)>& onHelp)
{
    ResizeImageDialog dialog(model, parent);
    if (onHelp)
        connect(&dialog, &ResizeImageDialog::helpRequested, &dialog, onHelp);
    // Only the window below waits: a help window opened from here stays usable.
    if (parent)
        dialog.setWindowModality(Qt::WindowModal);
    // The 0 x 0 left by reject() never reaches the caller of choose(), who gets an empty optional
    // instead.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenSize();
}

} // namespace brenmoor
