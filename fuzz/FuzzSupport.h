#pragma once

// What every fuzz target shares. The readers take file names, so each input is written as a file
// into a folder of this process's own (under /dev/shm when it can be had, so that nothing touches
// a disk), which is removed when the process ends normally.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/StreamedFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk::fuzz {

namespace detail {

inline std::filesystem::path MakeFolder() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarnuk-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tarnuk fuzz: no temporary folder");
        std::abort();
    }
    return pattern;
}

inline void RemoveFolder();

// Held through a pointer that is never destroyed, so that the folder's name is still there when
// RemoveFolder runs at exit.
inline const std::filesystem::path& FolderPath() {
    static const std::filesystem::path* const folder = [] {
        const auto* p = new std::filesystem::path(MakeFolder());
        std::atexit(RemoveFolder);
        return p;
    }();
    return *folder;
}

inline void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FolderPath(), ec);
}

} // namespace detail

// The record families' defaults, as the program sets them before its first batch.
inline void InitLibrary() {
    InitJwcDefaults();
    InitJwwDefaults();
}

// The name of file `name` in the folder of this process.
inline Text FileName(const char* name) {
    return FromPath(detail::FolderPath() / name);
}

// Writes the input as file `name` in the folder and gives its name.
inline Text WriteInput(const char* name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = detail::FolderPath() / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) ||
        std::fclose(f) != 0) {
        std::perror("tarnuk fuzz: cannot write the input file");
        std::abort();
    }
    return FromPath(path);
}

// Removes file `name` from the folder, if it is there.
inline void RemoveFile(const char* name) {
    std::error_code ec;
    std::filesystem::remove(detail::FolderPath() / name, ec);
}

// The path of `name` in the folder of this process.
inline std::filesystem::path PathOf(const char* name) {
    return detail::FolderPath() / name;
}

// The bytes of a file, empty when it cannot be read.
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    uint8_t buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// The ways of reading a file that the targets compare with the default one: the plain way (the
// whole file in memory first), and in pieces of 1 to 64 bytes, the size taken from the input, so
// that fields, strings and records are cut by a refill at every place.
inline TFileReading WholeReading() {
    return TFileReading::Whole();
}
inline TFileReading SmallPieces(const uint8_t* data, size_t size) {
    size_t h = size;
    for (size_t i = 0; i < size && i < 64; ++i)
        h = h * 31 + data[i];
    return TFileReading::Pieces(1 + h % 64);
}

// A broken promise of the library that is not a crash of its own: reported like one.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "tarnuk fuzz: %s\n", what);
    std::abort();
}

} // namespace tarnuk::fuzz
