#include "platform/Processors.h"

#include <sched.h>

#include <thread>

namespace tarnuk {

unsigned UsableProcessors() {
    // Sized for the machine's processors, which may be more than a cpu_set_t holds.
    const unsigned machine = std::thread::hardware_concurrency();
    const int room = static_cast<int>(machine > 1024 ? machine : 1024);
    cpu_set_t* set = CPU_ALLOC(room);
    int count = 0;
    if (set != nullptr) {
        const size_t size = CPU_ALLOC_SIZE(room);
        if (::sched_getaffinity(0, size, set) == 0) count = CPU_COUNT_S(size, set);
        CPU_FREE(set);
    }
    if (count > 0) return static_cast<unsigned>(count);
    return machine > 0 ? machine : 1;
}

} // namespace tarnuk
