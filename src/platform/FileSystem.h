#pragma once

// The file-system layer: the library's file names (UTF-16 text) become std::filesystem paths here
// and nowhere else.

#include <filesystem>

#include "platform/Text.h"

namespace tarnuk {

std::filesystem::path ToPath(const Text& name);
Text FromPath(const std::filesystem::path& path);

// Reads a whole regular file into memory. False when it cannot be opened or read.
bool ReadFileBytes(const Text& name, Bytes& out);

// Writes data as the file `name`: first to a new temporary file in the same folder, which then
// replaces the target. False when anything fails; then no partial file is left and an earlier file
// of that name is untouched.
bool WriteFileReplacing(const Text& name, const Bytes& data);

} // namespace tarnuk
