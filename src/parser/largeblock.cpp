// SPDX-License-Identifier: MIT
#include "largeblock.h"

#include <sys/mman.h>

#include <cstdint>

namespace vellora::parser {

void prepareForWriting(void *bytes, std::size_t size)
{
    if (size >= largeBlockSize) {
        preparePagesForWriting(bytes, size);
    }
}

void preparePagesForWriting(void *bytes, std::size_t size)
{
    constexpr std::uintptr_t page = 4096;
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (address + page - 1) & ~(page - 1);
    const std::uintptr_t end = (address + size) & ~(page - 1);
    if (end <= first) {
        return;
    }
    [[maybe_unused]] void *const start = reinterpret_cast<void *>(first);
    // A hint: nothing changes but the time when the system refuses it.
#ifdef MADV_POPULATE_WRITE
    madvise(start, end - first, MADV_POPULATE_WRITE);
#endif
}

} // namespace vellora::parser
