#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "platform/NameBytes.h"

namespace tarnuk {

std::filesystem::path ToPath(const Text& name) {
    std::string bytes;
    NameToBytes(name, bytes);
    return std::filesystem::path(std::move(bytes));
}

Text FromPath(const std::filesystem::path& path) {
    return NameFromBytes(path.native());
}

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

namespace {

// Writes everything; false with errno set when a write fails or stores nothing.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// True when the file's permission bits grant nobody the right to write it, or the process may not
// write it. Checked on the bits too because the superuser may write any file.
bool IsReadOnlyFile(const struct stat& st, const char* path) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path, W_OK) != 0;
}

// Creates a new file with a short name of its own in the folder, as mkstemp does, but with the
// mode 0666 less the umask that an ordinary new file gets. The name stays short whatever the
// target's name is, so a target whose name is near the file system's limit can still be written.
int CreateTemporaryIn(const std::filesystem::path& folder, std::string& temp) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<uint64_t> serial{0};
    static const uint64_t seed = std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A splitmix64 step over the serial: distinct names in one process, scattered between two.
        uint64_t x = seed + 0x9E3779B97F4A7C15ULL * ++serial;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        x ^= x >> 31;
        std::string name = ".tarnuk-";
        for (int i = 0; i < 6; ++i, x /= sizeof kChars - 1)
            name += kChars[x % (sizeof kChars - 1)];
        temp = (folder / name).string();
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

TReplacingFile::~TReplacingFile() {
    Abandon();
}

bool TReplacingFile::Fail(int error) {
    error_ = error != 0 ? error : EIO;
    return false;
}

namespace {

// The absolute path of a name to write, so that the temporary file a stop removes and the rename
// are where the write began, whatever folder is current by then. 0 or the error number.
int TargetPath(const Text& name, std::filesystem::path& target) {
    target = ToPath(name);
    if (target.empty() || !target.has_filename()) return ENOENT;
    std::error_code ec;
    target = std::filesystem::absolute(target, ec);
    return ec ? ec.value() : 0;
}

} // namespace

bool TReplacingFile::Open(const Text& name, AtLink atLink, TPlacement placement) {
    Abandon();
    failed_ = false;
    error_ = 0;
    placement_ = std::move(placement);
    name_ = name;
    std::filesystem::path target;
    if (const int error = TargetPath(name, target); error != 0) return Fail(error);
    if (atLink == AtLink::Follow && !FollowLinks(target)) return false;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
    const bool replace = placement_.atTaken == AtTaken::Replace;
    // What a write that keeps it finds at the name stays, and the write goes to the next name.
    if (replace && exists && !S_ISREG(st.st_mode)) return Fail(EPERM);
    if (replace && exists && IsReadOnlyFile(st, target.c_str())) return Fail(EACCES);
    // A file that is replaced keeps its permissions.
    takeOverPermissions_ = replace && exists;
    permissions_ = st.st_mode & 0777;
    const std::filesystem::path folder = target.parent_path();
    // A stop that has begun removing makes this process end: nothing more is made.
    if (!listing_.Begin()) return Fail(EINTR);
    try {
        fd_ = CreateTemporaryIn(folder, temp_);
    } catch (...) {
        // Out of memory for a name: nothing was made.
        listing_.End(nullptr);
        throw;
    }
    const int error = errno;
    listing_.End(fd_ >= 0 ? temp_.c_str() : nullptr);
    if (fd_ < 0) return Fail(error);
    target_ = target.string();
    return true;
}

bool TReplacingFile::Write(const uint8_t* data, size_t size) {
    if (fd_ < 0 || failed_) return false;
    // A stop removes only listed files: an unlisted one ends here, and its writer removes it
    // (Abandon) if the process goes on after the stop.
    if (!listing_.Listed() && StopHasBegun()) {
        failed_ = true;
        return Fail(EINTR);
    }
    if (!WriteAll(fd_, data, size)) {
        failed_ = true;
        return Fail(errno);
    }
    return true;
}

// After a stop the target stays as it is. A listed temporary file is the stop's to remove; one
// that got no entry (every entry was in use) is this write's. False after a stop.
bool TReplacingFile::BeginPlacing() {
    if (listing_.Begin()) return true;
    if (!listing_.Listed()) ::unlink(temp_.c_str());
    temp_.clear();
    return false;
}

bool TReplacingFile::Commit() {
    if (fd_ < 0) return false;
    // What can throw (the names and their paths) runs outside the changes of the listing: an
    // exception there leaves no change begun, and the temporary file is removed as for any
    // other failure.
    try {
        return Place();
    } catch (...) {
        Abandon();
        return Fail(ENOMEM);
    }
}

