#pragma once

// The Windows message format the program's messages are built with: %n!s! is the
// n-th argument as text, %n!d! as a decimal number (n from 1); every other
// character stands for itself.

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
    MessageArg(qint64 number) : value_(number) {}
    MessageArg(unsigned number) : value_(qint64(number)) {}

    QString asText() const;
    QString asDecimal() const;

private:
    std::variant<QString, qint64> value_;
};

QString FormatMessage(QStringView format, std::initializer_list<MessageArg> args);

}  // namespace brenmoor
