// Names and their paths, the queries and changes of names, folders and links, the file stream
// and the copy of the file-system layer; its readings are in FileReading.cpp, the replacing write
// in ReplacingFile.cpp.

#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/NameBytes.h"

namespace tarnuk {

// The result of NameToBytes is not looked at here; a caller that must tell a refused name from a
// usable one goes through ToExactPath.
std::filesystem::path ToPath(const Text& name) {
    std::string bytes;
    NameToBytes(name, bytes);
    return std::filesystem::path(std::move(bytes));
}

Text FromPath(const std::filesystem::path& path) {
    return NameFromBytes(path.native());
}

bool ToExactPath(const Text& name, std::filesystem::path& path) {
    // Cleared first, so a refused name leaves an empty path and not the caller's earlier one.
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

// Only HeldByOther makes Open refuse the file; Unsupported lets it go on just as Locked does.
enum class LockResult { Locked, HeldByOther, Unsupported };

// LOCK_NB makes flock answer at once where it would otherwise wait for the holder. The lock
// belongs to the open file, not to the process, so two streams of one program exclude each other
// too, and closing the descriptor gives the lock up.
LockResult TakeLock(int fd, bool exclusive) {
    for (;;) {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return LockResult::Locked;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return LockResult::HeldByOther;
        // ENOLCK, EINVAL, EOPNOTSUPP: the file system keeps no such locks; go on unlocked.
        return LockResult::Unsupported;
    }
}

// F_SETFL sets the status flags as a whole, so they are read first and written back with just the
// one bit taken out.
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
        // readlink cuts a long path without an error and adds no terminator. A result that fills
        // the buffer may therefore be cut: 4096 bytes in the first round lead to a second try with
        // 8192, and only a shorter result is taken.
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
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is reset in each round because fstatat or take may have left a value in it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (kinds == TEntryKinds::NoFolders) {
            // Some file systems do not fill in d_type; only then is the entry's status asked for,
            // without following links, so that a link to a folder still counts as no folder. When
            // that query fails too, the entry is passed on.
            bool folder = entry->d_type == DT_DIR;
            struct stat st {};
            if (entry->d_type == DT_UNKNOWN &&
                ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                folder = S_ISDIR(st.st_mode);
            if (folder) continue;
        }
        take(name);
    }
    // Taken before closedir, which may change errno.
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

bool FolderEntries(const Text& folder, std::vector<Text>& names, TEntryKinds kinds) {
    names.clear();
    const bool ok = ForEachFolderEntry(
        folder, kinds, [&](std::string_view name) { names.push_back(NameFromBytes(name)); });
    // A reading that broke off may have delivered some names already; they are dropped so that no
    // partial list looks complete.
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

bool MayWrite(const Text& name) {
    std::filesystem::path path;
    return ToExactPath(name, path) && ::access(path.c_str(), W_OK) == 0;
}

bool EntryIdentity(const Text& name, uint64_t& device, uint64_t& inode) {
    struct stat st {};
    if (!StatOf(name, st, true)) return false;
    device = static_cast<uint64_t>(st.st_dev);
    inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool RemoveRegularFile(const Text& name) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    struct stat st {};
    // stat follows links, so a dangling link fails here and stays where it is.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // unlink never removes a folder, even if one took the file's place since the test.
    return ::unlink(path.c_str()) == 0;
}

bool CreateFolders(const Text& name) {
    std::filesystem::path path;
    if (!ToExactPath(name, path)) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is ignored, since what counts is whether a folder is there now: one that
    // another program made at the same moment is a success as well.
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
    // utimensat expects the access time first, then the modification time; its flags of 0 make it
    // follow links, as GetFileTimes does.
    const timespec both[2] = {times.access, times.modification};
    return ::utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
}

FileStream::~FileStream() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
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

// The steps run in a fixed order: open, check the type, lock, empty, and only then store the
// descriptor. A failure at any of them leaves the stream closed.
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
        // O_EXCL makes success mean that this call made the file, which Created and the clean-up
        // in refuse depend on. With EEXIST the existing file is opened without O_CREAT, and
        // O_NOFOLLOW refuses a link that came to the name after the lstat.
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
        // Only a file made by this call is removed; one that was there before stays.
        if (created) ::unlink(p);
        return false;
    };
    // Asks the descriptor, not the name, so the answer holds for the file actually opened even if
    // the name has changed hands since.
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
    // read may give fewer bytes than asked before the end of the file, so only 0 or an error ends
    // the loop.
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
        // A write that stores nothing counts as an error too; otherwise the loop could repeat it
        // forever.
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
    // Reset even when close reports an error: Linux has freed the number by then, and a second
    // close could hit a file opened since. Created and Failed keep their values until the next
    // Open.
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
    // Taken before the first read, because reading can move the source's access time.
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
    // Device and inode also match for a hard link or a path through a symbolic link. The shared
    // lock held by `in` would make the Create below fail as well, but only where the file system
    // keeps flock locks.
    if (in.Identity(device, inode) && ::stat(targetPath.c_str(), &tst) == 0 &&
        tst.st_dev == device && tst.st_ino == inode)
        return CopyOutcome::TargetNotCreated;

    FileStream out;
    if (!out.Open(target, FileStream::Mode::Create)) return CopyOutcome::TargetNotCreated;
    uint8_t block[4096];
    bool ok = true;
    for (;;) {
        const size_t n = in.Read(block, sizeof block);
        // Tested before the count, because a failed read can also return 0 and would pass for the
        // end of the file. A source of 10000 bytes gives blocks of 4096, 4096 and 1808, then 0.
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
    // Closed here and not by the destructor, so that an error reported on closing still counts as
    // a failed copy.
    if (!out.Close()) ok = false;
    if (!ok) {
        // The stream refused links and other non-files, so the name is the partial copy itself.
        ::unlink(targetPath.c_str());
        return CopyOutcome::CopyFailed;
    }
    // Comes after the last write, which would otherwise set the modification time anew. If it
    // fails, the finished copy stays.
    if (!SetFileTimes(target, times)) return CopyOutcome::TimesNotSet;
    return CopyOutcome::Copied;
}

} // namespace tarnuk