bool TReplacingFile::Place() {
    bool ok = !failed_;
    if (ok && takeOverPermissions_ && ::fchmod(fd_, permissions_) != 0) ok = Fail(errno);
    if (::close(fd_) != 0 && ok) ok = Fail(errno);
    fd_ = -1;
    const bool keep = placement_.atTaken == AtTaken::Keep;
    Text name = name_;
    std::string target = target_;
    tempStays_ = false;
    if (!BeginPlacing()) return Fail(EINTR);
    int error = 0;
    if (ok && keep) {
        error = PlaceNew(target);
    } else if (ok && std::rename(temp_.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    // Keep: each name in turn, the temporary file listed between the attempts, and the next
    // name and its path made outside the change.
    for (int attempt = 1; keep && ok && error == EEXIST && attempt < kPlacementAttempts;
         ++attempt) {
        listing_.End(temp_.c_str());
        Text next;
        try {
            if (placement_.next) next = placement_.next(name);
        } catch (...) {
            // No name to go on with: the write fails as when none is free.
            next.clear();
        }
        std::filesystem::path path;
        const int pathError = next.empty() || next == name ? 0 : TargetPath(next, path);
        target = path.string();
        if (!BeginPlacing()) return Fail(EINTR);
        if (next.empty() || next == name) break;
        name = std::move(next);
        error = pathError != 0 ? pathError : PlaceNew(target);
    }
    if (ok && error != 0) ok = Fail(error);
    if (!ok) ::unlink(temp_.c_str());
    listing_.End(nullptr);
    const std::string stray = std::move(temp_);
    temp_.clear();
    if (ok && placement_.placed != nullptr) *placement_.placed = std::move(name);
    // A temporary name that stays is a second name of the placed file: the caller hears of it
    // (unless there is no memory left to tell it in).
    if (ok && tempStays_ && placement_.strayName != nullptr) {
        try {
            *placement_.strayName = FromPath(stray);
        } catch (...) {
        }
    }
    return ok;
}

int TReplacingFile::PlaceNew(const std::string& target) {
    const char* from = temp_.c_str();
    const char* to = target.c_str();
    if (!placement_.byLink) {
        if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
        // EINVAL: the file system takes no such flag; ENOSYS: the system has no such call.
        if (errno != EINVAL && errno != ENOSYS) return errno;
    }
    if (::link(from, to) == 0) {
        // The file is at both names now; the temporary one goes.
        if (placement_.linked) placement_.linked(temp_);
        if (::unlink(from) != 0 && errno != ENOENT) tempStays_ = true;
        return 0;
    }
    // EPERM, EOPNOTSUPP: a file system without hard links (FAT, some network and FUSE file
    // systems). There nothing better is left than a rename after a look at the name, which
    // another program can still beat between the two.
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    struct stat st {};
    if (::lstat(to, &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return std::rename(from, to) == 0 ? 0 : errno;
}

bool TReplacingFile::FollowLinks(std::filesystem::path& target) {
    for (int followed = 0;; ++followed) {
        struct stat st {};
        // What is not there (or cannot be looked at) is no link: the write makes or reports it.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (followed == kLinkLimit) return Fail(ELOOP);
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) return Fail(ec.value());
        // A relative link leads from the folder it lies in; the path is not shortened, so that
        // ".." goes where the system takes it.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return true;
}

void TReplacingFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (temp_.empty()) return;
    if (listing_.Begin()) {
        ::unlink(temp_.c_str());
        listing_.End(nullptr);
    } else if (!listing_.Listed()) {
        ::unlink(temp_.c_str());
    }
    temp_.clear();
}

bool WriteFileReplacing(const Text& name, const Bytes& data, AtLink atLink) {
    TReplacingFile out;
    return out.Open(name, atLink) && out.Write(data.data(), data.size()) && out.Commit();
}

bool ToExactPath(const Text& name, std::filesystem::path& path) {
    path.clear();
    std::string bytes;
    if (!NameToBytes(name, bytes) || bytes.empty()) return false;
    path = std::move(bytes);
    return true;
}

namespace {

// stat (links followed) or lstat of an exactly converted name.
bool StatOf(const Text& name, struct stat& st, bool followLinks) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    return (followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0;
}

enum class LockResult { Locked, HeldByOther, Unsupported };

LockResult TakeLock(int fd, bool exclusive) {
    for (;;) {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return LockResult::Locked;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return LockResult::HeldByOther;
        // ENOLCK, EINVAL, EOPNOTSUPP: the file system keeps no such locks; go on unlocked.
        return LockResult::Unsupported;
    }
}

void ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

} // namespace

Text ProgramFile() {
    std::string bytes(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", bytes.data(), bytes.size());
        if (n < 0) return Text();
        if (static_cast<size_t>(n) < bytes.size()) {
            bytes.resize(static_cast<size_t>(n));
            return NameFromBytes(bytes);
        }
        bytes.resize(2 * bytes.size());
    }
}

bool ForEachFolderEntry(const Text& folder, TEntryKinds kinds,
                        const std::function<void(std::string_view name)>& take) {
    std::filesystem::path path;
    if (!ToExactPath(folder, path)) return false;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (kinds == TEntryKinds::NoFolders) {
            bool folder = entry->d_type == DT_DIR;
            struct stat st {};
            if (entry->d_type == DT_UNKNOWN &&
                ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                folder = S_ISDIR(st.st_mode);
            if (folder) continue;
        }
        take(name);
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

bool FolderEntries(const Text& folder, std::vector<Text>& names, TEntryKinds kinds) {
    names.clear();
    const bool ok = ForEachFolderEntry(
        folder, kinds, [&](std::string_view name) { names.push_back(NameFromBytes(name)); });
    if (!ok) names.clear();
    return ok;
}

bool IsRegularFile(const Text& name) {
    struct stat st {};
    return StatOf(name, st, true) && S_ISREG(st.st_mode);
}

bool IsFolder(const Text& name) {
    struct stat st {};
    return StatOf(name, st, true) && S_ISDIR(st.st_mode);
}

bool IsLink(const Text& name) {
    struct stat st {};
    return StatOf(name, st, false) && S_ISLNK(st.st_mode);
}

bool RemoveRegularFile(const Text& name) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // unlink never removes a folder, even if one took the file's place since the test.
    return ::unlink(path.c_str()) == 0;
}

bool CreateFolders(const Text& name) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return IsFolder(name);
}

bool RemoveEmptyFolder(const Text& name) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // rmdir removes only an empty folder.
    return ::rmdir(path.c_str()) == 0;
}

bool GetFileTimes(const Text& name, FileTimes& times) {
    struct stat st {};
    if (!StatOf(name, st, true)) return false;
    times.access = st.st_atim;
    times.modification = st.st_mtim;
    return true;
}

bool SetFileTimes(const Text& name, const FileTimes& times) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    const timespec both[2] = {times.access, times.modification};
    return ::utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
}

FileStream::~FileStream() {
    if (fd_ >= 0) ::close(fd_);
}

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), created_(std::exchange(other.created_, false)),
      failed_(std::exchange(other.failed_, false)) {}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        created_ = std::exchange(other.created_, false);
        failed_ = std::exchange(other.failed_, false);
    }
    return *this;
}

