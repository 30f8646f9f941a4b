/*
 * Searches the private tree and the holding tree for the notes of a replayed step and words the
 * status line by which of the two has a match. One note found there is enough, even if the step's
 * other notes are visible.
 */
#include "tree/step_notice.h"

#include "tree/notes_document.h"

#include <unordered_set>

namespace brenmoor {

namespace {

// Whether tree holds one of the notes.
bool HoldsAny(const NotesDocument& document, const NoteTree& tree, const std::unordered_set<qint32>& ids)
{
    const NoteStore* store = document.storeOf(tree);
    if (!store)
        return false;
    bool found = false;
    tree.forEach([&](TreeItem* item) {
        const qint32 slot = item->data();
        // The range test must come before at(); an item whose data names no record counts as no
        // match.
        found = slot >= 0 && slot < store->size() && ids.count(store->at(slot).noteId) > 0;
        // Each visit overwrites found, so the walk has to end at the first match or a later item
        // would reset it.
        return !found;
    });
    return found;
}

} // namespace

QString StepNotice(const NotesDocument& document, const std::vector<qint32>& noteIds, bool undone,
                   const QString& name)
{
    const std::unordered_set<qint32> ids(noteIds.begin(), noteIds.end());
    if (ids.empty())
        return QString();
    const bool hidden = HoldsAny(document, document.privateTree(), ids);
    const bool filtered = HoldsAny(document, document.holdingTree(), ids);
    if (!hidden && !filtered)
        return QString();
    // At least one flag is set here, so the last case means filtered alone.
    const QString reason = hidden && filtered ? QStringLiteral("private notes are hidden, and the Display "
                                                               "combo shows another category")
                           : hidden           ? QStringLiteral("private notes are hidden")
                                              : QStringLiteral("the Display combo shows another category");
    // The three-argument arg() substitutes in one pass, so a step name containing %3 stays as
    // typed.
    return QStringLiteral("%1: %2 (out of view: %3)")
        .arg(undone ? QStringLiteral("Undone") : QStringLiteral("Redone"), name, reason);
}

} // namespace brenmoor
