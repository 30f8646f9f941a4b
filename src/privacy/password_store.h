#pragma once

// The password that guards hidden private notes. It is never stored: the settings
// keep an Argon2id hash of its first 20 characters ("General Settings" /
// "HidePassword"), and a typed text is checked against that hash. The settings are
// the only authority: every query reads them again. The password belongs to the
// desktop user, so one password guards the private notes of every database.

#include "common/ports.h"
#include "privacy/secret_text.h"

#include <QString>

namespace brenmoor {

class PasswordStore {
public:
    // The password edits hold this many characters; later ones do not count.
    static constexpr int kMaxLength = 20;
    static const QString kSection; // "General Settings"
    static const QString kKey;     // "HidePassword"

    explicit PasswordStore(Profile& profile) : profile_(profile) {}

    // The stored value (empty when no password is set).
    QString ReadPasswordDigest() const;
    // True when a value is stored. A value that is not a hash of ours still counts:
    // it is a password that no text matches (the help says how to remove it).
    bool HasPassword() const;
    // True when the text's first 20 characters match the stored hash; false for
    // every text when nothing, or something that is not such a hash, is stored.
    bool CheckPassword(const SecretText& text) const;
    // An empty text removes the password; any other stores the hash of its first 20
    // characters at once. False (nothing stored) when the hash could not be made.
    bool SetPassword(const SecretText& text);

    // Whether a stored value has the form of the hashes SetPassword writes.
    static bool IsPasswordHash(const QString& stored);

private:
    Profile& profile_;
    mutable QString lastDigest_; // the last value read or written
};

} // namespace brenmoor
