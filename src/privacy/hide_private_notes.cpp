/*
 * Toggles whether private notes are shown and rebuilds the visible tree after the change. The flag
 * is set first, because the refresh callback reads it; Rebuild then remembers the selected note's
 * id, runs the refresh and selects that note again. After a load the same toggle runs once to
 * hide, and a second time if the profile wants the notes shown.
 */
#include "privacy/hide_private_notes.h"

#include "common/settings_keys.h"
#include "privacy/password_flows.h"
#include "storage/note_store.h"
#include "tree/note_tree.h"

#include <utility>

namespace brenmoor {

namespace {

std::optional<qint32> NoteIdOf(const NoteTree& tree, const TreeItem* item)
{
    const NoteStore* store = tree.store();
    if (!item || !store || item->data() < 0 || item->data() >= store->size())
        return std::nullopt;
    return store->at(item->data()).noteId;
}

} // namespace

void SelectionMemory::RememberSelection(const NoteTree& visibleTree)
{
    const TreeItem* item = visibleTree.selectedItem() ? visibleTree.selectedItem() : visibleTree.root();
    // An empty tree keeps the earlier id, so if hiding removed every item, showing them again can
    // still return to that note.
    if (!item)
        return;
    noteId_ = NoteIdOf(visibleTree, item);
}

void SelectionMemory::RestoreSelection(NoteTree& visibleTree) const
{
    TreeItem* found = nullptr;
    // Without this test an empty id would equal that of an item with no note in the store.
    if (noteId_) {
        visibleTree.forEach([&](TreeItem* item) {
            if (NoteIdOf(visibleTree, item) == noteId_) {
                found = item;
                return false;
            }
            return true;
        });
    }
    visibleTree.selectItem(found ? found : visibleTree.root());
}

const QString HidePrivateNotes::kOptionsSection = settings::kOptionsSection;
const QString HidePrivateNotes::kHideOnLoadKey = settings::kHidePrivateNotesKey;

HidePrivateNotes::HidePrivateNotes(PrivacyState& state, const PasswordStore& passwords, Ui& ui,
                                   PrivacyUi& privacyUi, NoteTree& visibleTree, Refresh refreshTree)
    : state_(state), passwords_(passwords), ui_(ui), privacyUi_(privacyUi), visibleTree_(visibleTree),
      refreshTree_(std::move(refreshTree))
{
}

bool HidePrivateNotes::OnHidePrivateNotes()
{
    // A refusal returns before the flag or the tree is touched.
    if (state_.privateHidden() && !MayShowPrivateNotes(passwords_, ui_, privacyUi_))
        return false;
    // The check mark and the indicator follow the state's signal.
    state_.setPrivateHidden(!state_.privateHidden());
    Rebuild();
    return true;
}

void HidePrivateNotes::ReapplyHiding()
{
    Rebuild();
}

void HidePrivateNotes::ResetBeforeLoad()
{
    state_.setPrivateHidden(false);
}

void HidePrivateNotes::HideAfterLoad(const Profile& profile)
{
    // A load always starts shown; a state left from the database before must not
    // turn the first toggle into a show.
    ResetBeforeLoad();
    OnHidePrivateNotes();
    // A missing setting reads as 1 and leaves the notes hidden; with 0 they also stay hidden if
    // the password is refused.
    if (profile.readInt(kOptionsSection, kHideOnLoadKey, 1) == 0)
        OnHidePrivateNotes();
}

void HidePrivateNotes::Rebuild()
{
    selection_.RememberSelection(visibleTree_);
    if (refreshTree_)
        refreshTree_();
    selection_.RestoreSelection(visibleTree_);
}

} // namespace brenmoor
