/*
 * Builds the settings window in code and moves values between its controls and form_, a
 * UserSettingsForm. The constructor creates the controls, fills form_ through OpenUserSettings and
 * only then calls showForm, which needs both to exist. The OK button runs the other way:
 * takeControls copies the controls into form_, and AcceptUserSettings gets the result together
 * with the profile. Cancel rejects the dialog without reading the controls, so edits made in them
 * are dropped.
 */
#include "gui/settings_dialog.h"

#include "gui/commands.h"
#include "gui/dialog_units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brenmoor {

namespace {

// The numeric id becomes the object name, so 1130 gives "ctl1130", by which findChild can reach
// the group. The parent widget owns the group.
QGroupBox* makeGroup(int id, const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QStringLiteral("ctl%1").arg(id));
    return group;
}

} // namespace

UserSettingsDialog::UserSettingsDialog(Profile& profile, Ui& ui, bool desktopFound, QWidget* parent,
                                       FileExists exists)
    : HelpDialog(command::kCommandHelpBase + command::UserSettings, parent), profile_(profile), ui_(ui),
      exists_(std::move(exists))
{
    setObjectName(QStringLiteral("dialog205"));
    setWindowTitle(QStringLiteral("User Settings"));

    installGroup_ = makeGroup(1130, QStringLiteral("Auto Install settings"), this);
    installChoices_ = new QButtonGroup(this);
    auto* installLayout = new QVBoxLayout(installGroup_);
    const std::pair<int, const char*> choices[] = {
        {kInstallAlwaysAsk, "&Always prompt to install"},
        {kInstallNeverAsk, "&Never prompt to install"},
        {kInstallWhenSaved, "&Install when prompted to save"},
        {kInstallWhenSavedAndExiting, "Install when &prompted to save and when exiting"},
    };
    // Each radio is registered under its option value as button id, so checkedId() gives the
    // option to store and button(option) finds the radio to check, with no mapping table between
    // them.
    for (const auto& [id, text] : choices) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), installGroup_);
        radio->setObjectName(QStringLiteral("ctl%1").arg(id));
        installChoices_->addButton(radio, id);
        installLayout->addWidget(radio);
    }

    auto* palmGroup = makeGroup(1133, QStringLiteral("Palm Pilot"), this);
    skipCheck_ = new QCheckBox(QStringLiteral("&Skip check for PalmPilot Desktop"), palmGroup);
    skipCheck_->setObjectName(QStringLiteral("ctl1134"));
    (new QVBoxLayout(palmGroup))->addWidget(skipCheck_);

    auto* hiddenGroup = makeGroup(1131, QStringLiteral("Hidden Notes"), this);
    hideCheck_ = new QCheckBox(QStringLiteral("&Hide private notes on startup"), hiddenGroup);
    hideCheck_->setObjectName(QStringLiteral("ctl1132"));
    (new QVBoxLayout(hiddenGroup))->addWidget(hideCheck_);

    auto* editorGroup = makeGroup(1135, QStringLiteral("Picture &Editor"), this);
    editor_ = new QLineEdit(editorGroup);
    editor_->setObjectName(QStringLiteral("ctl1137"));
    browse_ = new QPushButton(QStringLiteral("&Browse..."), editorGroup);
    browse_->setObjectName(QStringLiteral("ctl1138"));
    // Push buttons in a QDialog are auto-default unless told otherwise. With it off here and on
    // Cancel, Enter does not press whichever of the two has the focus, and OK stays the default.
    browse_->setAutoDefault(false);
    auto* editorLayout = new QHBoxLayout(editorGroup);
    editorLayout->addWidget(editor_, 1);
    editorLayout->addWidget(browse_);

    // Saving: the backup of the file a save replaces (a setting of its own).
    auto* savingGroup = new QGroupBox(QStringLiteral("Saving"), this);
    savingGroup->setObjectName(QStringLiteral("savingGroup"));
    keepBackup_ = new QCheckBox(QStringLiteral("&Keep a backup of the previous file"), savingGroup);
    keepBackup_->setObjectName(QStringLiteral("keepBackupCheck"));
    (new QVBoxLayout(savingGroup))->addWidget(keepBackup_);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ctl1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("ctl2"));
    cancel_->setAutoDefault(false);

    // The two row layouts start without a parent; addLayout below hands them to the dialog's main
    // layout, which then owns them.
    auto* checks = new QHBoxLayout;
    checks->addWidget(palmGroup);
    checks->addWidget(hiddenGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(installGroup_);
    layout->addLayout(checks);
    layout->addWidget(editorGroup);
    layout->addWidget(savingGroup);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &UserSettingsDialog::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &UserSettingsDialog::onBrowse);

    // Opening: the stored options, the install choices only with a Palm Desktop, then
    // the editor the settings can offer.
    form_ = OpenUserSettings(profile_, exists_);
    // Disabling the group greys out its radios but keeps their checked state, so takeControls
    // still reads the stored option back and OK leaves it unchanged.
    installGroup_->setEnabled(desktopFound);
    showForm();

    // 229 by 133 is in dialog units, which depend on the font. expandedTo takes the larger value
    // of each dimension: 400x250 against a minimum hint of 380x300 gives 400x300, so the layout is
    // not squeezed below its minimum.
    const DialogUnits units(font());
    resize(units.size(229, 133).expandedTo(minimumSizeHint()));
}

// An id without a button gives null, since button() returns null and qobject_cast passes null
// through.
QRadioButton* UserSettingsDialog::installChoice(int id) const
{
    return qobject_cast<QRadioButton*>(installChoices_->button(id));
}

// An installOption that matches no button leaves the radios as they are, which on opening means
// none is checked.
void UserSettingsDialog::showForm()
{
    if (QAbstractButton* radio = installChoices_->button(form_.installOption))
        radio->setChecked(true);
    hideCheck_->setChecked(form_.hidePrivateNotes);
    skipCheck_->setChecked(form_.skipCheck);
    editor_->setText(form_.editorPath);
    keepBackup_->setChecked(form_.keepBackup);
}

// checkedId() is -1 when no radio is checked. An id that IsInstallOption refuses leaves
// form_.installOption at its former value; the other fields are overwritten unconditionally.
void UserSettingsDialog::takeControls()
{
    const int checked = installChoices_->checkedId();
    if (IsInstallOption(checked))
        form_.installOption = checked;
    form_.hidePrivateNotes = hideCheck_->isChecked();
    form_.skipCheck = skipCheck_->isChecked();
    form_.editorPath = editor_->text();
    form_.keepBackup = keepBackup_->isChecked();
}

// takeControls has to run first, because AcceptUserSettings works from form_ and would otherwise
// see the values from opening.
void UserSettingsDialog::onOk()
{
    takeControls();
    AcceptUserSettings(form_, profile_, ui_, exists_);
    // The dialog closes also after the not-found message: the options are stored.
    accept();
}

// The chosen path goes into the edit field only and reaches form_ with OK, so Cancel still
// discards it. No choice leaves the typed text alone.
void UserSettingsDialog::onBrowse()
{
    if (const std::optional<QString> chosen = BrowseImageEditor(ui_))
        editor_->setText(*chosen);
}

} // namespace brenmoor
