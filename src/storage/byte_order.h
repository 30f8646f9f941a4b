#pragma once

// Big-endian fields of the database file, read from and appended to byte buffers.

#include <QByteArray>
#include <QtEndian>

namespace brenmoor {

inline quint16 ReadBe16(const char* at)
{
    return qFromBigEndian<quint16>(at);
}

inline quint32 ReadBe32(const char* at)
{
    return qFromBigEndian<quint32>(at);
}

inline void AppendBe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

inline void AppendBe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace brenmoor
