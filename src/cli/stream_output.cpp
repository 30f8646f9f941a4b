/*
 * Collects output in buffer_ and writes it to stdout once spill finds at least kSpillAt bytes;
 * flush writes whatever is left, however little, and flushes stdout as well.
 */
#include "cli/stream_output.h"

#include <cstdio>

namespace brenmoor::cli {

StreamOutput& StreamOutput::operator<<(const char* text)
{
    buffer_.append(text);
    spill();
    return *this;
}

StreamOutput& StreamOutput::operator<<(const QByteArray& bytes)
{
    buffer_.append(bytes);
    spill();
    return *this;
}

void StreamOutput::flush()
{
    std::fwrite(buffer_.constData(), 1, size_t(buffer_.size()), stdout);
    std::fflush(stdout);
    buffer_.clear();
}

void StreamOutput::spill()
{
    if (buffer_.size() >= kSpillAt) {
        std::fwrite(buffer_.constData(), 1, size_t(buffer_.size()), stdout);
        buffer_.clear();
    }
}

} // namespace brenmoor::cli
