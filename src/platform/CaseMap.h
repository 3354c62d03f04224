#pragma once

#include "platform/Text.h"

namespace tarnuk {

// Simple case mapping, one UTF-16 code unit at a time (ICU u_toupper / u_tolower). The result
// always has the length of the input, so a position found in the mapped text is valid in the
// original. Surrogate units, and units whose simple mapping would leave the basic plane, stay
// as they are.
Text UpperCaseUnits(const Text& text);
Text LowerCaseUnits(const Text& text);

} // namespace tarnuk
