#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarnuk {

// The entries of `array` that `count` puts in use: none for a negative count, and never more
// than the array holds (a count from a file or a host may run ahead of its array).
template <class T>
size_t BoundedCount(const std::vector<T>& array, int32_t count) {
    return count > 0 ? std::min(static_cast<size_t>(count), array.size()) : 0;
}

} // namespace tarnuk
