/*
 * Replaces numbered inserts in a format with arguments. FormatMessage goes through the format once
 * and asks ParseInsert at each percent sign whether an insert starts there. Inserted text is not
 * scanned again, so a percent sign inside an argument stays as it is.
 */
#include "common/message_format.h"

namespace brenmoor {

QString MessageArg::asText() const
{
    if (const auto* text = std::get_if<QString>(&value_))
        return *text;
    return asDecimal();
}

QString MessageArg::asDecimal() const
{
    if (const auto* number = std::get_if<qint64>(&value_))
        return QString::number(*number);
    if (const auto* number = std::get_if<quint64>(&value_))
        return QString::number(*number);
    // Both number types are ruled out by now, so the value must be a QString.
    return std::get<QString>(value_);
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Parses an insert "%n!s!" or "%n!d!" at format[at]. Returns its length and sets
// argIndex (0-based) and asNumber; returns 0 when there is no complete insert here.
qsizetype ParseInsert(QStringView format, qsizetype at, int& argIndex, bool& asNumber)
{
    qsizetype i = at + 1;
    int number = 0;
    int digits = 0;
    // At most two digits are read: in "%123!s!" the 3 stands where "!" is expected, so it is no
    // insert.
    while (i < format.size() && IsDigit(format[i]) && digits < 2) {
        number = number * 10 + (format[i].unicode() - u'0');
        ++digits;
        ++i;
    }
    if (digits == 0 || number == 0)
        return 0;
    // The length test comes first and keeps format[i + 2] within the text.
    if (i + 2 >= format.size() || format[i] != u'!' || format[i + 2] != u'!')
        return 0;
    const QChar conversion = format[i + 1];
    if (conversion != u's' && conversion != u'd')
        return 0;
    argIndex = number - 1;
    asNumber = conversion == u'd';
    // For "%12!s!" at 0, i is 3 here and the length is 6.
    return i + 3 - at;
}

} // namespace

QString FormatMessage(QStringView format, std::initializer_list<MessageArg> args)
{
    QString result;
    result.reserve(format.size() + 16 * qsizetype(args.size()));
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'%') {
            int argIndex = 0;
            bool asNumber = false;
            const qsizetype length = ParseInsert(format, i, argIndex, asNumber);
            // Otherwise just the percent sign is copied, and the following characters are copied
            // by the next rounds.
            if (length > 0 && argIndex < int(args.size())) {
                const MessageArg& arg = *(args.begin() + argIndex);
                result += asNumber ? arg.asDecimal() : arg.asText();
                i += length;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

} // namespace brenmoor
