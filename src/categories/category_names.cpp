/*
 * Converts typed names to Windows-1252 bytes, putting one "?" for each character that has none,
 * and derives from that the key for looking up an existing category.
 */
#include "categories/category_names.h"

#include "storage/windows1252.h"

namespace brenmoor {

StoredCategoryName ToStoredCategoryName(const QString& typed)
{
    StoredCategoryName name;
    name.bytes.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the handheld's set, one replacement
            name.bytes.append('?');
            name.replaced = true;
        } else if (IsWindows1252(c)) {
            name.bytes.append(ToWindows1252(QString(c)));
        } else {
            name.bytes.append('?');
            name.replaced = true;
        }
    }
    return name;
}

QByteArray ExistingCategoryName(const QString& name)
{
    // Without this test a typed name that turns into "?" would find a category really named "?".
    const StoredCategoryName stored = ToStoredCategoryName(name);
    return stored.replaced ? QByteArray() : stored.bytes;
}

} // namespace brenmoor
