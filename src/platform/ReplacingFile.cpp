// The replacing write: a new temporary file in the target's folder, written whole and then put
// in place by a rename over the target, or without replacing anything (renameat2's
// RENAME_NOREPLACE, or link and unlink), listed for removal by a stop while it exists.

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

namespace tarnuk {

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

// Syncs the entries of the folder at `folder` (its bytes), with the sync given (fsync when
// empty); false with errno set when it cannot be opened or synced.
bool SyncFolderAt(const char* folder, const std::function<int(int fd, bool folder)>& sync) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = (sync ? sync(fd, true) : ::fsync(fd)) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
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
    written_ = writtenOut_ = 0;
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
    // The write-out of what is written starts now, in steps, so that the sync before the placing
    // finds most of a large file on the disk already.
    written_ += size;
    if (written_ - writtenOut_ >= kWriteOutStep) {
        ::sync_file_range(fd_, static_cast<off_t>(writtenOut_),
                          static_cast<off_t>(written_ - writtenOut_), SYNC_FILE_RANGE_WRITE);
        writtenOut_ = written_;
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
    // The bytes reach the disk before the name does: a crash after the placing never leaves the
    // name on an empty or partial file.
    if (ok && (placement_.sync ? placement_.sync(fd_, false) : ::fdatasync(fd_)) != 0)
        ok = Fail(errno);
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
    // The name on the disk too, unless the caller syncs the folder once for many names. A new
    // name whose folder cannot be synced goes again; a replaced file cannot be given back.
    if (ok && placement_.syncFolder) {
        const std::filesystem::path folder = std::filesystem::path(target).parent_path();
        if (!SyncFolderAt(folder.empty() ? "." : folder.c_str(), placement_.sync)) {
            ok = Fail(errno);
            if (keep) {
                ::unlink(target.c_str());
                if (tempStays_) ::unlink(stray.c_str());
            }
        }
    }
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

bool SyncFolder(const Text& folder) {
    std::filesystem::path path;
    if (!ToExactPath(folder, path)) {
        errno = ENOENT;
        return false;
    }
    return SyncFolderAt(path.c_str(), {});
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

} // namespace tarnuk
