#pragma once

// A scripted PrivacyUi and a Workspace whose hiding runs through HidePrivateNotes.

#include "privacy/hide_private_notes.h"
#include "support/notes_builder.h"

#include <deque>
#include <optional>
#include <vector>

namespace brenmoor::test {

// Answers of the two password dialogs, queued by the test.
class ScriptedPrivacyUi : public PrivacyUi {
public:
    struct Attempt {
        QString oldText, newText, verifyText;
    };

    // The text typed into "Show Private Records", or nullopt for Cancel.
    std::deque<std::optional<QString>> passwords;
    // OK presses in "Change Password", in order; Cancel once they run out.
    std::deque<Attempt> attempts;

    int passwordDialogs = 0;
    std::vector<bool> oldEditEnabled; // one entry per Change Password dialog
    int acceptedAttempts = 0;

    std::optional<SecretText> askPassword() override
    {
        ++passwordDialogs;
        if (passwords.empty() || !passwords.front()) {
            if (!passwords.empty())
                passwords.pop_front();
            return std::nullopt;
        }
        QString typed = *passwords.front();
        passwords.pop_front();
        return SecretText::take(typed);
    }

    void changePassword(bool oldPasswordEnabled, const ChangeHandler& onOk) override
    {
        oldEditEnabled.push_back(oldPasswordEnabled);
        while (!attempts.empty()) {
            Attempt attempt = attempts.front();
            attempts.pop_front();
            PasswordChange texts{SecretText::take(attempt.oldText), SecretText::take(attempt.newText),
                                 SecretText::take(attempt.verifyText)};
            if (onOk(texts)) {
                ++acceptedAttempts;
                return;
            }
        }
    }
};

// A loaded workspace with the privacy feature bound to it as the program binds it.
struct PrivacyFixture : WorkspaceFixture {
    PrivacyState state{workspace.display()};
    PasswordStore passwords{profile};
    ScriptedPrivacyUi privacyUi;
    HidePrivateNotes hiding{state,
                            passwords,
                            ui,
                            privacyUi,
                            workspace.document().visibleTree(),
                            [this] { workspace.RefreshTree(); }};
};

} // namespace brenmoor::test
