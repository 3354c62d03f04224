#pragma once

// The paper sizes of the drawing formats' paper codes, in millimetres with the long side as the
// width: 0..4 are A0..A4, 8..14 the large sizes (8 to 11 doubling A0 each time, then 10 m, 50 m
// and 100 m wide). Every other code (5, 6, 7, negative, above 14) has no size of its own and is
// given A0.

#include <cstdint>

namespace tarnuk {

// True for the codes that have a size of their own: 0..4 and 8..14.
bool IsListedPaperCode(int32_t code);

// Width and height of the paper of `code`; A0 (1189 x 841) for a code that is not listed.
void GetPaperSize(int32_t code, double& px, double& py);

} // namespace tarnuk
