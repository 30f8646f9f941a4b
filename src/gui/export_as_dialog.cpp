/*
 * Asks for the format, target file and range of an export, then starts it. The dialog exports
 * nothing: finish() checks the input and fills a request, which ExportAsCommand hands to the
 * outline exporter once the dialog is accepted. The text format takes another way, with no request
 * and a callback of the caller. The format and the sub-notes choice are kept in the profile for
 * the next time.
 */
#include "gui/export_as_dialog.h"

#include "app/workspace.h"
#include "pictures/picture_export.h"
#include "tree/display_refresh.h"
#include "tree/display_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor {

namespace {

const QString kSection = QStringLiteral("Export Settings");
// Stored as the number of the Format value, so reordering that enum would change the meaning of
// saved settings.
const QString kFormatKey = QStringLiteral("Export As Format");
const QString kSubNotesKey = QStringLiteral("Export Sub-notes");

QString ExtensionOf(ExportAsDialog::Format format)
{
    switch (format) {
    case ExportAsDialog::Text:
        return QStringLiteral("txt");
    case ExportAsDialog::Opml:
        return OutlineFormatExtension(OutlineFormat::Opml);
    case ExportAsDialog::Markdown:
        return OutlineFormatExtension(OutlineFormat::Markdown);
    case ExportAsDialog::Html:
        return OutlineFormatExtension(OutlineFormat::Html);
    }
    return QString();
}

QString FilterOf(ExportAsDialog::Format format)
{
    // Each filter alternates label and pattern, separated by a bar, and ends with two bars.
    switch (format) {
    case ExportAsDialog::Text:
        return QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    case ExportAsDialog::Opml:
        return QStringLiteral("Outline Files (*.opml)|*.opml|All Files (*.*)|*.*||");
    case ExportAsDialog::Markdown:
        return QStringLiteral("Markdown Files (*.md)|*.md|All Files (*.*)|*.*||");
    case ExportAsDialog::Html:
        return QStringLiteral("Web Pages (*.html)|*.html|All Files (*.*)|*.*||");
    }
    return QString();
}

QPushButton* Button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Keeps Enter on the default button, Cancel, even when another button has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ExportAsDialog::ExportAsDialog(Ui& ui, Profile& profile, const QString& databasePath, bool privateHidden,
                               QWidget* parent)
    : HelpDialog(kHelpContext, parent), ui_(ui), profile_(profile), databasePath_(databasePath)
{
    setObjectName(QStringLiteral("exportAsDialog"));
    setWindowTitle(QStringLiteral("Export As"));

    formatCombo_ = new QComboBox(this);
    formatCombo_->addItems(
        {QStringLiteral("Text"), QStringLiteral("OPML"), QStringLiteral("Markdown"), QStringLiteral("HTML")});
    // The stored number is limited to the entries of the list: -1 selects Text and 9 selects HTML.
    // This comes before the signal is connected, since formatChanged() uses widgets that do not
    // exist yet.
    formatCombo_->setCurrentIndex(qBound(0, profile_.readInt(kSection, kFormatKey, Opml), int(Html)));
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    browseButton_ = Button(QStringLiteral("&Browse File..."), this);
    subNotesBox_ = new QCheckBox(QStringLiteral("&Export Sub-notes"), this);
    subNotesBox_->setChecked(profile_.readInt(kSection, kSubNotesKey, 0) != 0);
    privateBox_ = new QCheckBox(QStringLiteral("Export &Private Notes"), this);
    // Kept apart from the box's enabled state, because formatChanged() switches that off and on
    // again.
    privateAllowed_ = !privateHidden;
    privateBox_->setEnabled(privateAllowed_);
    selectedButton_ = Button(QStringLiteral("Export &Selected"), this);
    categoryButton_ = Button(QStringLiteral("Export &Category"), this);
    allButton_ = Button(QStringLiteral("Export &All"), this);
    QPushButton* cancel = Button(QStringLiteral("&Cancel"), this);
    // Enter in the file field therefore closes the dialog without exporting.
    cancel->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Format :"), formatCombo_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(browseButton_);
    form->addRow(QStringLiteral("File to export to :"), fileRow);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {selectedButton_, categoryButton_, allButton_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(subNotesBox_);
    layout->addWidget(privateBox_);
    layout->addLayout(buttons);

    connect(formatCombo_, &QComboBox::currentIndexChanged, this, &ExportAsDialog::formatChanged);
    connect(browseButton_, &QPushButton::clicked, this, &ExportAsDialog::browse);
    connect(selectedButton_, &QPushButton::clicked, this, [this] { finish(ExportScope::Selected); });
    connect(categoryButton_, &QPushButton::clicked, this, [this] { finish(ExportScope::Category); });
    connect(allButton_, &QPushButton::clicked, this, [this] { finish(ExportScope::All); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The extension comes from the format chosen above, so the combo box must be set by now. The
    // formatChanged() call that follows sets the enabled states for the starting format, as no
    // signal has done so.
    fileEdit_->setText(NextFreeExportName(databasePath_, QStringLiteral("Export001.") + extension()));
    formatChanged();
}

ExportAsDialog::Format ExportAsDialog::format() const
{
    // The entries of the combo box must stay in the order of the Format enum.
    return Format(formatCombo_->currentIndex());
}

QString ExportAsDialog::extension() const
{
    return ExtensionOf(format());
}

void ExportAsDialog::formatChanged()
{
    // The name follows the format; the text export asks for its own file.
    const QFileInfo current(fileEdit_->text());
    // An empty field is left alone. The comparison is case-sensitive, so "a.OPML" is rewritten as
    // "a.opml".
    if (!fileEdit_->text().isEmpty() && current.suffix() != extension()) {
        // Only the last suffix is dropped: "plan.v2.opml" keeps "plan.v2". A text that ends in a
        // slash has no file name and gets Export001.
        const QString base =
            current.fileName().isEmpty() ? QStringLiteral("Export001") : current.completeBaseName();
        // Cuts the file name off the typed text, which leaves a relative folder relative. From
        // "notes/Export001.opml" the last 14 characters go, "notes/" remains, and Markdown gives
        // "notes/Export001.md".
        const QString folder = fileEdit_->text().left(fileEdit_->text().size() - current.fileName().size());
        fileEdit_->setText(folder + base + QLatin1Char('.') + extension());
    }
    const bool outline = format() != Text;
    for (QWidget* widget : std::initializer_list<QWidget*>{fileEdit_, browseButton_, subNotesBox_})
        widget->setEnabled(outline);
    // Needs both conditions, or switching from Text to another format would offer private notes
    // while they are hidden.
    privateBox_->setEnabled(outline && privateAllowed_);
}

void ExportAsDialog::browse()
{
    Ui::FileChoice choice;
    choice.initialPath = fileEdit_->text();
    choice.defaultExtension = extension();
    choice.filter = FilterOf(format());
    choice.confirmOverwrite = true;
    if (const std::optional<QString> chosen = ui_.chooseSaveFile(choice)) {
        fileEdit_->setText(*chosen);
        // Remembers the one path whose overwriting was confirmed. Another name, typed or made by a
        // format change, differs from it and is asked about in finish(). Cancelling the file
        // dialog changes neither the field nor this path.
        confirmedPath_ = *chosen;
    }
}

void ExportAsDialog::finish(ExportScope scope)
{
    // Saved before any check, so the format is remembered even if the export stops below; the
    // sub-notes choice is saved only once the file name has been accepted.
    profile_.writeInt(kSection, kFormatKey, int(format()));
    // Accepts without touching request_, so a caller must look at format() before using the
    // request.
    if (format() == Text) {
        accept();
        return;
    }
    const QString path = fileEdit_->text().trimmed();
    if (path.isEmpty()) {
        ui_.message(QStringLiteral("Error : Need a valid export file name to continue !"),
                    QStringLiteral("Error"), Ui::Icon::Information, Ui::Buttons::Ok);
        // Returns without accept(), so the dialog stays open for a correction.
        return;
    }
    // The browse dialog asked before overwriting; a typed name that exists is asked here.
    if (path != confirmedPath_ && QFileInfo::exists(path) &&
        ui_.message(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                    QStringLiteral("Brenmoor"), Ui::Icon::Question, Ui::Buttons::YesNo) != Ui::Answer::Yes)
        return;
    profile_.writeInt(kSection, kSubNotesKey, subNotesBox_->isChecked() ? 1 : 0);
    // Indexed by Format. The first entry only fills the place of Text, which has already returned
    // above.
    const OutlineFormat formats[] = {OutlineFormat::Opml, OutlineFormat::Opml, OutlineFormat::Markdown,
                                     OutlineFormat::Html};
    request_.format = formats[format()];
    request_.range.scope = scope;
    request_.range.subNotes = subNotesBox_->isChecked();
    // A disabled box counts as unticked, whatever mark it shows.
    request_.range.privateNotes = privateBox_->isEnabled() && privateBox_->isChecked();
    request_.path = path;
    // An existing file has been confirmed by now, in the file dialog or by the question above, so
    // no condition is needed.
    request_.replace = true;
    accept();
}

// Returns the outline exporter's result. Cancelling gives false, and so does the text format even
// when textExport ran, so false does not mean that nothing was exported.
bool ExportAsCommand(Workspace& ws, QWidget* parent, const std::function<void(int)>& onHelp,
                     const std::function<void()>& textExport)
{
    ExportAsDialog dialog(ws.ui(), ws.profile(), ws.document().path(), ws.display().privateHidden, parent);
    // An empty function must not be connected, because calling it would throw.
    if (onHelp)
        QObject::connect(&dialog, &ExportAsDialog::helpRequested, &dialog, onHelp);
    if (parent)
        dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The text export starts after exec() has returned, so this dialog is already closed when it
    // runs.
    if (dialog.format() == ExportAsDialog::Text) {
        if (textExport)
            textExport();
        return false;
    }
    // The dialog is still alive here, so its request can be passed on directly.
    return ExportOutline(ws, ws.displayRefresh(), dialog.request());
}

} // namespace brenmoor
