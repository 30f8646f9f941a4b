#include "privacy/secret_text.h"

#include "privacy/sodium_init.h"

#include <QByteArray>

#include <sodium.h>

#include <utility>

namespace brenmoor {

namespace {

void WipeBytes(void* data, std::size_t size)
{
    if (size == 0)
        return;
    if (EnsureSodium())
        sodium_memzero(data, size);
    else {
        // Without libsodium: a volatile store the compiler cannot drop.
        auto* bytes = static_cast<volatile char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = 0;
    }
}

std::vector<char> Utf8Of(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    std::vector<char> bytes(utf8.constBegin(), utf8.constEnd());
    // The temporary is ours alone (toUtf8 returns a fresh buffer).
    WipeBytes(utf8.data(), size_t(utf8.size()));
    return bytes;
}

} // namespace

SecretText SecretText::take(QString& text)
{
    SecretText secret = fromText(text);
    if (!text.isEmpty()) {
        // data() detaches from any other holder, so only this string's copy is wiped.
        WipeBytes(text.data(), size_t(text.size()) * sizeof(QChar));
        text.clear();
    }
    return secret;
}

SecretText SecretText::fromText(const QString& text)
{
    SecretText secret;
    secret.bytes_ = Utf8Of(text);
    return secret;
}

SecretText::SecretText(SecretText&& other) noexcept : bytes_(std::move(other.bytes_))
{
    other.bytes_.clear();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        wipe();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

SecretText::~SecretText()
{
    wipe();
}

void SecretText::wipe()
{
    WipeBytes(bytes_.data(), bytes_.size());
    bytes_.clear();
}

std::size_t SecretText::prefixSize(int count) const
{
    int characters = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        const bool starts = (static_cast<unsigned char>(bytes_[i]) & 0xC0) != 0x80;
        if (starts && characters++ == count)
            return i;
    }
    return bytes_.size();
}

bool SecretText::sameText(const SecretText& other) const
{
    if (bytes_.size() != other.bytes_.size())
        return false;
    if (bytes_.empty())
        return true;
    if (EnsureSodium())
        return sodium_memcmp(bytes_.data(), other.bytes_.data(), bytes_.size()) == 0;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        difference |= static_cast<unsigned char>(bytes_[i] ^ other.bytes_[i]);
    return difference == 0;
}

} // namespace brenmoor
