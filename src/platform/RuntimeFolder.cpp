#include "platform/RuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnuk {

namespace {

// Makes the folder when it is missing, then checks it as Qt does: an absolute path to a folder
// (not a link to one) owned by the effective user with mode 0700. `repairMode` gives a folder
// of the user's own the mode 0700 first. The check and the repair go through one descriptor of
// the folder itself, so nothing can be swapped in under the name between them.
bool UsableRuntimeFolder(const std::string& path, bool repairMode) {
    if (path.empty() || path[0] != '/') return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // A folder of ours that we may not read (mode 0300, say) still opens as a path, and is
    // repaired through the descriptor's own name.
    bool pathOnly = false;
    int fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_PATH | kFlags);
        pathOnly = true;
    }
    if (fd < 0) return false;
    struct stat st {};
    bool usable = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (usable && (st.st_mode & 07777) != 0700) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        usable = repairMode && (pathOnly ? ::chmod(self.c_str(), 0700) : ::fchmod(fd, 0700)) == 0;
    }
    ::close(fd);
    return usable;
}

} // namespace

std::string PrivateRuntimeFolder() {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec || temp.empty()) temp = "/tmp";
    temp = std::filesystem::absolute(temp, ec);
    if (ec) temp = "/tmp";
    return (temp / ("tarnuk-runtime-" + std::to_string(::geteuid()))).string();
}

bool SetUpRuntimeFolder() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given != nullptr && UsableRuntimeFolder(given, false)) return true;
    const std::string own = PrivateRuntimeFolder();
    if (!UsableRuntimeFolder(own, true)) return false;
    return ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1) == 0;
}

} // namespace tarnuk
