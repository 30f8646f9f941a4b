// libFuzzer target: the Palm Desktop's users.dat through the reader.

#include "users_fuzz_entry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!brenmoor::fuzz::FuzzOneUsersFile(bytes))
        std::abort();
    return 0;
}
