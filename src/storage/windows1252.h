#pragma once

// The handheld's 8-bit text is Windows-1252. The core keeps it as bytes; these
// conversions are used at the Qt boundary. They are bijective over all 256 bytes:
// the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 code points of the same value.

#include <QByteArray>
#include <QString>

namespace brenmoor {

QString FromWindows1252(const QByteArray& bytes);
// Characters that have no Windows-1252 byte become '?'; *lossless tells whether any did.
QByteArray ToWindows1252(const QString& text, bool* lossless = nullptr);
// Whether the character can be stored on the handheld.
bool IsWindows1252(QChar c);

// The character classes of the word count and the search (the ANSI tests of Windows).
bool IsCharAlphaNumeric1252(quint8 c);
quint8 ToUpper1252(quint8 c);

} // namespace brenmoor
