#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tarnuk {

namespace {

// Makes the folder when it is missing, then checks it as Qt does: an absolute path to a folder
// (not a link to one) owned by the effective user with mode 0700. `repairMode` gives a folder
// of the user's own the mode 0700 first.
bool UsableRuntimeFolder(const std::string& path, bool repairMode) {
    if (path.empty() || path[0] != '/') return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) == 0700) return true;
    return repairMode && ::chmod(path.c_str(), 0700) == 0;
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
