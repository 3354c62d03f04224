#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestFolder.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

using testing::TEnvironment;

std::optional<std::string> Variable(const char* name) {
    return TEnvironment::Variable(name);
}

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Each case lays out the temporary folder `tmp` and what XDG_RUNTIME_DIR names (none: unset),
// then says whether the variable is kept, moved to the private folder, or left unusable.
TEST(RuntimeFolder, AUsableFolderIsKeptOtherwiseAPrivateOneIsMade) {
    enum TOutcome { Kept, Private, Unusable };
    struct TCase {
        const char* name;
        std::function<std::optional<std::string>(const fs::path& tmp)> setUp;
        TOutcome outcome;
    };
    const std::string own = "tarnuk-runtime-" + std::to_string(::geteuid());
    const auto folder = [](const fs::path& p, unsigned mode) {
        fs::create_directories(p);
        ::chmod(p.c_str(), mode);
        return p.string();
    };
    const std::vector<TCase> cases = {
        {"unset", [](const fs::path&) { return std::nullopt; }, Private},
        {"empty", [](const fs::path&) { return std::string(); }, Private},
        {"a folder of the user's own, mode 0700",
         [&](const fs::path& tmp) { return folder(tmp / "given", 0700); }, Kept},
        {"a missing folder that can be made",
         [](const fs::path& tmp) { return (tmp / "made").string(); }, Kept},
        {"a folder others may enter",
         [&](const fs::path& tmp) { return folder(tmp / "open", 0755); }, Private},
        {"a file",
         [](const fs::path& tmp) {
             std::ofstream(tmp / "file") << "x";
             return (tmp / "file").string();
         },
         Private},
        {"a link to a good folder",
         [&](const fs::path& tmp) {
             folder(tmp / "target", 0700);
             fs::create_symlink(tmp / "target", tmp / "link");
             return (tmp / "link").string();
         },
         Private},
        {"a relative name", [](const fs::path&) { return std::string("relative"); }, Private},
        {"a missing folder in a missing folder",
         [](const fs::path& tmp) { return (tmp / "no" / "such").string(); }, Private},
        {"the private folder left open is closed again",
         [&](const fs::path& tmp) {
             folder(tmp / own, 0755);
             return std::nullopt;
         },
         Private},
        {"the private folder left without access is closed again",
         [&](const fs::path& tmp) {
             folder(tmp / own, 0);
             return std::nullopt;
         },
         Private},
        {"the private folder's name taken by a file",
         [&](const fs::path& tmp) {
             std::ofstream(tmp / own) << "x";
             return std::nullopt;
         },
         Unusable},
        {"the private folder's name taken by a link",
         [&](const fs::path& tmp) {
             folder(tmp / "elsewhere", 0700);
             fs::create_symlink(tmp / "elsewhere", tmp / own);
             return std::nullopt;
         },
         Unusable},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TTestFolder dir;
        const fs::path tmp = dir.Path("tmp");
        fs::create_directories(tmp);
        const TEnvironment tmpdir("TMPDIR", tmp.string());
        const std::optional<std::string> given = c.setUp(tmp);
        const TEnvironment runtime("XDG_RUNTIME_DIR", given);
        EXPECT_EQ(PrivateRuntimeFolder(), (tmp / own).string());

        EXPECT_EQ(SetUpRuntimeFolder(), c.outcome != Unusable);
        const std::optional<std::string> now = Variable("XDG_RUNTIME_DIR");
        if (c.outcome == Unusable) {
            EXPECT_EQ(now, given);
            continue;
        }
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(*now, c.outcome == Kept ? *given : (tmp / own).string());
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(*now)));
        EXPECT_EQ(ModeOf(*now), 0700u);
        // A folder that was given and not taken is left as it was.
        if (c.outcome == Private && given && fs::is_directory(fs::symlink_status(*given))) {
            EXPECT_NE(ModeOf(*given), 0700u);
        }
    }
}

// The outcome of SetUpRuntimeFolder as the child saw it: its result and XDG_RUNTIME_DIR after it.
struct TSetUp {
    bool done = false;
    std::optional<std::string> variable;
};

TSetUp SetUp() {
    const bool done = SetUpRuntimeFolder();
    return {done, Variable("XDG_RUNTIME_DIR")};
}

// The user and group ids of nobody, whom the superuser's child becomes.
constexpr uid_t kNobody = 65534;

