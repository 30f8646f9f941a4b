#include "exchange/text_commands.h"

#include "common/ports.h"
#include "tree/core_context.h"
#include "tree/display_refresh.h"
#include "tree/display_state.h"
#include "tree/edit_history.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace brenmoor {

namespace {

// A new text note after `after` (first under parent when null), made as the "&New
// Note" command makes one (private below a private note, in its top-level note's
// category, at the top level in the category the Display filter shows), with the
// title and text.
TreeItem* CreateTextNote(CoreContext& context, TreeItem* parent, TreeItem* after, const QByteArray& title,
                         const QByteArray& text)
{
    NotesDocument& document = context.document();
    NoteTree& tree = document.visibleTree();
    NoteRecord record;
    if (parent) {
        const TreeItem* top = parent;
        while (top->parent())
            top = top->parent();
        record.isPrivate = document.recordOf(tree, parent).isPrivate;
        record.category = document.recordOf(tree, top).category;
    } else {
        record.category = context.filterCategory();
    }
    record.title = title;
    record.setText(text);
    TreeItem* item = document.InsertNote(tree, parent, record);
    if (!item) {
        context.ui().message(QStringLiteral("The note could not be created."),
                             QStringLiteral("Importing Error"), Ui::Icon::Warning, Ui::Buttons::Ok);
        return nullptr;
    }
    context.treeCommands().PlaceItem(item, (after ? document.recordOf(tree, after).siblingOrder : 0) + 5);
    return item;
}

// Every note of the branch, parents before their children.
void ForEachInBranch(TreeItem* branch, const std::function<void(TreeItem*)>& visit)
{
    std::vector<TreeItem*> pending{branch};
    while (!pending.empty()) {
        TreeItem* item = pending.back();
        pending.pop_back();
        visit(item);
        for (int row = item->childCount() - 1; row >= 0; --row)
            pending.push_back(item->child(row));
    }
}

// Hidden private notes are neither exported nor deleted with the range: a hidden
// branch whose parent the range deletes becomes a top-level note, in the place of the
// top-level branch it was in. Left naming the deleted parent, it would keep the order
// it had among that parent's children, tie with the notes of the top level, and take
// a different place each time private notes are hidden or shown again.
void KeepHiddenSubNotes(NotesDocument& document, TreeItem* start, bool allTopLevel)
{
    NoteTree& tree = document.visibleTree();
    NoteTree& hidden = document.privateTree();
    if (!start || hidden.isEmpty())
        return;
    std::unordered_map<qint32, qint32> topOrderOf; // deleted note id -> its top-level note's order
    for (TreeItem* branch = start; branch; branch = allTopLevel ? tree.nextSibling(branch) : nullptr) {
        const TreeItem* top = branch;
        while (top->parent())
            top = top->parent();
        const qint32 order = document.recordOf(tree, top).siblingOrder;
        std::vector<const TreeItem*> pending{branch};
        while (!pending.empty()) {
            const TreeItem* item = pending.back();
            pending.pop_back();
            topOrderOf.emplace(document.recordOf(tree, item).noteId, order);
            for (int row = 0; row < item->childCount(); ++row)
                pending.push_back(item->child(row));
        }
    }
    std::vector<TreeItem*> orphaned;
    for (int row = 0; row < hidden.topLevelCount(); ++row)
        if (topOrderOf.count(document.recordOf(hidden, hidden.topLevelItem(row)).parentId) > 0)
            orphaned.push_back(hidden.topLevelItem(row));
    for (TreeItem* item : orphaned) {
        const qint32 order = topOrderOf.at(document.recordOf(hidden, item).parentId);
        // The move re-creates the items collapsed; the branch keeps its expanded states.
        std::vector<bool> expanded;
        ForEachInBranch(item, [&](TreeItem* node) { expanded.push_back(node->isExpanded()); });
        TreeItem* moved = document.MoveBranch(hidden, item, nullptr);
        if (!moved)
            continue;
        size_t at = 0;
        ForEachInBranch(moved, [&](TreeItem* node) {
            if (at < expanded.size())
                hidden.setExpanded(node, expanded[at++]);
        });
        document.SetSiblingOrder(hidden, moved, order);
    }
}

// Deletes the exported range: the start branch, or it and every following top-level
// branch.
void DeleteExportedRange(CoreContext& context, TreeItem* start, bool allTopLevel)
{
    DisplayState& display = context.display();
    const bool wasBusy = display.treeBusy;
    display.treeBusy = true;
    KeepHiddenSubNotes(context.document(), start, allTopLevel);
    context.treeCommands().WalkBranch(context.document().visibleTree(), start, WalkAction::Delete, 0,
                                      !allTopLevel);
    display.treeBusy = wasBusy;
    context.document().SetModified(true);
    context.showSelectedNote();
}

ExportOutcome ExportNotes(CoreContext& context, int options, const QString& fileName, const QDateTime& now)
{
    const NotesDocument& document = context.document();
    const NoteTree& tree = document.visibleTree();
    const TextExport exporter(tree, document.mainStore(), context.ui());
    const ExportOutcome outcome =
        exporter.ExportNotes(tree.selectedItem(), options, fileName, document.path(), now);
    if (ConfirmExportDeletion(context.ui(), tree, document.mainStore(), outcome, options))
        DeleteExportedRange(context, outcome.start, (options & kExportAllTopLevel) != 0);
    return outcome;
}

} // namespace

