#pragma once

// "&Hide Private Notes": the toggle between hidden and shown, the rebuild after a
// paste brought private notes in while they are hidden, and the hiding step after
// every load. The rebuild itself is the document's tree refresh, handed in as a
// callable that reads the state's flag; the selection survives it by noteId.

#include "common/ports.h"
#include "privacy/password_store.h"
#include "privacy/privacy_ports.h"
#include "privacy/privacy_state.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace brenmoor {

class NoteTree;

// Keeps the user's place in the visible tree across a rebuild.
class SelectionMemory {
public:
    // The noteId of the selected item, or of the first top-level item when nothing
    // is selected. With an empty tree nothing new is remembered.
    void RememberSelection(const NoteTree& visibleTree);
    // Selects the item of the remembered note, or the first top-level item when it
    // is not in the tree (hidden now, for example).
    void RestoreSelection(NoteTree& visibleTree) const;

    std::optional<qint32> rememberedNoteId() const { return noteId_; }

private:
    std::optional<qint32> noteId_;
};

class HidePrivateNotes {
public:
    static const QString kOptionsSection; // "Options"
    static const QString kHideOnLoadKey;  // "Hide Private Notes"

    using Refresh = std::function<void()>;

    HidePrivateNotes(PrivacyState& state, const PasswordStore& passwords, Ui& ui, PrivacyUi& privacyUi,
                     NoteTree& visibleTree, Refresh refreshTree);

    // OnHidePrivateNotes. Hiding never asks; showing asks for the password when one
    // is set. Returns true when the state changed. Never marks the database modified.
    bool OnHidePrivateNotes();
    // After a paste brought private notes in while hidden: rebuild with hiding kept
    // on, keeping the selection. Asks nothing and leaves the state as it is.
    void ReapplyHiding();
    // privateHidden is 0 while a database is being loaded.
    void ResetBeforeLoad();
    // The hiding step after a load: hide without a password, then, when the profile
    // says private notes are not to stay hidden, try to show them again (asking for
    // the password when one is set).
    void HideAfterLoad(const Profile& profile);

    const SelectionMemory& selection() const { return selection_; }

private:
    void Rebuild();

    PrivacyState& state_;
    const PasswordStore& passwords_;
    Ui& ui_;
    PrivacyUi& privacyUi_;
    NoteTree& visibleTree_;
    Refresh refreshTree_;
    SelectionMemory selection_;
};

} // namespace brenmoor
