/*
 * Translates between the program's own user-interface vocabulary and Qt's. Icons, button sets and
 * answers are mapped by switches around a blocking message box, and Windows-style filter strings
 * are rewritten before each file dialog opens. Both file choosers return nothing when cancelled
 * and otherwise pass the name through the default-extension rule, the open chooser only if the
 * file does not exist. The busy state is a nesting counter, so calls that switch it on and off
 * must come in pairs.
 */
#include "gui/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace brenmoor {

QString QtFilterFromWindows(const QString& windowsFilter)
{
    // "Text (*.txt)|*.txt||" splits into "Text (*.txt)", "*.txt" and two empty parts; the first
    // pair is converted and the empty pair ends the loop.
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken two at a time, and the i + 1 bound drops a last description that has no
    // pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        QString spaced = patterns;
        // Windows separates patterns with semicolons, Qt with spaces: "*.bmp;*.jpg" becomes "*.bmp
        // *.jpg".
        spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
        // On Windows "*.*" matches every name; Qt needs "*" for names without a dot.
        if (spaced == QLatin1String("*.*")) {
            QString plain = description;
            // The old pattern text is cut out first, so "All Files (*.*)" becomes "All Files (*)"
            // and not a name with two brackets.
            plain.replace(QLatin1String("(*.*)"), QString());
            filters << QStringLiteral("%1 (*)").arg(plain.trimmed());
        } else if (description.contains(QLatin1Char('(')) && description.contains(spaced)) {
            filters << description;
        } else {
            // The comparison uses the spaced form, so "Pictures (*.bmp;*.jpg)" does not match and
            // gets "(*.bmp *.jpg)" appended.
            filters << QStringLiteral("%1 (%2)").arg(description, spaced);
        }
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QMessageBox::Icon qtIcon(Ui::Icon icon)
{
    switch (icon) {
    case Ui::Icon::Information:
        return QMessageBox::Information;
    case Ui::Icon::Warning:
    case Ui::Icon::Exclamation:
        return QMessageBox::Warning;
    case Ui::Icon::Error:
        return QMessageBox::Critical;
    case Ui::Icon::Question:
        return QMessageBox::Question;
    case Ui::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Ui::Buttons buttons)
{
    switch (buttons) {
    case Ui::Buttons::Ok:
        return QMessageBox::Ok;
    case Ui::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Ui::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Ui::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Ui::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value that no case lists; the box then still has a button to leave by.
    return QMessageBox::Ok;
}

Ui::Answer answerOf(int button, Ui::Buttons buttons)
{
    // The Cancel button has no case of its own: it takes the default branch, which gives Cancel
    // for the sets that contain it.
    switch (button) {
    case QMessageBox::Ok:
        return Ui::Answer::Ok;
    case QMessageBox::Yes:
        return Ui::Answer::Yes;
    case QMessageBox::No:
        return Ui::Answer::No;
    case QMessageBox::Retry:
        return Ui::Answer::Retry;
    default:
        // Closing the box counts as its way out: Cancel where there is one.
        return buttons == Ui::Buttons::Ok      ? Ui::Answer::Ok
               : buttons == Ui::Buttons::YesNo ? Ui::Answer::No
                                               : Ui::Answer::Cancel;
    }
}

QString withExtension(const QString& path, const QString& defaultExtension)
{
    // "*.txt", ".txt" and "txt" all reduce to "txt", so "notes" becomes "notes.txt".
    QString extension = defaultExtension;
    extension.remove(QLatin1Char('*'));
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // The suffix is whatever follows the last dot, so "report.2" counts as having one and is
    // returned unchanged.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace

Ui::Answer QtUi::message(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), owner_.data());
    return answerOf(box.exec(), buttons);
}

void QtUi::beep()
{
    QApplication::beep();
}

std::optional<QString> QtUi::chooseOpenFile(const FileChoice& choice)
{
    QFileDialog dialog(owner_.data(), choice.title, QString(), QtFilterFromWindows(choice.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without mustExist a new name may be typed (the Open Database dialog creates it).
    dialog.setFileMode(choice.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A folder only sets where the dialog starts, while a file path is also preselected. An empty
    // path does neither.
    if (QFileInfo(choice.initialPath).isDir())
        dialog.setDirectory(choice.initialPath);
    else if (!choice.initialPath.isEmpty())
        dialog.selectFile(choice.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // An existing file is taken as chosen, even without an extension (picked through
    // "All Files"); only a name that does not exist gets the default extension.
    const QString chosen = dialog.selectedFiles().constFirst();
    return QFileInfo::exists(chosen) ? chosen : withExtension(chosen, choice.defaultExtension);
}

std::optional<QString> QtUi::chooseSaveFile(const FileChoice& choice)
{
    QFileDialog dialog(owner_.data(), choice.title, QString(), QtFilterFromWindows(choice.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the caller's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
    QString extension = choice.defaultExtension;
    extension.remove(QLatin1Char('*'));
    extension.remove(QLatin1Char('.'));
    // Given the suffix, the dialog can complete a bare name before it asks about overwriting, so
    // the question is about the completed name.
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    if (!choice.initialPath.isEmpty())
        dialog.selectFile(choice.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A name the dialog has already completed passes through unchanged; this only adds the
    // extension to one that still has none.
    return withExtension(dialog.selectedFiles().constFirst(), choice.defaultExtension);
}

void QtUi::setBusy(bool busy)
{
    // Override cursors form a stack in Qt, so only the outermost pair touches it: on, on, off, off
    // sets the cursor once and restores it at the last off. A surplus off at depth 0 is ignored
    // and cannot pop a cursor set elsewhere.
    if (busy) {
        if (busyDepth_++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace brenmoor
