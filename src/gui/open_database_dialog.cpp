/*
 * Lets the user settle on a database file and ends with a result only once that file has passed a
 * check. The path under discussion lives in one string, which the constructor fills from the
 * previous database or a placeholder, browsing replaces, and the read-only edit mirrors whenever
 * it is shown again. Both the Open button and a successful browse run the same check, which
 * validates an existing file or offers to create one, and close the dialog when it returns true. A
 * caller reads the path after the dialog has closed with its open result.
 */
#include "gui/open_database_dialog.h"

#include "common/program.h"
#include "gui/art.h"
#include "gui/dialog_units.h"
#include "storage/notes_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace brenmoor {

// Returns true only when path names a database that validated or was just created. Each failure
// has already been reported through ui, and a declined question needs no report, so callers add no
// message of their own.
bool OpenOrCreateCheck(Ui& ui, const QString& path)
{
    QFile file(path);
    // A folder, a device or a pipe is no database (and a pipe would block the open).
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists() && !info.isFile()) {
        ui.message(QStringLiteral("Error\nNot a valid Corvell database file"), QStringLiteral("Error"),
                   Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }
    // Opening is only a probe for readability; the handle is closed again before
    // ValidateNotesDatabase, which works from the path. An empty path skips this block and goes
    // straight to the question.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        file.close();
        if (ValidateNotesDatabase(path) == 0)
            return true;
        ui.message(QStringLiteral("Error\nNot a valid Corvell database file"), QStringLiteral("Error"),
                   Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }
    const Ui::Answer answer =
        ui.message(QStringLiteral("This file does not exist!\nDo you wish to create an empty database?\n"),
                   QStringLiteral("Create New Database ?"), Ui::Icon::None, Ui::Buttons::OkCancel);
    if (answer != Ui::Answer::Ok)
        return false;
    // Stays empty when path is empty, because the && then skips CreateEmptyDatabase; the message
    // below is then the bare error text.
    QString reason;
    if (!path.isEmpty() && CreateEmptyDatabase(path, &reason) == 0)
        return true;
    // The system's reason, when there is one, tells the user what to do about it.
    const QString text = QStringLiteral("Error creating the new database");
    ui.message(reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason, QStringLiteral("Error"),
               Ui::Icon::Error, Ui::Buttons::Ok);
    return false;
}

OpenDatabaseDialog::OpenDatabaseDialog(Ui& ui, const QString& databasePath, QWidget* parent)
    : QDialog(parent), ui_(ui), databasePath_(databasePath)
{
    setObjectName(QStringLiteral("dialog176"));
    setWindowTitle(QStringLiteral("Brenmoor  -  Open Database File"));
    const DialogUnits units(font());
    setFixedSize(units.size(230, 128));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon128"));
    icon->setPixmap(art::Icon(art::kProgramIcon).pixmap(32, 32));
    icon->setGeometry(units.rect(7, 7, 21, 20));
    auto* name = new QLabel(kProgramName, this);
    name->setGeometry(units.rect(35, 7, 120, 10));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* previous = new QLabel(QStringLiteral("Previous Database opened"), this);
    previous->setGeometry(units.rect(35, 20, 150, 8));

    pathEdit_ = new QPlainTextEdit(this);
    pathEdit_->setObjectName(QStringLiteral("ctl1064"));
    pathEdit_->setReadOnly(true);
    pathEdit_->setGeometry(units.rect(7, 31, 216, 28));

    auto* help = new QLabel(QStringLiteral("Open the previous database, or\nBrowse for another database, or\n"
                                           "Create a New database (Click on Browse and type a new name)."),
                            this);
    help->setWordWrap(true);
    help->setGeometry(units.rect(7, 63, 216, 36));

    openButton_ = new QPushButton(QStringLiteral("&Open"), this);
    openButton_->setObjectName(QStringLiteral("ctl1061"));
    openButton_->setDefault(true);
    openButton_->setGeometry(units.rect(7, 105, 60, 14));
    browseButton_ = new QPushButton(QStringLiteral("&Browse..."), this);
    browseButton_->setObjectName(QStringLiteral("ctl1062"));
    // Push buttons in a QDialog are auto-default, so a focused one would take over Enter. Turning
    // it off here and on Cancel keeps Enter in the dialog bound to Open.
    browseButton_->setAutoDefault(false);
    browseButton_->setGeometry(units.rect(85, 105, 60, 14));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ctl2"));
    cancelButton_->setAutoDefault(false);
    cancelButton_->setGeometry(units.rect(163, 105, 60, 14));

    connect(openButton_, &QPushButton::clicked, this, &OpenDatabaseDialog::open_);
    connect(browseButton_, &QPushButton::clicked, this, &OpenDatabaseDialog::browse);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    path_ = databasePath_;
    // With no previous database the placeholder sentence goes into path_ itself, not just into the
    // edit, so path_ isn't a file name at this point. Open is disabled so that the sentence is not
    // checked as a path.
    if (path_.isEmpty()) {
        openButton_->setEnabled(false);
        path_ = QString::fromLatin1(kNoPrevious);
    }
    showPath();
}

void OpenDatabaseDialog::showPath()
{
    pathEdit_->setPlainText(path_);
}

void OpenDatabaseDialog::open_()
{
    // A failed or declined check leaves the dialog open for another try. Success ends it with
    // kOpenResult (1061), not QDialog::Accepted (1), so callers must compare with that constant.
    if (OpenOrCreateCheck(ui_, path_))
        done(kOpenResult);
}

QString OpenDatabaseDialog::DefaultDatabaseFolder()
{
    // Qt may return an empty string or a folder that does not exist, so both are tested before
    // falling back to home.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void OpenDatabaseDialog::browse()
{
    // Kept because the placeholder is cleared from path_ just below, and a cancelled chooser has
    // to bring it back.
    const QString before = path_;
    if (path_ == QLatin1String(kNoPrevious))
        path_.clear();
    Ui::FileChoice choice;
    choice.defaultExtension = QStringLiteral("*.pdb");
    // The previous database's folder, or the user's documents on the first start: never
    // the folder the program happened to be started in.
    choice.initialPath = path_.isEmpty() ? DefaultDatabaseFolder() : path_;
    choice.filter = QStringLiteral("Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||");
    const std::optional<QString> chosen = ui_.chooseOpenFile(choice);
    if (chosen) {
        path_ = *chosen;
        openButton_->setEnabled(true);
        if (OpenOrCreateCheck(ui_, path_)) {
            // Shown before done() so that the edit and path() agree on the accepted file.
            showPath();
            done(kOpenResult);
            return;
        }
        path_ = databasePath_;
    } else {
        path_ = before;
    }
    showPath();
}

} // namespace brenmoor
