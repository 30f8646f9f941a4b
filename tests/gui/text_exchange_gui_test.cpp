/*
 * Drives export, import and search of notes through their dialogs and menu commands on the demo
 * database. The export dialog is first tested alone, against the stored settings, and then through
 * the command that writes the file. Commands that open a modal dialog do not return until it
 * closes, so the code acting on the dialog is registered before the command is triggered.
 * Afterwards the tests check what is left: the written file, the tree's selection, the modified
 * mark and the search memory, which the whole process shares.
 */
#include "gui/commands.h"
#include "gui/export_notes_dialog.h"
#include "gui/search_dialog.h"
#include "gui_fixture.h"

#include "common/settings_keys.h"
#include "exchange/text_export.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

class TextExchangeGuiTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The search memory outlives a single test. Without this reset a string or Match Case left
        // by one test would show up in the next one's dialog.
        processSearchMemory() = SearchMemory();
        ASSERT_TRUE(startOnDemo());
    }
    // Returns what follows the first separator line, so that tests need not compare the header
    // above it. The separator has to be in the file.
    static QByteArray bodyOf(const QByteArray& file)
    {
        const QByteArray separator = "====================\r\n\r\n";
        return file.mid(file.indexOf(separator) + separator.size());
    }
    QStringList lines(const SearchDialog& dialog) const
    {
        QStringList shown;
        for (int row = 0; row < dialog.resultsList()->count(); ++row)
            shown << dialog.resultsList()->item(row)->text();
        return shown;
    }
};

TEST_F(TextExchangeGuiTest, ExportDialogShowsItsSettingsAndChecksTheName)
{
    // Set before the dialog is built, because the boxes take their first state from the settings.
    profile.values[QStringLiteral("Export Settings/Delete Exported Notes")] = QStringLiteral("1");
    // With Export001.txt taken, the dialog proposes the next number, Export002.txt, in the folder
    // of the database.
    ASSERT_TRUE(writeFile(dir.filePath("Export001.txt"), "x"));
    ExportNotesDialog dialog(ui, profile, demoPath, true);
    EXPECT_EQ(dialog.windowTitle(), "Export Notes");
    EXPECT_EQ(dialog.fileEdit()->text(), dir.filePath("Export002.txt"));
    EXPECT_FALSE(dialog.subNotesBox()->isChecked());
    EXPECT_TRUE(dialog.deleteBox()->isChecked());
    // Combine is on without a stored value, but stays disabled as long as sub-notes are not
    // exported.
    EXPECT_TRUE(dialog.combineBox()->isChecked());
    EXPECT_FALSE(dialog.combineBox()->isEnabled());
    EXPECT_FALSE(dialog.privateBox()->isEnabled()) << "private notes are hidden";
    EXPECT_TRUE(dialog.cancelButton()->isDefault());

    dialog.fileEdit()->clear();
    // An empty name gives a message and leaves choice() empty, so a caller has nothing to export.
    dialog.button(ExportNotesForm::ExportAll)->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error : Need a valid export file name to continue !");
    EXPECT_FALSE(dialog.choice());

    ui.setNextSaveFile(dir.filePath("chosen.txt"));
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.fileEdit()->text(), dir.filePath("chosen.txt"));
    dialog.subNotesBox()->setChecked(true);
    dialog.button(ExportNotesForm::ExportCategory)->click();
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.result(), ExportNotesForm::ExportCategory);
    // The options are flags joined with "or". The test ticked only sub-notes: combine comes from
    // its default and delete from the setting.
    EXPECT_EQ(dialog.choice()->options, kExportSubNotes | kExportCombine | kExportDelete);
    EXPECT_EQ(dialog.choice()->fileName, dir.filePath("chosen.txt"));
    // Pressing an export button also stores the boxes for the next time.
    EXPECT_EQ(profile.values.value("Export Settings/Export Sub-notes"), "1");
    EXPECT_EQ(profile.values.value("Export Settings/Combine Sub-notes"), "1");

    QSignalSpy help(&dialog, &ExportNotesDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 66609);
}

TEST_F(TextExchangeGuiTest, ExportCommandWritesTheSelectedNote)
{
    select("Getting started");
    const QString out = dir.filePath("out.txt");
    // The path is captured by value; the function runs later, from within trigger().
    WhenModalShown<ExportNotesDialog>([out](ExportNotesDialog& dialog) {
        EXPECT_TRUE(dialog.privateBox()->isEnabled());
        dialog.fileEdit()->setText(out);
        dialog.button(ExportNotesForm::ExportSelected)->click();
    });
    QAction* exportAction = window().action(command::Export);
    ASSERT_TRUE(exportAction->isEnabled());
    exportAction->trigger();
    const QByteArray body = bodyOf(readFile(out));
    EXPECT_TRUE(body.startsWith("\r\n- Getting started\r\n")) << body.constData();
    // Each exported note begins on a new line with a dash, so one match is the selected note
    // alone.
    EXPECT_EQ(body.count("\r\n-"), 1) << "no sub-notes, no siblings";
    // Without the delete option an export only reads the database.
    EXPECT_FALSE(ws().document().isModified());
}

