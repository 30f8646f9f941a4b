#pragma once

// A loaded Workspace with its category editor, on scripted ports.

#include "app/workspace_categories.h"
#include "categories/category_block.h"
#include "support/notes_builder.h"

#include <gtest/gtest.h>

#include <memory>

namespace brenmoor::test {

class CategoryFixture : public ::testing::Test {
protected:
    WorkspaceFixture f;
    std::unique_ptr<WorkspaceCategories> categories;
    Workspace& ws = f.workspace;

    void load(const std::vector<NoteSpec>& notes, const QByteArray& appInfo = TemplateAppInfo())
    {
        ASSERT_TRUE(f.load(notes, appInfo));
        categories = std::make_unique<WorkspaceCategories>(ws);
        f.ui.shown.clear();
    }
    CategoryEditor& editor() { return categories->editor(); }
    const CategoryTable& table() const { return ws.categories; }
    const QByteArray& block() const { return ws.document().database()->appInfo; }

    static QByteArrayList Texts(const std::vector<ComboEntry>& entries)
    {
        QByteArrayList texts;
        for (const ComboEntry& entry : entries)
            texts << entry.text;
        return texts;
    }
    QByteArrayList items() const { return Texts(table().itemCategoryEntries()); }
    QByteArrayList display() const { return Texts(table().displayEntries()); }
    // Slot of the item-category entry named name (-1 when there is none).
    int slotOf(const QByteArray& name) const
    {
        const int index = table().FindCategoryEntry(name);
        return index < 0 ? -1 : table().itemCategoryEntries()[size_t(index)].entry->slot;
    }
    // The category of the note titled title, wherever it is (visible, holding, private).
    int categoryOf(const QByteArray& title) const
    {
        for (const NoteTree* tree :
             {&ws.document().visibleTree(), &ws.document().holdingTree(), &ws.document().privateTree()}) {
            if (const TreeItem* item = f.find(*tree, title))
                return f.record(item).category;
        }
        return -1;
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& shown : f.ui.shown)
            texts << shown.text;
        return texts;
    }
    // Every entry i of the item list is entry i + 1 of the Display list, sharing its object.
    void expectListsInStep() const
    {
        const auto& item = table().itemCategoryEntries();
        const auto& shown = table().displayEntries();
        ASSERT_EQ(shown.size(), item.size() + 1);
        EXPECT_EQ(shown[0].text, "ALL");
        for (size_t i = 0; i < item.size(); ++i) {
            EXPECT_EQ(shown[i + 1].entry, item[i].entry) << i;
            EXPECT_EQ(shown[i + 1].text, item[i].text) << i;
        }
    }
};

} // namespace brenmoor::test
