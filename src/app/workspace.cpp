#include "app/workspace.h"

#include "common/message_format.h"
#include "common/program.h"
#include "tree/edit_history.h"
#include "tree/step_notice.h"

#include <QDir>

namespace brenmoor {

namespace {

const char kModifiedMark[] = " *";

} // namespace

Workspace::Workspace(Ui& ui, Profile& profile, ProgressSink& progress, QObject* parent)
    : QObject(parent), treeCommands_(document_, display_, *this),
      displayRefresh_(document_, display_, treeCommands_, *this), ui_(ui), profile_(profile),
      progress_(progress)
{
    connect(&treeCommands_, &TreeCommands::focusNoteEditor, this, &Workspace::focusNoteEditor);
    connect(&treeCommands_, &TreeCommands::fatalError, this, &Workspace::fatalError);
    connect(&displayRefresh_, &DisplayRefresh::displayFilterChanged, this, &Workspace::displayFilterChanged);
    connect(&document_, &NotesDocument::modifiedChanged, this, [this](bool modified) {
        if (!resettingTitle_)
            RefreshTitle();
        Q_EMIT modifiedChanged(modified);
    });

    connect(&document_.history(), &EditHistory::stepApplied, this,
            [this](qint32 noteId) { replayedNoteId_ = noteId; });

    // The note pane follows the visible tree's selection (it ignores it while the trees are busy).
    connect(&document_.visibleTree(), &NoteTree::selectionChanged, this, &Workspace::ShowSelectedNote);
}

Workspace::~Workspace()
{
    // The trees go before the stores their items index; no pane updates on the way out.
    disconnect(&document_.visibleTree(), nullptr, this, nullptr);
}

void Workspace::LoadCategories()
{
    categories.Load(document_.database().get());
}

int Workspace::filterCategory() const
{
    return categories.displaySlot(display_.filterIndex);
}

bool Workspace::Undo()
{
    return Replay(true);
}

bool Workspace::Redo()
{
    return Replay(false);
}

bool Workspace::Replay(bool undo)
{
    EditHistory& history = document_.history();
    if (undo ? !history.canUndo() : !history.canRedo())
        return false;
    const QString name = undo ? history.undoName() : history.redoName();
    // The pane shows the note the step concerns once it is selected, not the notes
    // the refreshes select on the way: the editor keeps its place in the text.
    placingStep_ = true;
    // A step replays over every note: the filter or the hiding may have moved its
    // notes into other trees than they were in when it was recorded. The view is
    // the user's and comes back afterwards.
    const int filterIndex = display_.filterIndex;
    const int filterSlot = filterIndex != 0 ? categories.displaySlot(filterIndex) : -1;
    const bool privateHidden = display_.privateHidden;
    const bool showAll = filterIndex != 0 || privateHidden || !document_.holdingTree().isEmpty() ||
                         !document_.privateTree().isEmpty();
    if (showAll) {
        display_.filterIndex = 0;
        display_.privateHidden = false;
        RefreshTree();
    }
    replayedNoteId_ = 0;
    const bool replayed = undo ? history.Undo() : history.Redo();
    // The filter stays on the category it showed, wherever a replayed category
    // change moved its entry ("ALL" when the category is gone).
    int shownFilter = 0;
    const auto& entries = categories.displayEntries();
    for (size_t index = 1; index < entries.size() && filterSlot >= 0 && shownFilter == 0; ++index)
        if (entries[index].entry && entries[index].entry->slot == filterSlot)
            shownFilter = int(index);
    display_.filterIndex = shownFilter;
    display_.privateHidden = privateHidden;
    if (display_.filterIndex != filterIndex)
        Q_EMIT displayFilterChanged(display_.filterIndex);
    RefreshTree();

    NoteTree& tree = document_.visibleTree();
    if (TreeItem* item =
            replayedNoteId_ != 0 ? treeCommands_.FindByNoteId(tree, replayedNoteId_, nullptr) : nullptr) {
        // Selecting expands the ancestors, and expanded states are saved in the
        // file: a note inside a collapsed branch is shown by the collapsed note
        // above it, so that the replay leaves the states as the step did.
        for (TreeItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
            if (!ancestor->isExpanded())
                item = ancestor;
        tree.selectItem(item);
    }
    placingStep_ = false;
    ShowSelectedNote();
    if (replayed) {
        const QString line = StepNotice(document_, history.replayedNotes(), undo, name);
        if (!line.isEmpty())
            Q_EMIT notice(line);
    }
    return replayed;
}

void Workspace::SetModified(bool value)
{
    document_.SetModified(value);
}

void Workspace::ResetTitle()
{
    resettingTitle_ = true;
    document_.SetModified(false);
    resettingTitle_ = false;
    title_ = FormatMessage(u"%1!s!  -  [%2!s!]", {kProgramName, QDir::toNativeSeparators(document_.path())});
    ShortenTitle();
}

void Workspace::RefreshTitle()
{
    title_ =
        FormatMessage(u"%1!s!  -  [%2!s!%3!s!]", {kProgramName, QDir::toNativeSeparators(document_.path()),
                                                  document_.isModified() ? kModifiedMark : ""});
    ShortenTitle();
}

void Workspace::setTitleMeasure(MeasureText measure, int availableWidth)
{
    measure_ = std::move(measure);
    titleRoom_ = availableWidth;
}

void Workspace::ShortenTitle()
{
    // Without a window to measure in (no measure, empty client area) the title stays whole.
    const QChar separator = QDir::separator();
    if (measure_ && titleRoom_ > 0 && title_.contains(separator)) {
        const QString ellipsis = QStringLiteral("...") + separator;
        int width = measure_(title_);
        while (width > titleRoom_) {
            const qsizetype last = title_.lastIndexOf(separator);
            if (last < 0)
                break;
            // One more character of the path in front of the file name goes each time.
            const qsizetype from = qMax<qsizetype>(0, last - 4);
            title_.replace(from, last - from + 1, ellipsis);
            const int shorter = measure_(title_);
            if (shorter == width)
                break;
            width = shorter;
        }
    }
    Q_EMIT titleChanged(title_);
}

} // namespace brenmoor
