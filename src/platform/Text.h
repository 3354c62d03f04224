#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnuk {

// The library's text: UTF-16 code units; lengths and positions count units, 0-based.
using Text = std::u16string;

// Bytes in the system code page (932) or any other byte form of a text.
using Bytes = std::vector<uint8_t>;

} // namespace tarnuk
