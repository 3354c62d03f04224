#pragma once

// A folder of its own under the system's temporary folder for one test, removed with the object,
// with the few file operations the tests lay out their fixtures with.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk::testing {

class TTestFolder {
public:
    TTestFolder() {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tarnuk-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~TTestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Path(const std::string& name) const { return path_ / name; }
    Text Name(const std::string& name) const { return FromPath(path_ / name); }
    Text File(const std::string& name) const { return Name(name); }

    Text Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Name(name);
    }
    Text Put(const std::string& name, const std::string& content = "x") const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return Name(name);
    }
    std::string Content(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Folder(const std::string& name) const {
        std::filesystem::create_directories(path_ / name);
    }
    void Link(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(path_ / target, path_ / name);
    }
    void Fifo(const std::string& name) const {
        ASSERT_EQ(::mkfifo((path_ / name).c_str(), 0600), 0);
    }

private:
    std::filesystem::path path_;
};

// The bytes of a file the test made.
inline Bytes FileBytes(const Text& name) {
    Bytes bytes;
    EXPECT_TRUE(ReadFileBytes(name, bytes));
    return bytes;
}

} // namespace tarnuk::testing
