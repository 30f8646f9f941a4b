/*
 * Lays out ready-made texts about a database in read-only fields, with a list for the category
 * lines and one OK button. The constructor does all the work, and no text is computed or changed
 * here. Each field's control id serves twice: in its object name, such as "ctl1018", and as the
 * key under which edit() finds it again.
 */
#include "gui/database_info_dialog.h"

#include "gui/art.h"
#include "gui/commands.h"
#include "gui/dialog_units.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor {

// The help context is that of the menu command: 0x50000 + 32778 = 0x5800A.
DatabaseInfoDialog::DatabaseInfoDialog(const DatabaseInfoTexts& texts, QWidget* parent)
    : HelpDialog(command::kCommandHelpBase + command::DatabaseInfo, parent)
{
    setObjectName(QStringLiteral("dialog134"));
    setWindowTitle(QStringLiteral("Brenmoor Database Information"));
    setWindowIcon(art::Icon(art::kInfoIcon));

    auto makeEdit = [this](int id, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QStringLiteral("ctl%1").arg(id));
        edit->setReadOnly(true);
        // Setting a text leaves the cursor at its end, which would scroll a long path to its tail;
        // position 0 shows the beginning.
        edit->setCursorPosition(0);
        // The map only refers to the edit; its Qt parent owns it. Ids must be unique, since a
        // repeated one would replace the earlier entry.
        edits_[id] = edit;
        return edit;
    };
    auto addRow = [&makeEdit](QFormLayout* form, const char* label, int id, const QString& text) {
        form->addRow(QString::fromLatin1(label), makeEdit(id, text));
    };
    auto makeForm = [] {
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return form;
    };

    auto* fileGroup = new QGroupBox(QStringLiteral("Database File Name"), this);
    auto* fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->addWidget(makeEdit(1026, texts.fileName));

    auto* headerGroup = new QGroupBox(QStringLiteral("Database Information"), this);
    QFormLayout* header = makeForm();
    headerGroup->setLayout(header);
    addRow(header, "DB Name  ", 1018, texts.name);
    addRow(header, "Total Records  ", 1019, texts.totalRecords);
    addRow(header, "Creation Time  ", 1020, texts.creationTime);
    addRow(header, "Modified Time  ", 1021, texts.modifiedTime);
    addRow(header, "Backup Time  ", 1022, texts.backupTime);
    addRow(header, "Modification #  ", 1023, texts.modificationNumber);
    addRow(header, "DB Type  ", 1024, texts.type);
    addRow(header, "DB Creator  ", 1025, texts.creator);

    auto* appGroup = new QGroupBox(QStringLiteral("Application Information"), this);
    QFormLayout* app = makeForm();
    appGroup->setLayout(app);
    addRow(app, "App Info Size  ", 1029, texts.appInfoSize);
    addRow(app, "Category Mask  ", 1030, texts.categoryMask);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ctl1027"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list keeps the order of adding: slot order.
    list_->addItems(texts.categoryLines);
    app->addRow(QStringLiteral("App Info Strings  "), list_);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ctl1"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(headerGroup);
    // The stretch gives spare height to this group, where the list can use it.
    layout->addWidget(appGroup, 1);
    layout->addLayout(buttons);

    // The template's size where the font allows it; larger where the texts need room.
    const DialogUnits units(font());
    // Runs after the layout is filled, because the minimum hint comes from it. With base units of
    // 6 by 13 pixels the template gives 281 by 476; a hint of 300 by 400 would make that 300 by
    // 476, as each dimension takes the larger value.
    resize(units.size(187, 293).expandedTo(minimumSizeHint()));
    // Otherwise the focus would start in a field that cannot be edited.
    ok_->setFocus();
}

QLineEdit* DatabaseInfoDialog::edit(int id) const
{
    // Uses find because operator[] would add a null entry for an unknown id.
    const auto found = edits_.find(id);
    return found == edits_.end() ? nullptr : found->second;
}

} // namespace brenmoor
