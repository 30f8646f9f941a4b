#pragma once

// Output to standard output as it is produced, through a small buffer, so that a
// command printing a large database never holds its whole text in memory.

#include <QByteArray>

namespace brenmoor::cli {

class StreamOutput {
public:
    StreamOutput() { buffer_.reserve(kSpillAt + 4096); }
    ~StreamOutput() { flush(); }
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    StreamOutput& operator<<(const char* text);
    StreamOutput& operator<<(const QByteArray& bytes);
    StreamOutput& operator<<(qint64 number) { return *this << QByteArray::number(number); }
    void flush();

private:
    static constexpr qsizetype kSpillAt = 64 * 1024;
    void spill();
    QByteArray buffer_;
};

} // namespace brenmoor::cli
