#include "platform/Memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace tarnuk {

void AdviseHugePages(const void* p, size_t size) {
    constexpr uintptr_t kHuge = uintptr_t{1} << 21;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + size) & ~(kHuge - 1);
    // Advice that the system does not take (no such pages, another kind of memory) is no fault.
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void KeepHeapRoom() {
    ::mallopt(M_TOP_PAD, 2 << 20);
}

} // namespace tarnuk
