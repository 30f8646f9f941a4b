/*
 * Keeps the private-notes password as an Argon2id string in the profile and checks typed texts
 * against it. Setting and checking both cut the text to the same prefix, so a longer text matches
 * on its beginning alone.
 */
#include "privacy/password_store.h"

#include "common/settings_keys.h"
#include "privacy/sodium_init.h"

#include <QByteArray>

#include <sodium.h>

namespace brenmoor {

const QString PasswordStore::kSection = settings::kGeneralSection;
const QString PasswordStore::kKey = settings::kHidePasswordKey;

QString PasswordStore::ReadPasswordDigest() const
{
    lastDigest_ = profile_.readString(kSection, kKey, QString());
    return lastDigest_;
}

bool PasswordStore::HasPassword() const
{
    return !ReadPasswordDigest().isEmpty();
}

bool PasswordStore::IsPasswordHash(const QString& stored)
{
    // STRBYTES counts the closing zero, so a valid string is shorter than that.
    if (stored.size() >= int(crypto_pwhash_STRBYTES) ||
        !stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)))
        return false;
    // Only printable ASCII passes, which lets CheckPassword convert with toLatin1 without loss.
    for (const QChar c : stored)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool PasswordStore::CheckPassword(const SecretText& text) const
{
    const QString stored = ReadPasswordDigest();
    if (stored.isEmpty() || !IsPasswordHash(stored) || !EnsureSodium())
        return false;
    const QByteArray hash = stored.toLatin1();
    // The string carries its own random salt and limits, so it has to be verified by libsodium,
    // not compared with a fresh hash.
    return crypto_pwhash_str_verify(hash.constData(), text.data(), text.prefixSize(kMaxLength)) == 0;
}

bool PasswordStore::SetPassword(const SecretText& text)
{
    if (text.isEmpty()) {
        profile_.writeString(kSection, kKey, QString());
        lastDigest_.clear();
        return true;
    }
    if (!EnsureSodium())
        return false;
    char hash[crypto_pwhash_STRBYTES] = {};
    // Argon2id with the interactive limits: fast enough for a dialog, slow and
    // memory-hard for anyone guessing from a copy of the settings.
    if (crypto_pwhash_str(hash, text.data(), text.prefixSize(kMaxLength), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    // Reached only with a finished hash; on failure the old password stays stored.
    lastDigest_ = QString::fromLatin1(hash);
    profile_.writeString(kSection, kKey, lastDigest_);
    return true;
}

} // namespace brenmoor