AllNotesShown::AllNotesShown(CoreContext& context, DisplayRefresh& refresh)
    : context_(context), refresh_(refresh), filter_(context.display().filterIndex)
{
    context_.ui().setBusy(true);
    NotesDocument& document = context_.document();
    if (const TreeItem* selected = document.visibleTree().selectedItem()) {
        hadSelection_ = true;
        selectedNoteId_ = document.recordOf(document.visibleTree(), selected).noteId;
    }
    context_.display().treeBusy = true;
    refresh_.SetDisplayFilter(0);
}

AllNotesShown::~AllNotesShown()
{
    refresh_.SetDisplayFilter(filter_);
    NoteTree& tree = context_.document().visibleTree();
    TreeItem* item =
        hadSelection_ ? context_.treeCommands().FindByNoteId(tree, selectedNoteId_, nullptr) : nullptr;
    if (!item)
        item = tree.root();
    context_.display().treeBusy = false;
    if (item)
        tree.selectItem(item);
    context_.showSelectedNote();
    context_.ui().setBusy(false);
}

ExportOutcome RunTextExport(CoreContext& context, DisplayRefresh& refresh, ExportNotesForm::Button button,
                            int options, const QString& fileName, const QDateTime& now)
{
    options &= kExportSubNotes | kExportCombine | kExportDelete | kExportPrivate;
    // The deletion is one step, opened while the user's view is still in place: undoing
    // it brings the notes back and selects what was selected; the file stays as written.
    // An export that deletes nothing leaves no step.
    EditHistory::Step step(context.document().history(), QStringLiteral("Export"));
    // Hidden private notes are not in the visible tree, and never go.
    if (context.display().privateHidden)
        options &= ~kExportPrivate;
    switch (button) {
    case ExportNotesForm::ExportAll: {
        const AllNotesShown everything(context, refresh);
        return ExportNotes(context, options | kExportAllTopLevel, fileName, now);
    }
    case ExportNotesForm::ExportCategory: {
        context.ui().setBusy(true);
        const ExportOutcome outcome = ExportNotes(context, options | kExportAllTopLevel, fileName, now);
        context.ui().setBusy(false);
        return outcome;
    }
    case ExportNotesForm::ExportSelected:
        break;
    }
    return ExportNotes(context, options, fileName, now);
}

ImportOutcome ImportTextFileAfter(CoreContext& context, const QString& path, TreeItem* anchor)
{
    NotesDocument& document = context.document();
    TextImport import(
        context.ui(),
        [&context](TreeItem* parent, TreeItem* after, const QByteArray& title, const QByteArray& text) {
            return CreateTextNote(context, parent, after, title, text);
        },
        [&document](TreeItem* item) { document.RemoveBranch(document.visibleTree(), item); });
    // Every part of the file is made, or taken back, in one step.
    EditHistory::Step step(document.history(), QStringLiteral("Import Note"));
    context.ui().setBusy(true);
    const ImportOutcome outcome = import.ImportTextFile(path, anchor, document.noteCount());
    context.ui().setBusy(false);
    if (outcome.first) {
        document.SetModified(true);
        document.visibleTree().selectItem(outcome.first);
    }
    context.showSelectedNote();
    return outcome;
}

ImportOutcome ImportTextFileCommand(CoreContext& context)
{
    const std::optional<QString> path = context.ui().chooseOpenFile(ImportTextFileChoice());
    if (!path)
        return {};
    return ImportTextFileAfter(context, *path, context.document().visibleTree().selectedItem());
}

} // namespace brenmoor
