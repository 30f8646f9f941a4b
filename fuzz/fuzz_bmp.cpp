// libFuzzer target: bitmap files through the reader, the conversion and the writer.

#include "fuzz_bmp_entry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!brenmoor::fuzz::FuzzOneBitmap(bytes))
        std::abort();
    return 0;
}
