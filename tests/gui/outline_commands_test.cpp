// "Export &As..." and "&Outline (OPML)..." in the window: the menu entries, the
// dialog's choices, and what the files and the tree hold afterwards.

#include "gui_fixture.h"

#include "gui/commands.h"
#include "gui/export_as_dialog.h"
#include "gui/export_notes_dialog.h"
#include "gui/help_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

// The demo database is loaded before a test body runs. Since startOnDemo is asserted in SetUp, a
// failed start ends the test there, and the bodies can rely on demo notes such as "Slides" being
// present.
class OutlineCommandsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
    }
    // Finds an entry by the command id kept in the action's data, so the lookup does not depend on
    // the entry's text or menu. An action without data reads as 0, which makes 0 unusable as an id
    // here. The result is null when nothing matches, so callers assert it before reading the
    // action.
    QAction* menuAction(int id) const
    {
        for (QAction* action : window().menuBar()->findChildren<QAction*>())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    }
};

TEST_F(OutlineCommandsTest, TheToolsMenuOffersBothCommands)
{
    QAction* exportAs = menuAction(command::ExportAs);
    QAction* importOutline = menuAction(command::ImportOutline);
    ASSERT_NE(exportAs, nullptr);
    ASSERT_NE(importOutline, nullptr);
    EXPECT_EQ(exportAs->text(), QStringLiteral("Export &As..."));
    EXPECT_EQ(importOutline->text(), QStringLiteral("&Outline (OPML)..."));
    EXPECT_TRUE(exportAs->isEnabled());
    EXPECT_TRUE(importOutline->isEnabled());
}

TEST_F(OutlineCommandsTest, TheDialogOffersTheNextFreeNameOfTheFormatAndFollowsTheChoice)
{
    // With number 001 taken on disk, the first free name is Export002.opml. The file has to exist
    // before the dialog is built, because the name is already offered at that point.
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("Export001.opml")), "x"));
    ExportAsDialog dialog(ui, profile, demoPath, true);
    EXPECT_EQ(dialog.formatCombo()->currentText(), QStringLiteral("OPML"));
    EXPECT_EQ(dialog.fileEdit()->text(), dir.filePath(QStringLiteral("Export002.opml")));
    EXPECT_FALSE(dialog.privateBox()->isEnabled()) << "private notes are hidden";
    dialog.formatCombo()->setCurrentIndex(ExportAsDialog::Html);
    // The number stays at 002 although no Export001.html exists; the change of format shows in the
    // extension.
    EXPECT_EQ(dialog.fileEdit()->text(), dir.filePath(QStringLiteral("Export002.html")));
    dialog.formatCombo()->setCurrentIndex(ExportAsDialog::Text);
    EXPECT_FALSE(dialog.fileEdit()->isEnabled()) << "the text export asks for its own file";

    QSignalSpy help(&dialog, &ExportAsDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    // The signal carries a help context number. Mapping it to a topic checks the dialog's number
    // and the help table together.
    EXPECT_EQ(HelpTopicForContext(help.at(0).at(0).toInt()), QStringLiteral("outlines.html#export"));

    dialog.formatCombo()->setCurrentIndex(ExportAsDialog::Markdown);
    dialog.fileEdit()->clear();
    // Calling finish directly stands for pressing an export button. A QDialog starts with result
    // 0, so a refused export has to leave that value as it was.
    dialog.finish(ExportScope::All);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, QStringLiteral("Error : Need a valid export file name to continue !"));
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
}

TEST_F(OutlineCommandsTest, ExportAllWritesTheHtmlPageAndKeepsTheView)
{
    // The Display filter on Business: "Export &All" takes the other categories too.
    int business = -1;
    const auto& entries = ws().categories.displayEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == "Business")
            business = int(i);
    // Rejects both -1, when no entry is called Business, and 0, so the filter set next is a real
    // index past the first entry.
    ASSERT_GT(business, 0);
    ws().SetDisplayFilter(business);
    select("Slides");
    const QString out = dir.filePath(QStringLiteral("page.html"));
    // The handler has to be in place before runCommand, which does not return until the modal
    // dialog has been closed.
    WhenModalShown<ExportAsDialog>([&](ExportAsDialog& dialog) {
        dialog.formatCombo()->setCurrentIndex(ExportAsDialog::Html);
        dialog.fileEdit()->setText(out);
        dialog.subNotesBox()->setChecked(true);
        dialog.allButton()->click();
    });
    window().runCommand(command::ExportAs);
    const QByteArray page = test::readFile(out);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<h3>Slides</h3>"));
    // This note is outside the Business filter, as the null item below confirms, so finding it in
    // the page shows that the export took more than the visible tree.
    EXPECT_TRUE(page.contains("<h1>Welcome to Brenmoor</h1>"));
    EXPECT_TRUE(page.contains("data:image/png;base64,"));
    // The export must leave the filter and the selection as they were, even though it wrote notes
    // the filter hides.
    EXPECT_EQ(ws().display().filterIndex, business);
    EXPECT_EQ(item("Welcome to Brenmoor"), nullptr) << "the filter shows Business again";
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), item("Slides"));
}

TEST_F(OutlineCommandsTest, TextHandsOverToTheTextExportDialog)
{
    select("Slides");
    bool textDialogShown = false;
    WhenModalShown<ExportAsDialog>([&](ExportAsDialog& dialog) {
        dialog.formatCombo()->setCurrentIndex(ExportAsDialog::Text);
        // The inner handler is registered before the click, so it is already waiting when the
        // second dialog opens.
        WhenModalShown<ExportNotesDialog>([&](ExportNotesDialog& notes) {
            textDialogShown = true;
            notes.reject();
        });
        dialog.selectedButton()->click();
    });
    window().runCommand(command::ExportAs);
    // The flag is set inside the inner handler, so this fails if the command ends without the text
    // dialog having appeared.
    EXPECT_TRUE(textDialogShown);
}

TEST_F(OutlineCommandsTest, ImportOutlineAddsTheBranchAfterTheSelectedNote)
{
    const QString opml = dir.filePath(QStringLiteral("in.opml"));
    // One outer outline with one nested child: a whole branch is imported, and its root has no
    // _note of its own.
    ASSERT_TRUE(test::writeFile(opml, R"(<opml version="2.0"><body><outline text="From elsewhere">
        <outline text="Child" _note="line"/></outline></body></opml>)"));
    select("Slides");
    ui.setNextOpenFile(opml);
    window().runCommand(command::ImportOutline);
    TreeItem* imported = item("From elsewhere");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->parent(), item("Quarterly review"));
    // The same parent and the next row together mean a sibling directly below "Slides", not a
    // child of it.
    EXPECT_EQ(imported->row(), item("Slides")->row() + 1);
    EXPECT_EQ(ws().document().visibleTree().selectedItem(), imported);
    EXPECT_TRUE(ws().document().isModified());
    // The root brought no _note, so its title is the whole text shown.
    EXPECT_EQ(shownText(), QStringLiteral("From elsewhere"));
}

} // namespace
} // namespace brenmoor::test
