// The whole-file and piecewise readings of the file-system layer: each reads one version of a
// file or reports that it changed while it was read.

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace tarnuk {

namespace {

// Opens a regular file for reading and gives its status; -1 when the name is empty, the file
// cannot be opened or is no regular file.
int OpenRegularForReading(const Text& name, struct stat& st) {
    const std::string path = ToPath(name).string();
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TFileIdentity IdentityOf(const struct stat& st) {
    TFileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<uint64_t>(st.st_size);
    id.modifiedSec = st.st_mtim.tv_sec;
    id.modifiedNsec = st.st_mtim.tv_nsec;
    id.changedSec = st.st_ctim.tv_sec;
    id.changedNsec = st.st_ctim.tv_nsec;
    return id;
}

// True when the open file still has the identity of `opened`, the status taken at its open.
bool SameVersion(int fd, const struct stat& opened) {
    struct stat now {};
    return ::fstat(fd, &now) == 0 && IdentityOf(now) == IdentityOf(opened);
}

// Reads the open file's `size` bytes, the size taken at its open, into `buffer`, then checks that
// the file ends there. A read that meets the end sooner, or finds bytes behind that size, reads
// no version of the file whole: it was cut, grown or written meanwhile, even when its status
// still shows the size and times of the open (a file cut and grown again within one tick of
// the file times, a network file system whose attributes lag behind its data). Nothing is read
// past a first end met, so bytes that come again behind it never make a read whole.
bool ReadExactly(int fd, uint8_t* buffer, size_t size, const TReadHook& hook) {
    const auto readAt = [&](uint64_t offset, uint8_t* into, size_t asked) -> ssize_t {
        if (hook) asked = std::min(asked, hook(offset, asked));
        if (asked == 0) return 0;
        for (;;) {
            const ssize_t n = ::read(fd, into, asked);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    };
    size_t done = 0;
    while (done < size) {
        const ssize_t n = readAt(done, buffer + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    uint8_t behind = 0;
    return readAt(done, &behind, 1) == 0;
}

} // namespace

bool ReadFileBytes(const Text& name, Bytes& out, const TReadHook& hook) {
    out.clear();
    struct stat st {};
    const int fd = OpenRegularForReading(name, st);
    if (fd < 0) return false;
    bool ok = true;
    try {
        out.resize(static_cast<size_t>(st.st_size));
        ok = ReadExactly(fd, out.data(), out.size(), hook);
    } catch (...) {
        ok = false;
    }
    // The reads took several calls: what they gave is one version of the file only when
    // nothing wrote it meanwhile.
    if (ok && !SameVersion(fd, st)) ok = false;
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

namespace {

size_t PageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

size_t RoundUpToPages(size_t n) {
    const size_t page = PageSize();
    return (n / page + 1) * page;
}

} // namespace

bool TFileBuffer::Read(const Text& name, const TReadHook& hook) {
    Free();
    struct stat st {};
    const int fd = OpenRegularForReading(name, st);
    if (fd < 0) return false;
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t want = RoundUpToPages(size);
    void* p = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    data_ = static_cast<uint8_t*>(p);
    capacity_ = want;
    bool ok = ReadExactly(fd, data_, size, hook);
    if (ok) size_ = size;
    if (ok && !SameVersion(fd, st)) ok = false;
    ::close(fd);
    if (!ok) Free();
    return ok;
}

void TFileBuffer::Release(size_t upTo) {
    if (data_ == nullptr) return;
    const size_t end = std::min(upTo, size_) / PageSize() * PageSize();
    if (end <= released_) return;
    ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

void TFileBuffer::Free() {
    if (data_ != nullptr) ::munmap(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = released_ = 0;
}

bool TFileReader::Open(const Text& name) {
    Close();
    struct stat st {};
    fd_ = OpenRegularForReading(name, st);
    if (fd_ < 0) return false;
    size_ = static_cast<uint64_t>(st.st_size);
    opened_ = IdentityOf(st);
    return true;
}

void TFileReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    opened_ = TFileIdentity{};
    failed_ = cut_ = false;
}

size_t TFileReader::ReadAt(uint64_t offset, uint8_t* buffer, size_t n) {
    if (fd_ < 0) {
        if (n > 0) failed_ = true;
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t k = ::pread(fd_, buffer + done, n - done, static_cast<off_t>(offset + done));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) failed_ = true;
        if (k <= 0) break;
        done += static_cast<size_t>(k);
    }
    if (done < n && offset + done < size_) cut_ = true;
    return done;
}

bool TFileReader::Intact() const {
    struct stat st {};
    return fd_ >= 0 && !failed_ && !cut_ && ::fstat(fd_, &st) == 0 && IdentityOf(st) == opened_;
}

bool ReadFileHead(const Text& name, size_t maxBytes, Bytes& out) {
    out.clear();
    struct stat st {};
    const int fd = OpenRegularForReading(name, st);
    if (fd < 0) return false;
    bool ok = true;
    try {
        out.resize(maxBytes);
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done);
    } catch (...) {
        ok = false;
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

} // namespace tarnuk
