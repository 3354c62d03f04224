#pragma once

#include <cstdint>

namespace tarnuk {

// Which way a drawing is computed, chosen for the whole drawing when its renderer (and canvas) is
// made. Both give the same calls, the same pixels and the same results, bit for bit:
//   Fast   shapes proven inside the view and small are drawn as their pixel unmeasured, values
//          (angle series, ellipse vectors, sines and cosines) are kept between calls by the exact
//          bits of their arguments, and the canvas takes shortcuts of its own;
//   Plain  every sample made, every edge clipped and measured, every value computed afresh, every
//          line drawn as a line: the reference the fast way is compared with.
enum class TDrawPath : uint8_t { Fast, Plain };

} // namespace tarnuk
