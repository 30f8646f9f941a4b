#pragma once

// A Workspace with scripted ports whose trees are built from outlines such as
// {"A", {"A1", "A2"}}, with lookups by title and a compact dump of a tree's shape.

#include "app/workspace.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brenmoor::test {

// One note of an outline with its sub-notes; flags are set with the chained calls.
struct Outline {
    Outline(const char* noteTitle, std::vector<Outline> subNotes = {})
        : title(noteTitle), children(std::move(subNotes))
    {
    }
    Outline priv() const
    {
        return with([](Outline& o) { o.isPrivate = 1; });
    }
    Outline readOnly() const
    {
        return with([](Outline& o) { o.isReadOnly = 1; });
    }
    Outline picture() const
    {
        return with([](Outline& o) { o.isPicture = 1; });
    }
    Outline expanded() const
    {
        return with([](Outline& o) { o.isExpanded = true; });
    }
    Outline cat(int slot) const
    {
        return with([slot](Outline& o) { o.category = slot; });
    }

    QByteArray title;
    std::vector<Outline> children;
    int isPrivate = 0;
    int isReadOnly = 0;
    int isPicture = 0;
    int category = 0;
    bool isExpanded = false;

private:
    template <typename F> Outline with(F change) const
    {
        Outline copy = *this;
        change(copy);
        return copy;
    }
};

class TreeFixture : public ::testing::Test {
protected:
    ScriptedUi ui;
    MemoryProfile profile;
    NullProgress progress;
    Workspace ws{ui, profile, progress};

    // Adds the outlines as the last top-level branches of tree (the visible tree by
    // default), numbering siblings 16, 32, ... like a load. Returns the first item.
    TreeItem* build(const std::vector<Outline>& top, NoteTree* tree = nullptr)
    {
        NoteTree& target = tree ? *tree : ws.document().visibleTree();
        TreeItem* first = nullptr;
        int order = 16 * (target.topLevelCount() + 1);
        for (const Outline& node : top) {
            TreeItem* item = add(target, nullptr, 0, node, order);
            order += 16;
            if (!first)
                first = item;
        }
        return first;
    }

    // Adds a hidden private branch to privateTree hanging below the given note.
    TreeItem* hideBelow(const char* parentTitle, const Outline& node)
    {
        return add(ws.document().privateTree(), nullptr, record(parentTitle).noteId, node, 16);
    }

    // Adds node (with its sub-notes) as the last child of parent in tree.
    TreeItem* add(NoteTree& tree, TreeItem* parent, qint32 parentId, const Outline& node, int order)
    {
        NoteRecord record;
        record.inUse = 1;
        record.title = node.title;
        record.isPrivate = node.isPrivate;
        record.isReadOnly = node.isReadOnly;
        record.isPicture = node.isPicture;
        if (node.isPicture)
            record.pictureData = QByteArray(8, '\x55');
        record.category = node.category;
        record.siblingOrder = order;
        record.noteId = ws.document().nextNoteId();
        record.parentId = parentId;
        // The record count is the one openDatabase gave, however the outline was built.
        PdbFile* file = ws.document().database().get();
        const int count = file ? file->entryCount : 0;
        TreeItem* item = ws.document().RestoreNote(tree, parent, record);
        if (file)
            file->entryCount = count;
        int childOrder = 16;
        for (const Outline& child : node.children) {
            add(tree, item, record.noteId, child, childOrder);
            childOrder += 16;
        }
        if (node.isExpanded)
            tree.expand(item);
        return item;
    }

    // A chain of notes "L0" > "L1" > ... of the given number of levels.
    static Outline chain(int levels, const std::string& prefix = "L", int from = 0)
    {
        Outline node((prefix + std::to_string(from)).c_str());
        if (levels > 1)
            node.children.push_back(chain(levels - 1, prefix, from + 1));
        return node;
    }

    // An open database with the given record count.
    void openDatabase(int recordCount)
    {
        auto file = std::make_unique<PdbFile>();
        file->entryCount = recordCount;
        ws.document().database().reset(std::move(file));
    }
    int recordCount() const { return ws.document().database() ? ws.document().database()->entryCount : -1; }

    // The (first) item titled so, searched in every main tree.
    TreeItem* item(const char* title) const
    {
        for (const NoteTree* tree :
             {&ws.document().visibleTree(), &ws.document().holdingTree(), &ws.document().privateTree()}) {
            if (TreeItem* found = findByTitle(*tree, title))
                return found;
        }
        ADD_FAILURE() << "no note titled " << title;
        return nullptr;
    }
    NoteRecord record(const char* title) const { return record(item(title)); }
    NoteRecord record(const TreeItem* of) const
    {
        return of ? ws.document().mainStore().get(of->data()) : NoteRecord();
    }

    // The tree's shape as "A(A1 A2) B": titles, sub-notes in parentheses.
    static std::string shape(const NoteTree& tree) { return shapeOf(tree, nullptr); }

    // The siblingOrder values of the children of parent (null: top level).
    std::vector<int> orders(const NoteTree& tree, const TreeItem* parent) const
    {
        std::vector<int> values;
        for (int row = 0; row < tree.childCount(parent); ++row)
            values.push_back(record(tree.childAt(parent, row)).siblingOrder);
        return values;
    }

    // Every note of the branch, the item included.
    static std::vector<TreeItem*> branchOf(TreeItem* item)
    {
        std::vector<TreeItem*> items{item};
        for (size_t i = 0; i < items.size(); ++i)
            for (int row = 0; row < items[i]->childCount(); ++row)
                items.push_back(items[i]->child(row));
        return items;
    }

private:
    static std::string shapeOf(const NoteTree& tree, const TreeItem* parent)
    {
        std::string text;
        for (int row = 0; row < tree.childCount(parent); ++row) {
            const TreeItem* child = tree.childAt(parent, row);
            if (row > 0)
                text += ' ';
            text += child->text().toStdString();
            if (child->hasChildren())
                text += "(" + shapeOf(tree, child) + ")";
        }
        return text;
    }
};

} // namespace brenmoor::test
