#pragma once

// The Windows message format the program's messages are built with: %n!s! is the
// n-th argument as text, %n!d! as a decimal number (n from 1, one or two digits);
// every other character stands for itself. A form that does not name an existing
// argument, or uses another conversion (%1!x!), a lone % and a bare %1 are copied
// literally, so a faulty format shows up in the message instead of dropping text.

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <variant>

namespace brenmoor {

class MessageArg {
public:
    MessageArg(const QString& text) : value_(text) {}
    MessageArg(const char* text) : value_(QString::fromUtf8(text)) {}
    MessageArg(int number) : value_(qint64(number)) {}
    MessageArg(long number) : value_(qint64(number)) {}
    MessageArg(qint64 number) : value_(number) {}
    MessageArg(unsigned number) : value_(qint64(number)) {}
    MessageArg(unsigned long number) : value_(quint64(number)) {}
    MessageArg(quint64 number) : value_(number) {}

    // A number as text is its decimal form; a text as a decimal is the text itself.
    QString asText() const;
    QString asDecimal() const;

private:
    std::variant<QString, qint64, quint64> value_;
};

QString FormatMessage(QStringView format, std::initializer_list<MessageArg> args);

} // namespace brenmoor
