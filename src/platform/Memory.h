#pragma once

// Advice to the system about memory of our own.

#include <cstddef>
#include <vector>

namespace tarnuk {

// Asks the system to back the whole 2 MiB stretches of [p, p + size) with huge pages when they
// are first touched: a large array filled front to back then costs one page fault per 2 MiB
// instead of one per 4 KiB. Only advice: it changes no byte, and memory that holds no whole
// stretch is left alone.
void AdviseHugePages(const void* p, size_t size);

// Room for n entries, given huge pages by AdviseHugePages before any of it beyond the entries
// already there is touched.
template <class T>
void ReserveAdvised(std::vector<T>& v, size_t n) {
    if (n <= v.capacity()) return;
    v.reserve(n);
    AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// Has the allocator keep 2 MiB free at the top of each of its heaps when it gives memory back to
// the system, instead of nothing. A program that takes and frees a few hundred KiB per file (a
// batch of symbol files) then uses the same pages again instead of faulting in fresh ones for
// every file, which costs most when several threads fault at once. Blocks of 128 KiB and more
// are then always mapped apart and given back when freed. Call it once, before other threads
// start.
void KeepHeapRoom();

} // namespace tarnuk
