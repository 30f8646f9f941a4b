// libFuzzer target: database bytes through the whole load path of the program, the
// note pane and the save (see load_fuzz_entry.h).

#include "load_fuzz_entry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!brenmoor::fuzz::FuzzOneLoad(bytes))
        std::abort();
    return 0;
}
