#pragma once

// A typed password on its way from an edit to the password hash. Its bytes live in
// one buffer that is wiped when the object goes away, it cannot be copied (only
// moved), and it has no conversion back to text, so it is never logged or shown.

#include <QString>

#include <cstddef>
#include <vector>

namespace brenmoor {

class SecretText {
public:
    SecretText() = default;
    // The text as UTF-8. The caller's string is wiped as far as it is ours to wipe
    // (its own buffer; copies elsewhere, such as inside an edit, are not reachable).
    static SecretText take(QString& text);
    // For literals and tests: the text as UTF-8.
    static SecretText fromText(const QString& text);

    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText();

    bool isEmpty() const { return bytes_.empty(); }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    // The number of bytes that hold the first count characters (code points).
    std::size_t prefixSize(int count) const;

    // Exact comparison of the two texts, in time independent of where they differ.
    bool sameText(const SecretText& other) const;

private:
    void wipe();
    std::vector<char> bytes_;
};

} // namespace brenmoor
