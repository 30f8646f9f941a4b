/*
 * Lets the user search the note tree and jump to a hit. OnSearch() converts the typed text to
 * Windows-1252, runs the search and fills the list with one line per result; OnGoToItem() uses the
 * selected row as an index into those same results, selects the note in the tree and closes. The
 * default button follows the work: Enter searches while the text is being edited and goes to the
 * item once hits are shown. The dialog keeps references to the tree and the Ui, so both must
 * outlive it.
 */
#include "gui/search_dialog.h"

#include "gui/art.h"
#include "gui/dialog_units.h"
#include "storage/windows1252.h"
#include "tree/note_tree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace brenmoor {

SearchDialog::SearchDialog(NoteTree& tree, const NoteStore& store, Ui& ui, SearchArea area, QWidget* parent)
    : QDialog(parent), tree_(tree), ui_(ui), search_(tree, store)
{
    setObjectName(QStringLiteral("dialog135"));
    setWindowTitle(QStringLiteral("Search Tree"));
    setWindowIcon(art::Icon(art::kSearchIcon));
    const DialogUnits units(font());
    setFixedSize(units.size(300, 190));

    auto* resultsLabel = new QLabel(QStringLiteral("Search &Results"), this);
    resultsLabel->setGeometry(units.rect(7, 7, 100, 8));
    resultsList_ = new QListWidget(this);
    resultsList_->setObjectName(QStringLiteral("ctl1029"));
    resultsList_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultsList_->setUniformItemSizes(true);
    resultsList_->setGeometry(units.rect(7, 17, 286, 110));
    resultsLabel->setBuddy(resultsList_);

    auto* stringLabel = new QLabel(QStringLiteral("Search S&tring"), this);
    stringLabel->setGeometry(units.rect(7, 136, 52, 8));
    stringEdit_ = new QLineEdit(this);
    stringEdit_->setObjectName(QStringLiteral("ctl1030"));
    stringEdit_->setGeometry(units.rect(60, 134, 130, 12));
    stringLabel->setBuddy(stringEdit_);

    areaCombo_ = new QComboBox(this);
    areaCombo_->setObjectName(QStringLiteral("ctl1031"));
    areaCombo_->addItems(
        {QStringLiteral("All Trees"), QStringLiteral("Current Tree"), QStringLiteral("Below Current Tree")});
    areaCombo_->setGeometry(units.rect(196, 134, 97, 12));
    matchCaseBox_ = new QCheckBox(QStringLiteral("&Match Case "), this);
    matchCaseBox_->setObjectName(QStringLiteral("ctl1034"));
    matchCaseBox_->setGeometry(units.rect(60, 151, 80, 10));

    searchButton_ = new QPushButton(QStringLiteral("&Search"), this);
    searchButton_->setObjectName(QStringLiteral("ctl1032"));
    searchButton_->setGeometry(units.rect(7, 169, 60, 14));
    goToButton_ = new QPushButton(QStringLiteral("&Go To Item"), this);
    goToButton_->setObjectName(QStringLiteral("ctl1033"));
    goToButton_->setGeometry(units.rect(120, 169, 60, 14));
    exitButton_ = new QPushButton(QStringLiteral("&Exit"), this);
    exitButton_->setObjectName(QStringLiteral("ctl2"));
    // Exit must not become the default button when it gets the focus, or Enter would close the
    // dialog.
    exitButton_->setAutoDefault(false);
    exitButton_->setGeometry(units.rect(233, 169, 60, 14));
    searchButton_->setDefault(true);

    connect(searchButton_, &QPushButton::clicked, this, &SearchDialog::OnSearch);
    connect(goToButton_, &QPushButton::clicked, this, &SearchDialog::OnGoToItem);
    // Exit ends exec() with QDialog::Rejected, which is 0, so a caller can tell it from
    // kGoToItemResult.
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(resultsList_, &QListWidget::itemDoubleClicked, this, [this] { OnGoToItem(); });

    // Text and case setting are taken from memory shared by the whole process, so they do not
    // depend on this dialog object; the area comes from the caller instead.
    const SearchMemory& memory = processSearchMemory();
    stringEdit_->setText(memory.lastSearchText);
    matchCaseBox_->setChecked(memory.lastMatchCase != 0);
    // The area's number is used directly as the row, and OnSearch() casts the row back. The order
    // of the three entries must therefore match the values of SearchArea.
    areaCombo_->setCurrentIndex(int(area));
    // Filtering the edit's events lets the dialog notice the focus arriving without a QLineEdit
    // subclass.
    stringEdit_->installEventFilter(this);
    stringEdit_->setFocus();
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Typing a new search string makes "&Search" the button Enter presses again.
    if (watched == stringEdit_ && event->type() == QEvent::FocusIn) {
        goToButton_->setDefault(false);
        searchButton_->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::OnSearch()
{
    // The search takes bytes, not Unicode text, so the emptiness test is made on the converted
    // pattern.
    const QByteArray pattern = ToWindows1252(stringEdit_->text());
    if (pattern.isEmpty())
        return;
    // QtUi counts these calls, so a return added before setBusy(false) would leave the wait cursor
    // on.
    ui_.setBusy(true);
    resultsList_->clear();
    const auto& results =
        search_.Search(SearchArea(areaCombo_->currentIndex()), pattern, matchCaseBox_->isChecked());
    // Lines are added in result order to a list that was just cleared, so row n shows
    // results()[n]. Sorting or filtering the list would make OnGoToItem() select the wrong note.
    QStringList lines;
    lines.reserve(qsizetype(results.size()));
    for (const SearchResult& result : results)
        lines << FromWindows1252(SearchDisplayLine(result));
    resultsList_->addItems(lines);
    ui_.setBusy(false);
    // With hits, the first is selected and Enter now goes to it. With none, the focus and the
    // default button stay as they were, ready for another try.
    if (!results.empty()) {
        resultsList_->setFocus();
        resultsList_->setCurrentRow(0);
        searchButton_->setDefault(false);
        goToButton_->setDefault(true);
    }
}

void SearchDialog::OnGoToItem()
{
    const int row = resultsList_->currentRow();
    const auto& results = search_.results();
    // A current row alone is not enough: it is -1 when there is none, and an item can remain
    // current after Ctrl+click has deselected it.
    if (row < 0 || size_t(row) >= results.size() || resultsList_->selectedItems().isEmpty()) {
        ui_.message(QStringLiteral("You need to select an item from Search Results"),
                    QStringLiteral("Information"), Ui::Icon::Information, Ui::Buttons::Ok);
        return;
    }
    // The note is selected before the dialog closes, so the tree already points to it when run()
    // returns kGoToItemResult.
    tree_.selectItem(results[size_t(row)].item);
    done(kGoToItemResult);
}

int SearchDialog::run(NoteTree& tree, const NoteStore& store, Ui& ui, SearchArea area, QWidget* parent,
                      const std::function<void(int)>& onHelp)
{
    SearchDialog dialog(tree, store, ui, area, parent);
    if (onHelp)
        connect(&dialog, &SearchDialog::helpRequested, &dialog, onHelp);
    if (parent)
        dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed here after the signal is sent; other keys go on to QDialog, which handles
    // Enter and Escape.
    if (event->key() == Qt::Key_F1) {
        Q_EMIT helpRequested(kHelpContext);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brenmoor
