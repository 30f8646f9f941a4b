// libFuzzer target: outline files through the OPML reader, writer and note splitting.

#include "opml_fuzz_entry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!brenmoor::fuzz::FuzzOneOutline(bytes))
        std::abort();
    return 0;
}
