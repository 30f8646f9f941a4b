#include "app/workspace.h"

#include "common/message_format.h"

#include <QDir>

namespace brenmoor {

namespace {

const char kProgramName[] = "Brenmoor";
const char kModifiedMark[] = " *";

} // namespace

Workspace::Workspace(Ui& ui, Profile& profile, ProgressSink& progress, QObject* parent)
    : QObject(parent), ui_(ui), profile_(profile), progress_(progress)
{
    // The three main trees index the main store; only the TreeClipboard has its own.
    visibleTree.setStore(&mainStore);
    holdingTree.setStore(&mainStore);
    privateTree.setStore(&mainStore);
    clipboardTree.setStore(&clipboardStore);

    // The note pane follows the visible tree's selection (it ignores it while treeBusy).
    connect(&visibleTree, &NoteTree::selectionChanged, this, &Workspace::ShowSelectedNote);
}

Workspace::~Workspace()
{
    // The trees go before the stores their items index; no pane updates on the way out.
    disconnect(&visibleTree, nullptr, this, nullptr);
}

void Workspace::LoadCategories()
{
    categories.Load(currentDatabase.get());
}

void Workspace::SetModified(bool value)
{
    if (value == modified)
        return;
    modified = value;
    RefreshTitle();
    Q_EMIT modifiedChanged(modified);
}

void Workspace::ResetTitle()
{
    const bool wasModified = modified;
    modified = false;
    title = FormatMessage(u"%1!s!  -  [%2!s!]", {kProgramName, QDir::toNativeSeparators(databasePath)});
    ShortenTitle();
    if (wasModified)
        Q_EMIT modifiedChanged(false);
}

void Workspace::RefreshTitle()
{
    title = FormatMessage(u"%1!s!  -  [%2!s!%3!s!]", {kProgramName, QDir::toNativeSeparators(databasePath),
                                                      modified ? kModifiedMark : ""});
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
    if (measure_ && titleRoom_ > 0 && title.contains(separator)) {
        const QString ellipsis = QStringLiteral("...") + separator;
        int width = measure_(title);
        while (width > titleRoom_) {
            const qsizetype last = title.lastIndexOf(separator);
            if (last < 0)
                break;
            // One more character of the path in front of the file name goes each time.
            const qsizetype from = qMax<qsizetype>(0, last - 4);
            title.replace(from, last - from + 1, ellipsis);
            const int shorter = measure_(title);
            if (shorter == width)
                break;
            width = shorter;
        }
    }
    Q_EMIT titleChanged(title);
}

} // namespace brenmoor