bool FileStream::Open(const Text& name, Mode mode) {
    if (fd_ >= 0) Close();
    created_ = false;
    failed_ = false;
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    const char* p = path.c_str();
    struct stat st {};
    int fd = -1;
    bool created = false;
    if (mode == Mode::Create) {
        // A folder, device, pipe or link at the name is neither written through nor replaced.
        if (::lstat(p, &st) == 0 && !S_ISREG(st.st_mode)) return false;
        fd = ::open(p, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(p, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    } else {
        // Non-blocking so that a pipe at the name cannot stall the open; it is refused below.
        fd = ::open(p, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    if (fd < 0) return false;
    const auto refuse = [&] {
        ::close(fd);
        if (created) ::unlink(p);
        return false;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse();
    if (TakeLock(fd, mode != Mode::ReadShared) == LockResult::HeldByOther) return refuse();
    // Emptied only once the lock is held: a file that another stream reads stays as it is.
    if (mode == Mode::Create && !created && ::ftruncate(fd, 0) != 0) return refuse();
    ClearNonBlocking(fd);
    fd_ = fd;
    created_ = created;
    return true;
}

size_t FileStream::Read(uint8_t* buffer, size_t count) {
    if (fd_ < 0) {
        if (count > 0) failed_ = true;
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, buffer + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t FileStream::Write(const uint8_t* data, size_t count) {
    if (fd_ < 0) {
        if (count > 0) failed_ = true;
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

int64_t FileStream::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool FileStream::Close() {
    if (fd_ < 0) return false;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
}

bool FileStream::Identity(dev_t& device, ino_t& inode) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

CopyOutcome CopyFileWithTimes(const Text& source, const Text& target) {
    std::filesystem::path sourcePath, targetPath;
    if (!ToExactPath(source, sourcePath)) return CopyOutcome::SourceMissing;
    struct stat st {};
    if (::stat(sourcePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return CopyOutcome::SourceMissing;
    FileTimes times;
    times.access = st.st_atim;
    times.modification = st.st_mtim;

    FileStream in;
    if (!in.Open(source, FileStream::Mode::ReadShared)) return CopyOutcome::SourceNotOpened;
    if (!ToExactPath(target, targetPath)) return CopyOutcome::TargetNotCreated;
    // Copying a file onto itself (or onto another name of it) would empty it first.
    dev_t device{};
    ino_t inode{};
    struct stat tst {};
    if (in.Identity(device, inode) && ::stat(targetPath.c_str(), &tst) == 0 &&
        tst.st_dev == device && tst.st_ino == inode)
        return CopyOutcome::TargetNotCreated;

    FileStream out;
    if (!out.Open(target, FileStream::Mode::Create)) return CopyOutcome::TargetNotCreated;
    uint8_t block[4096];
    bool ok = true;
    for (;;) {
        const size_t n = in.Read(block, sizeof block);
        if (in.Failed()) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (out.Write(block, n) != n) {
            ok = false;
            break;
        }
    }
    if (!out.Close()) ok = false;
    if (!ok) {
        // The stream refused links and other non-files, so the name is the partial copy itself.
        ::unlink(targetPath.c_str());
        return CopyOutcome::CopyFailed;
    }
    if (!SetFileTimes(target, times)) return CopyOutcome::TimesNotSet;
    return CopyOutcome::Copied;
}

} // namespace tarnuk