TEST_F(TextExchangeGuiTest, ImportCommandAddsTheFileAfterTheSelectedNote)
{
    select("Getting started");
    const QString text = dir.filePath("list.txt");
    ASSERT_TRUE(writeFile(text, "bread\nbutter\n"));
    ui.setNextOpenFile(text);
    QAction* import = window().action(command::ImportNote);
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    ASSERT_EQ(ui.fileChoices.size(), 1u);
    EXPECT_EQ(ui.fileChoices[0].filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    TreeItem* added = ws().document().visibleTree().selectedItem();
    ASSERT_NE(added, nullptr);
    // The title is the fixed prefix and the file's path, in the local 8-bit encoding because
    // titles are bytes.
    EXPECT_EQ(titleOf(added), "Imported Note : " + QDir::toNativeSeparators(text).toLocal8Bit());
    // The note becomes the next sibling of the one that was selected, and is selected itself.
    EXPECT_EQ(ws().document().visibleTree().previousSibling(added), item("Getting started"));
    EXPECT_EQ(shownText(), QDir::toNativeSeparators("Imported Note : " + text) + "\nbread\nbutter\n");
    EXPECT_TRUE(ws().document().isModified());
}

TEST_F(TextExchangeGuiTest, SearchListsHitsAndGoesToTheChosenOne)
{
    select("Getting started");
    WhenModalShown<SearchDialog>([this](SearchDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Search Tree");
        EXPECT_EQ(dialog.areaCombo()->currentIndex(), 0);
        EXPECT_TRUE(dialog.searchButton()->isDefault());
        // Go To before any search has no row to use: it gives a message and the dialog stays open.
        dialog.goToButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ui.shown.size(), 1u);
        if (!ui.shown.empty()) {
            EXPECT_EQ(ui.shown[0].text, "You need to select an item from Search Results");
            EXPECT_EQ(ui.shown[0].title, "Information");
        }

        // Match Case is off, so capitals must also find "branch" in small letters.
        dialog.stringEdit()->setText("BRANCH");
        dialog.searchButton()->click();
        EXPECT_EQ(lines(dialog).size(), int(dialog.results().size()));
        EXPECT_GE(lines(dialog).size(), 2);
        // The dialog has to be closed on this path too. An ASSERT would only leave this function,
        // and the command would go on waiting for the dialog.
        if (lines(dialog).size() < 2)
            return dialog.reject();
        EXPECT_TRUE(lines(dialog).at(0).startsWith("Welcome to Brenmoor -   Each note"));
        EXPECT_EQ(dialog.resultsList()->currentRow(), 0);
        // After a search with hits the default button moves from Search to Go To, so Enter leads
        // on to the first hit.
        EXPECT_TRUE(dialog.goToButton()->isDefault());
        // The second hit is taken because the first is the welcome note; a jump that ignored the
        // chosen row would be noticed below.
        dialog.resultsList()->setCurrentRow(1);
        dialog.goToButton()->click();
    });
    window().action(command::SearchAll)->trigger();
    TreeItem* chosen = ws().document().visibleTree().selectedItem();
    ASSERT_NE(chosen, nullptr);
    // A hit may be in the title or in the text, so either will do.
    EXPECT_TRUE(titleOf(chosen).toLower().contains("branch") ||
                ws().document().mainStore().get(chosen->data()).text().toLower().contains("branch"));
    EXPECT_NE(chosen, item("Welcome to Brenmoor"));
    EXPECT_TRUE(shownText().startsWith(QString::fromLatin1(titleOf(chosen))));

    // The string and Match Case come back; the area follows the command.
    WhenModalShown<SearchDialog>([](SearchDialog& dialog) {
        EXPECT_EQ(dialog.stringEdit()->text(), "BRANCH");
        EXPECT_FALSE(dialog.matchCaseBox()->isChecked());
        // SearchAll opened the dialog with area 0, SearchBelow opens it with area 2; the area is
        // not remembered from the last search.
        EXPECT_EQ(dialog.areaCombo()->currentIndex(), 2);
        dialog.matchCaseBox()->setChecked(true);
        dialog.searchButton()->click();
        EXPECT_EQ(dialog.resultsList()->count(), 0) << "nothing in capitals below this note";
        QSignalSpy help(&dialog, &SearchDialog::helpRequested);
        QTest::keyClick(&dialog, Qt::Key_F1);
        EXPECT_EQ(help.count(), 1);
        // value() returns a default when no signal came, so a failure is reported instead of
        // indexing past the end.
        EXPECT_EQ(help.value(0).value(0).toInt(), 360460);
        dialog.exitButton()->click();
    });
    window().action(command::SearchBelow)->trigger();
    // Match Case is remembered even though the dialog was left by its exit button and not by going
    // to a hit.
    EXPECT_EQ(processSearchMemory().lastMatchCase, 1);
}

TEST_F(TextExchangeGuiTest, DoubleClickOnAHitGoesToIt)
{
    select("Personal");
    WhenModalShown<SearchDialog>([](SearchDialog& dialog) {
        // The capital È has to match the è of the note's title, so ignoring case must work beyond
        // ASCII.
        dialog.stringEdit()->setText(QString::fromUtf8("CRÈME"));
        dialog.searchButton()->click();
        EXPECT_EQ(dialog.resultsList()->count(), 1);
        QListWidget* list = dialog.resultsList();
        if (list->count() != 1)
            return dialog.reject();
        const QRect rect = list->visualItemRect(list->item(0));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        if (dialog.isVisible()) // a platform without double-click synthesis
            Q_EMIT list->itemDoubleClicked(list->item(0));
    });
    window().action(command::SearchBranch)->trigger();
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Café crème brûlée"));
}

} // namespace
} // namespace brenmoor::test
