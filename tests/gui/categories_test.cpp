// The item-category combo and the Edit Categories dialog with its three small dialogs.

#include "gui_fixture.h"

#include "gui/category_dialogs.h"
#include "gui/commands.h"
#include "gui/edit_categories_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace brenmoor::test {
namespace {

// Drives the category combos and the category dialogs through the real main window on the demo
// database, then reads the outcome from the store, the combos, the title and the scripted
// messages. Actions for a modal dialog are handed to WhenModalShown before the click that opens
// it, and nested dialogs repeat that order inside the outer action. Categories have three
// numberings here: the store's number, the row in the item combo and the row in the display combo,
// which starts with ALL. The tests keep them apart.
class CategoriesTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(startOnDemo());
        window().activateWindow();
    }
    QComboBox& itemCombo() const { return *static_cast<QComboBox*>(window().control(1008)); }
    QComboBox& displayCombo() const { return *static_cast<QComboBox*>(window().control(1009)); }
    static QStringList Texts(const QComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
    static QStringList Texts(const QListWidget& list)
    {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }
    // Reads the number kept in the main store rather than a combo's text, so a combo that changed
    // without the note would be noticed. item() gives null for a title that is not in the visible
    // tree, so the note must be in view.
    int category(const char* title) const
    {
        return ws().document().mainStore().get(item(title)->data()).category;
    }
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand after the index is set.
    void choose(int index)
    {
        itemCombo().setCurrentIndex(index);
        Q_EMIT itemCombo().activated(index);
    }
    // Opens the dialog with the Edit button and runs the action inside it. A failed ASSERT leaves
    // just this helper and the test goes on, which is why a caller may need to check that its
    // action ran.
    void openEditCategories(std::function<void(EditCategoriesDialog&)> action)
    {
        select("Projects");
        auto* button = static_cast<QPushButton*>(window().control(1014));
        ASSERT_TRUE(button->isEnabled());
        WhenModalShown<EditCategoriesDialog>(std::move(action));
        button->click();
    }
    // Requires exactly one row with this exact name, so a duplicate or missing category stops here
    // before first() is used.
    static void selectName(EditCategoriesDialog& dialog, const QString& name)
    {
        const auto found = dialog.list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.list()->setCurrentItem(found.first());
    }
};

TEST_F(CategoriesTest, TheItemComboSetsTheBranchCategory)
{
    select("Meetings");
    ASSERT_TRUE(itemCombo().isEnabled());
    EXPECT_EQ(itemCombo().currentText(), QStringLiteral("Business"));
    choose(2); // Personal
    // Row 2 of the item combo was stored as number 2, and the child note "Client call" took it
    // along with its parent.
    EXPECT_EQ(category("Meetings"), 2);
    EXPECT_EQ(category("Client call"), 2);
    EXPECT_TRUE(ws().document().isModified());
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(" *]")));
    EXPECT_EQ(itemCombo().currentText(), QStringLiteral("Personal"));

    // With one category shown, the branch that left it disappears from view.
    ws().SetDisplayFilter(2); // Business
    // Display rows are one ahead of the item combo because ALL is row 0: 2 in the filter above
    // means Business, but Personal in choose(2).
    select("Projects");
    choose(0); // Unfiled
    EXPECT_EQ(item("Projects"), nullptr);
    EXPECT_EQ(displayCombo().currentText(), QStringLiteral("Business"));
}

