#pragma once

// A folder of its own under the system's temporary folder for one test, removed with the object,
// with the few file operations the tests lay out their fixtures with.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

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

// Waits until the clock that stamps files (it advances in ticks of a few milliseconds) has moved
// past the last change of the file whose status is `st`, so that a change made now gives it a
// change time of its own.
inline void WaitPastTheChangeOf(const struct stat& st) {
    const auto after = [&](const timespec& t) {
        return t.tv_sec > st.st_ctim.tv_sec ||
               (t.tv_sec == st.st_ctim.tv_sec && t.tv_nsec > st.st_ctim.tv_nsec);
    };
    for (int waits = 0; waits < 2000; ++waits) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (after(now)) break;
        ::usleep(1000);
    }
}

// Writes `bytes` over the file at `path` in place, as an editor that saves in place or `cp` over
// it does: the same file, its bytes rewritten from the start, its length made theirs. With
// `keepTimes` its access and modification times are put back after, as `cp -p` does. First waits
// past the file's last change (WaitPastTheChangeOf).
inline void RewriteInPlace(const std::filesystem::path& path, const Bytes& bytes, bool keepTimes) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
    WaitPastTheChangeOf(before);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    EXPECT_EQ(done, bytes.size());
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
    ::close(fd);
    if (keepTimes) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        struct stat now {};
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// The bytes of a file the test made.
inline Bytes FileBytes(const Text& name) {
    Bytes bytes;
    EXPECT_TRUE(ReadFileBytes(name, bytes));
    return bytes;
}

} // namespace tarnuk::testing
