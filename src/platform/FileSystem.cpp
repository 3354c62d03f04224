#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <unicode/ustring.h>

namespace tarnuk {

std::filesystem::path ToPath(const Text& name) {
    std::string utf8;
    if (!name.empty()) {
        int32_t needed = 0;
        UErrorCode status = U_ZERO_ERROR;
        // Lone surrogates become U+FFFD.
        u_strToUTF8WithSub(nullptr, 0, &needed, name.data(), static_cast<int32_t>(name.size()),
                           0xFFFD, nullptr, &status);
        utf8.resize(static_cast<size_t>(needed));
        status = U_ZERO_ERROR;
        u_strToUTF8WithSub(utf8.data(), needed, &needed, name.data(),
                           static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status)) utf8.clear();
    }
    return std::filesystem::path(utf8);
}

Text FromPath(const std::filesystem::path& path) {
    const std::string utf8 = path.string();
    if (utf8.empty()) return Text();
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &needed, utf8.data(), static_cast<int32_t>(utf8.size()),
                         0xFFFD, nullptr, &status);
    Text text(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(text.data(), needed, &needed, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return Text();
    return text;
}

bool ReadFileBytes(const Text& name, Bytes& out) {
    out.clear();
    const std::string path = ToPath(name).string();
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    try {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done);
        // A file that grew since fstat: take the rest too.
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
    } catch (...) {
        ok = false;
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteFileReplacing(const Text& name, const Bytes& data) {
    const std::filesystem::path target = ToPath(name);
    if (target.empty() || !target.has_filename()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return false;

    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp =
            target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data.data(), data.size());
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace tarnuk
