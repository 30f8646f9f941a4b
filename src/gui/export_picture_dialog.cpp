/*
 * Asks for a file name and writes the selected picture note to it. The dialog starts from a free
 * name beside the database, and fileName_ follows the edit whenever a button handler runs. Only
 * exportPicture closes with kExportResult, which is how run tells a confirmed name from one left
 * over after Cancel. The command at the end runs the dialog, does the export and reports a
 * failure.
 */
#include "gui/export_picture_dialog.h"

#include "app/workspace.h"
#include "common/message_format.h"
#include "gui/dialog_units.h"
#include "pictures/picture_export.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brenmoor {

ExportPictureDialog::ExportPictureDialog(Ui& ui, const QString& databasePath, QWidget* parent)
    : HelpDialog(kHelpContext, parent), ui_(ui),
      fileName_(NextFreeExportName(databasePath, QString::fromLatin1(kBaseName)))
{
    setObjectName(QStringLiteral("dialog186"));
    setWindowTitle(QStringLiteral("Export Picture"));
    const DialogUnits units(font());
    setFixedSize(units.size(230, 66));

    auto* label = new QLabel(QStringLiteral("File to export to :"), this);
    label->setGeometry(units.rect(7, 7, 100, 8));
    fileEdit_ = new QLineEdit(fileName_, this);
    fileEdit_->setObjectName(QStringLiteral("ctl1078"));
    fileEdit_->setGeometry(units.rect(7, 18, 216, 12));
    label->setBuddy(fileEdit_);

    browseButton_ = new QPushButton(QStringLiteral("&Browse File..."), this);
    browseButton_->setObjectName(QStringLiteral("ctl1082"));
    browseButton_->setAutoDefault(false);
    browseButton_->setGeometry(units.rect(7, 42, 64, 14));
    exportButton_ = new QPushButton(QStringLiteral("Export &Picture"), this);
    exportButton_->setObjectName(QStringLiteral("ctl1081"));
    // Enter exports from the name field; the other two buttons have autoDefault off, so focusing
    // them does not change that.
    exportButton_->setDefault(true);
    exportButton_->setGeometry(units.rect(89, 42, 64, 14));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ctl2"));
    cancelButton_->setAutoDefault(false);
    cancelButton_->setGeometry(units.rect(171, 42, 52, 14));

    connect(browseButton_, &QPushButton::clicked, this, &ExportPictureDialog::browse);
    connect(exportButton_, &QPushButton::clicked, this, &ExportPictureDialog::exportPicture);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    fileEdit_->setFocus();
}

void ExportPictureDialog::exportPicture()
{
    // Copied before the check and kept even when the check fails, so a name held in fileName_ is
    // not yet a confirmed one.
    fileName_ = fileEdit_->text();
    if (!CheckExportFileName(ui_, fileName_))
        return;
    done(kExportResult);
}

void ExportPictureDialog::browse()
{
    // What the user typed is where browsing starts, and stays when browsing is cancelled.
    fileName_ = fileEdit_->text();
    // An empty optional means browsing was cancelled; fileName_ then still holds the typed text,
    // and setText below changes nothing.
    if (const std::optional<QString> chosen = ui_.chooseSaveFile(PictureExportFileChoice(fileName_)))
        fileName_ = *chosen;
    fileEdit_->setText(fileName_);
}

std::optional<QString> ExportPictureDialog::run(Ui& ui, const QString& databasePath, QWidget* parent,
                                                const std::function<void(int)>& onHelp)
{
    ExportPictureDialog dialog(ui, databasePath, parent);
    if (onHelp)
        connect(&dialog, &ExportPictureDialog::helpRequested, &dialog, onHelp);
    // Only the window below waits: a help window opened from here stays usable.
    if (parent)
        dialog.setWindowModality(Qt::WindowModal);
    // The result code must be tested as well as the name: after browsing and then Cancel,
    // fileName_ is filled but exec returns Rejected, so the caller gets nothing.
    if (dialog.exec() != kExportResult || dialog.fileName().isEmpty())
        return std::nullopt;
    return dialog.fileName();
}

bool ExportSelectedPicture(Workspace& ws, QWidget* parent, const std::function<void(int)>& onHelp)
{
    const std::optional<QString> path =
        ExportPictureDialog::run(ws.ui(), ws.document().path(), parent, onHelp);
    // Cancelling is not a failure, so it returns without a message.
    if (!path)
        return false;
    QString reason;
    // The path and reason arguments select the overload that does the export, not this function,
    // which takes a widget and a callback. Only a result of 1 counts as written.
    if (ExportSelectedPicture(static_cast<const Workspace&>(ws), *path, &reason) == 1)
        return true;
    // Silence here would let the user believe the picture was saved.
    const QString text = FormatMessage(u"The picture could not be written to\n%1!s!", {*path});
    // The reason, when there is one, follows the path after a blank line.
    ws.ui().message(reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason, QStringLiteral("Error"),
                    Ui::Icon::Warning, Ui::Buttons::Ok);
    return false;
}

} // namespace brenmoor
