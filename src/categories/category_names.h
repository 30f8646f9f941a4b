#pragma once

// Category names are typed as Unicode and stored as the handheld's Windows-1252
// bytes, at most 15 of them.

#include <QByteArray>
#include <QString>

namespace brenmoor {

struct StoredCategoryName {
    QByteArray bytes;      // every character that has no Windows-1252 byte is "?"
    bool replaced = false; // some character had to become "?"
};

// The whole name as it would be stored, before the cut to 15 bytes.
StoredCategoryName ToStoredCategoryName(const QString& typed);
// The stored bytes of the name of an existing category, for looking it up; empty (which
// names no category) when the handheld could not store the name as it is.
QByteArray ExistingCategoryName(const QString& name);

} // namespace brenmoor