// Runs SetUpRuntimeFolder as an unprivileged user: the superuser opens and reads any folder, so
// the way a folder of one's own that one may not read is taken is only ever walked without that
// privilege. Run by the superuser, a child process drops to nobody (no supplementary groups),
// sets up and writes its outcome to a pipe; run by anyone else, it is set up here. Fails the test
// when the child cannot report.
std::optional<TSetUp> SetUpInAnUnprivilegedProcess() {
    if (::geteuid() != 0) return SetUp();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // The report: "1" or "0" for the result, then "=" and the variable, or "-" when unset.
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() != kNobody) {
            report = std::string("no unprivileged id: ") + std::strerror(errno);
        } else if (const char* tmp = std::getenv("TMPDIR");
                   tmp == nullptr || ::access(tmp, W_OK | X_OK) != 0) {
            report = std::string("nobody may not make folders in the temporary folder ") +
                     (tmp ? tmp : "(unset)") + ": " + std::strerror(errno);
        } else {
            const TSetUp s = SetUp();
            report = std::string(s.done ? "1" : "0") + (s.variable ? "=" + *s.variable : "-");
        }
        const bool written = ::write(pipeFds[1], report.data(), report.size()) ==
                             static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty() ||
        (report[0] != '0' && report[0] != '1') || report.size() < 2 ||
        (report[1] != '=' && report[1] != '-')) {
        ADD_FAILURE() << "the unprivileged child reported \"" << report << "\" with status "
                      << status;
        return std::nullopt;
    }
    TSetUp s;
    s.done = report[0] == '1';
    if (report[1] == '=') s.variable = report.substr(2);
    return s;
}

// A folder of the user's own that the user may not read (nor, for some, enter) opens only as a
// path; the private folder is then given mode 0700 through that descriptor, and a given one is
// not taken. A folder of that name of another user's is never taken, readable or not.
TEST(RuntimeFolder, AFolderTheUserMayNotReadIsRepairedOnlyWhenPrivate) {
    const bool root = ::geteuid() == 0;
    const uid_t uid = root ? kNobody : ::geteuid();
    const gid_t gid = root ? kNobody : ::getegid();
    const std::string own = "tarnuk-runtime-" + std::to_string(uid);
    enum TOutcome { Private, Unusable };
    struct TCase {
        const char* name;
        bool given;    // the folder is named by XDG_RUNTIME_DIR, else it is the private one
        unsigned mode; // the folder's mode before
        bool ours;     // the unprivileged user's own, else the superuser's
        TOutcome outcome;
    };
    const std::vector<TCase> cases = {
        {"the private folder without any access", false, 0, true, Private},
        {"the private folder that may be written and entered, not read", false, 0300, true,
         Private},
        {"the private folder that others may read, not its owner", false, 0055, true, Private},
        {"a given folder that may be written and entered, not read", true, 0300, true, Private},
        {"a given folder without any access", true, 0, true, Private},
        {"the private folder's name taken by another user's folder without access", false, 0, false,
         Unusable},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ours && !root) continue; // only the superuser can give a folder to another user
        const testing::TTestFolder dir;
        // The unprivileged user reaches the temporary folder and may make folders in it, as in
        // the system's own.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const fs::path tmp = dir.Path("tmp");
        fs::create_directories(tmp);
        ASSERT_EQ(::chmod(tmp.c_str(), 0755), 0);
        ASSERT_EQ(::chown(tmp.c_str(), uid, gid), 0);
        const fs::path folder = c.given ? tmp / "given" : tmp / own;
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.ours ? uid : 0, c.ours ? gid : 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        // A folder its owner may not read could not be emptied: it is opened again at the end.
        struct TOpenAgain {
            const fs::path& folder;
            ~TOpenAgain() { ::chmod(folder.c_str(), 0700); }
        } openAgain{folder};
        const TEnvironment tmpdir("TMPDIR", tmp.string());
        const std::optional<std::string> given =
            c.given ? std::optional<std::string>(folder.string()) : std::nullopt;
        const TEnvironment runtime("XDG_RUNTIME_DIR", given);

        const std::optional<TSetUp> s = SetUpInAnUnprivilegedProcess();
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->done, c.outcome != Unusable);
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.ours ? uid : 0u);
        if (c.outcome == Unusable) {
            EXPECT_EQ(s->variable, given);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            continue;
        }
        EXPECT_EQ(s->variable, (tmp / own).string());
        EXPECT_EQ(ModeOf(tmp / own), 0700u);
        // A given folder is checked, never changed.
        EXPECT_EQ(st.st_mode & 07777, c.given ? c.mode : 0700u);
        struct stat made {};
        ASSERT_EQ(::lstat((tmp / own).c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, uid);
    }
}

// A private folder of that name that another user made first is not taken.
TEST(RuntimeFolder, AFolderOfAnotherUserIsNotTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
    const testing::TTestFolder dir;
    const fs::path tmp = dir.Path("tmp");
    fs::create_directories(tmp);
    const TEnvironment tmpdir("TMPDIR", tmp.string());
    const TEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    const fs::path own = PrivateRuntimeFolder();
    fs::create_directories(own);
    ::chmod(own.c_str(), 0700);
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(SetUpRuntimeFolder());
    EXPECT_EQ(Variable("XDG_RUNTIME_DIR"), std::nullopt);
    EXPECT_EQ(ModeOf(own), 0700u);
}

} // namespace
} // namespace tarnuk
