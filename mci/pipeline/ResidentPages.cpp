/*
 * Asks the kernel to fault in a buffer's whole pages for writing; the result is ignored, since
 * this only saves time.
 */
#include "mci/pipeline/ResidentPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace mci {

void populatePages(void* data, std::size_t size) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // With 4096-byte pages, 5000 bytes at address 100 give first 4096 and end 4096: no whole page,
    // so no request.
    const std::uintptr_t first = (begin + page - 1) / page * page, end = (begin + size) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

} // namespace mci
