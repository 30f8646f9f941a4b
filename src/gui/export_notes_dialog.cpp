/*
 * Shows an ExportNotesForm as fixed-size controls and turns a pressed export button into a Choice.
 * The form holds the state between the two: writeControls copies it to the widgets and
 * readControls copies the widgets back, which has to happen before the form checks or browses.
 * exportWith stores a Choice and closes the dialog only when the form accepts the input. run
 * returns that Choice, or nothing when none was stored.
 */
#include "gui/export_notes_dialog.h"

#include "gui/dialog_units.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brenmoor {

namespace {

QCheckBox* MakeBox(QWidget* parent, const char* text, int id, const QRect& where)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    box->setGeometry(where);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* text, int id, const QRect& where)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    // QDialog would otherwise let a focused button take over as the default one; with this off,
    // the constructor's choice of Cancel for the Enter key stands.
    button->setAutoDefault(false);
    button->setGeometry(where);
    return button;
}

} // namespace

ExportNotesDialog::ExportNotesDialog(Ui& ui, Profile& profile, const QString& databasePath,
                                     bool privateHidden, QWidget* parent)
    : QDialog(parent), ui_(ui), profile_(profile), form_(profile, databasePath, privateHidden)
{
    setObjectName(QStringLiteral("dialog182"));
    setWindowTitle(QStringLiteral("Export Notes"));
    const DialogUnits units(font());
    setFixedSize(units.size(250, 124));

    subNotesBox_ = MakeBox(this, "&Export Sub-notes", 1074, units.rect(7, 7, 110, 10));
    combineBox_ = MakeBox(this, "&Combine Sub-notes", 1075, units.rect(7, 20, 110, 10));
    deleteBox_ = MakeBox(this, "&Delete Exported Notes", 1076, units.rect(125, 7, 118, 10));
    privateBox_ = MakeBox(this, "Export &Private Notes", 1077, units.rect(125, 20, 118, 10));
    combineBox_->setEnabled(false);
    privateBox_->setEnabled(form_.privateEnabled());

    auto* label = new QLabel(QStringLiteral("File to export to :"), this);
    label->setGeometry(units.rect(7, 40, 100, 8));
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setObjectName(QStringLiteral("ctl1078"));
    fileEdit_->setGeometry(units.rect(7, 51, 236, 12));
    label->setBuddy(fileEdit_);

    browseButton_ = MakeButton(this, "&Browse File...", 1082, units.rect(7, 70, 64, 14));
    // The row is laid out by hand in dialog units, so a wider button means moving its neighbours:
    // this one ends at 7 + 56 = 63, the next starts at 67, and Cancel ends at 191 + 52 = 243,
    // leaving a margin of 7 in the width of 250.
    selectedButton_ = MakeButton(this, "Export &Selected", 1072, units.rect(7, 102, 56, 14));
    categoryButton_ = MakeButton(this, "Export &Category", 1071, units.rect(67, 102, 60, 14));
    allButton_ = MakeButton(this, "Export &All", 1073, units.rect(131, 102, 52, 14));
    cancelButton_ = MakeButton(this, "&Cancel", 2, units.rect(191, 102, 52, 14));
    cancelButton_->setDefault(true);

    connect(browseButton_, &QPushButton::clicked, this, &ExportNotesDialog::browse);
    connect(selectedButton_, &QPushButton::clicked, this,
            [this] { exportWith(ExportNotesForm::ExportSelected); });
    connect(categoryButton_, &QPushButton::clicked, this,
            [this] { exportWith(ExportNotesForm::ExportCategory); });
    connect(allButton_, &QPushButton::clicked, this, [this] { exportWith(ExportNotesForm::ExportAll); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the widgets created above, since it writes to them without a null check.
    writeControls();
}

QPushButton* ExportNotesDialog::button(ExportNotesForm::Button which) const
{
    switch (which) {
    case ExportNotesForm::ExportSelected:
        return selectedButton_;
    case ExportNotesForm::ExportCategory:
        return categoryButton_;
    case ExportNotesForm::ExportAll:
        return allButton_;
    }
    return nullptr;
}

void ExportNotesDialog::writeControls()
{
    subNotesBox_->setChecked(form_.exportSubNotes != 0);
    combineBox_->setChecked(form_.combineSubNotes != 0);
    deleteBox_->setChecked(form_.deleteExported != 0);
    // While private notes are disabled the box stays unticked whatever the form holds, so the next
    // readControls sets exportPrivate to 0.
    privateBox_->setChecked(form_.privateEnabled() && form_.exportPrivate != 0);
    fileEdit_->setText(form_.fileName);
}

void ExportNotesDialog::readControls()
{
    form_.exportSubNotes = subNotesBox_->isChecked() ? 1 : 0;
    form_.combineSubNotes = combineBox_->isChecked() ? 1 : 0;
    form_.deleteExported = deleteBox_->isChecked() ? 1 : 0;
    form_.exportPrivate = privateBox_->isChecked() ? 1 : 0;
    form_.fileName = fileEdit_->text();
}

void ExportNotesDialog::exportWith(ExportNotesForm::Button which)
{
    // The form checks its own fields, not the widgets, so they must be current first. If it
    // refuses, the dialog stays open with the input in place.
    readControls();
    if (!form_.accept(ui_, profile_))
        return;
    // Stored before done, because run reads it as soon as exec returns.
    choice_ = Choice{which, form_.options(), form_.fileName};
    done(which);
}

void ExportNotesDialog::browse()
{
    // Without this, writeControls below would overwrite ticks and text changed since the last
    // read.
    readControls();
    form_.browse(ui_);
    writeControls();
}

std::optional<ExportNotesDialog::Choice> ExportNotesDialog::run(Ui& ui, Profile& profile,
                                                                const QString& databasePath,
                                                                bool privateHidden, QWidget* parent,
                                                                const std::function<void(int)>& onHelp)
{
    // The dialog keeps references to ui and profile, so both must outlive it.
    ExportNotesDialog dialog(ui, profile, databasePath, privateHidden, parent);
    if (onHelp)
        connect(&dialog, &ExportNotesDialog::helpRequested, &dialog, onHelp);
    // Only the window below waits: a help window opened from here stays usable.
    if (parent)
        dialog.setWindowModality(Qt::WindowModal);
    // The modality has to be set before this call; with none set, exec makes the dialog
    // application modal. Its result is not needed, since a cancelled dialog has no choice.
    dialog.exec();
    return dialog.choice();
}

void ExportNotesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Q_EMIT helpRequested(ExportNotesForm::kHelpContext);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brenmoor