TEST_F(CategoriesTest, NewRenameAndDeleteThroughTheDialogs)
{
    QSignalSpy help(&window(), &MainWindow::HelpRequested);
    bool ran = false;
    openEditCategories([&](EditCategoriesDialog& dialog) {
        ran = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Categories"));
        EXPECT_EQ(Texts(*dialog.list()), (QStringList{"Business", "Personal", "Unfiled"}));
        EXPECT_EQ(dialog.focusWidget(), dialog.list());
        QTest::keyClick(&dialog, Qt::Key_F1);

        WhenModalShown<NewCategoryDialog>([](NewCategoryDialog& named) {
            EXPECT_EQ(named.windowTitle(), QStringLiteral("New Category"));
            EXPECT_EQ(named.focusWidget(), named.nameEdit());
            QTest::keyClick(&named, Qt::Key_F1);
            QTest::keyClicks(named.nameEdit(), QStringLiteral("Work"));
            named.okButton()->click();
        });
        dialog.newButton()->click();
        // The dialog lists the names alphabetically, while the combos checked later begin with
        // Unfiled.
        EXPECT_EQ(Texts(*dialog.list()), (QStringList{"Business", "Personal", "Unfiled", "Work"}));

        selectName(dialog, QStringLiteral("Business"));
        WhenModalShown<RenameCategoryDialog>([](RenameCategoryDialog& renamed) {
            EXPECT_EQ(renamed.windowTitle(), QStringLiteral("Rename Category"));
            EXPECT_EQ(renamed.selectedEdit()->text(), QStringLiteral("Business"));
            EXPECT_TRUE(renamed.selectedEdit()->isReadOnly());
            EXPECT_EQ(renamed.focusWidget(), renamed.nameEdit());
            QTest::keyClicks(renamed.nameEdit(), QStringLiteral("Office"));
            renamed.okButton()->click();
        });
        dialog.renameButton()->click();
        // selectedName() still gives the old name after the rename, so the next step has to select
        // "Office" itself.
        EXPECT_EQ(dialog.selectedName(), QStringLiteral("Business"));
        EXPECT_EQ(Texts(*dialog.list()), (QStringList{"Office", "Personal", "Unfiled", "Work"}));

        selectName(dialog, QStringLiteral("Office"));
        WhenModalShown<DeleteCategoryDialog>([](DeleteCategoryDialog& deleted) {
            EXPECT_EQ(deleted.windowTitle(), QStringLiteral("Delete Category"));
            EXPECT_EQ(deleted.selectedEdit()->text(), QStringLiteral("Office"));
            deleted.okButton()->click();
        });
        dialog.deleteButton()->click();
        EXPECT_EQ(Texts(*dialog.list()), (QStringList{"Personal", "Unfiled", "Work"}));
        dialog.doneButton()->click();
    });
    ASSERT_TRUE(ran);

    // The question of the deletion, answered OK by the script.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Remove Category"));
    EXPECT_EQ(Texts(itemCombo()), (QStringList{"Unfiled", "Personal", "Work"}));
    EXPECT_EQ(Texts(displayCombo()), (QStringList{"ALL", "Unfiled", "Personal", "Work"}));
    EXPECT_EQ(category("Projects"), 0);
    EXPECT_EQ(category("Meetings"), 0);
    EXPECT_EQ(itemCombo().currentText(), QStringLiteral("Unfiled"));
    EXPECT_TRUE(ws().document().isModified());
    ASSERT_EQ(help.size(), 2);
    // 66550 is 0x10000 + 1014, the id of the Edit Categories button; the outer dialog and New
    // Category share this context.
    EXPECT_EQ(help[0][0].toInt(), 66550);
    EXPECT_EQ(help[1][0].toInt(), 66550);

    // Each button was one step; undoing them brings back the combos and the notes'
    // categories without asking again.
    QAction* undo = window().action(command::Undo);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Delete Category"));
    undo->trigger();
    EXPECT_EQ(Texts(itemCombo()), (QStringList{"Unfiled", "Personal", "Work", "Office"}));
    // The restored name stands last in the combo, in row 3, yet the note's number is 1 again: a
    // row and a category number need not agree.
    EXPECT_EQ(category("Meetings"), 1);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Rename Category"));
    undo->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo New Category"));
    undo->trigger();
    EXPECT_EQ(Texts(itemCombo()), (QStringList{"Unfiled", "Business", "Personal"}));
    EXPECT_EQ(Texts(displayCombo()), (QStringList{"ALL", "Unfiled", "Business", "Personal"}));
    EXPECT_EQ(category("Projects"), 1);
    // Three undos for three buttons return the document to its unmodified state.
    EXPECT_FALSE(ws().document().isModified());
    EXPECT_EQ(window().action(command::Redo)->text(), QStringLiteral("&Redo New Category"));
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(CategoriesTest, RenameAndDeleteNeedASelectedName)
{
    openEditCategories([](EditCategoriesDialog& dialog) {
        // Nothing is selected yet, so both clicks only bring up a message and no dialog action is
        // prepared for them.
        dialog.renameButton()->click();
        dialog.deleteButton()->click();
        // Cancel in the small dialogs changes nothing.
        selectName(dialog, QStringLiteral("Personal"));
        WhenModalShown<RenameCategoryDialog>(
            [](RenameCategoryDialog& renamed) { renamed.cancelButton()->click(); });
        dialog.renameButton()->click();
        // The list is filled again after every button, without a selection.
        EXPECT_TRUE(dialog.list()->selectedItems().isEmpty());
        selectName(dialog, QStringLiteral("Personal"));
        WhenModalShown<DeleteCategoryDialog>(
            [](DeleteCategoryDialog& deleted) { deleted.cancelButton()->click(); });
        dialog.deleteButton()->click();
        EXPECT_EQ(Texts(*dialog.list()), (QStringList{"Business", "Personal", "Unfiled"}));
        dialog.doneButton()->click();
    });
    // The two messages come from the first two clicks; the cancelled dialogs add none.
    ASSERT_EQ(ui.shown.size(), 2u);
    for (const auto& shown : ui.shown)
        EXPECT_EQ(shown.text, QStringLiteral("Need to select a Category Name first !"));
    EXPECT_FALSE(ws().document().isModified());
}

} // namespace
} // namespace brenmoor::test
