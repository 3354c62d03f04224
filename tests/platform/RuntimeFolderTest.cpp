#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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
