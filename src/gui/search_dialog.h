#pragma once

// Dialog 135, "Search Tree": the search string, the area, Match Case, the results
// list and "&Go To Item". The search itself is the core's TreeSearch over the tree
// the command came from; choosing a hit selects its note there.

#include "common/ports.h"
#include "search/tree_search.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brenmoor {

class NoteStore;
class NoteTree;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGoToItemResult = 1033;
    static constexpr int kHelpContext = 360460;

    SearchDialog(NoteTree& tree, const NoteStore& store, Ui& ui, SearchArea area, QWidget* parent = nullptr);

    // "&Search": runs the search of the controls' values (nothing for an empty string).
    void OnSearch();
    // "&Go To Item" and a double-click on a hit: selects the chosen hit's note.
    void OnGoToItem();

    const std::vector<SearchResult>& results() const { return search_.results(); }

    // Runs the dialog for one of the three commands (area 0, 1 or 2).
    static int run(NoteTree& tree, const NoteStore& store, Ui& ui, SearchArea area, QWidget* parent = nullptr,
                   const std::function<void(int)>& onHelp = {});

    QListWidget* resultsList() const { return resultsList_; }
    QLineEdit* stringEdit() const { return stringEdit_; }
    QComboBox* areaCombo() const { return areaCombo_; }
    QCheckBox* matchCaseBox() const { return matchCaseBox_; }
    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* goToButton() const { return goToButton_; }
    QPushButton* exitButton() const { return exitButton_; }

Q_SIGNALS:
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NoteTree& tree_;
    Ui& ui_;
    TreeSearch search_;
    QListWidget* resultsList_ = nullptr;  // 1029
    QLineEdit* stringEdit_ = nullptr;     // 1030
    QComboBox* areaCombo_ = nullptr;      // 1031
    QCheckBox* matchCaseBox_ = nullptr;   // 1034
    QPushButton* searchButton_ = nullptr; // 1032
    QPushButton* goToButton_ = nullptr;   // 1033
    QPushButton* exitButton_ = nullptr;   // 2
};

} // namespace brenmoor
