// What a stop removes: the listed temporary files of writes under way and listed folders, never a
// file already renamed over its target. A stop is final for the process, so each case runs in a
// child process of its own.

#include "platform/StopRemoval.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> HiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".tarnuk-"))
            names.push_back(e.path().filename().string());
    return names;
}

// Runs body in a child process; its exit code (0: everything it checked held).
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(StopRemoval, RemovesTheFilesBeingWrittenAndTheEmptyFolderButNoFinishedFile) {
    testing::TTestFolder dir;
    const fs::path work = dir.Path("work");
    const int code = InChild([&] {
        TStopListing folder(true);
        if (!folder.Begin()) return 1;
        fs::create_directories(work);
        folder.End(work.c_str());
        // One write finished, one under way into the folder, one under way beside it.
        TReplacingFile done, inside, beside;
        const uint8_t bytes[3] = {1, 2, 3};
        if (!done.Open(dir.Name("done")) || !done.Write(bytes, 3) || !done.Commit()) return 2;
        if (!inside.Open(FromPath(work / "image")) || !inside.Write(bytes, 3)) return 3;
        if (!beside.Open(dir.Name("out")) || !beside.Write(bytes, 3)) return 4;
        if (HiddenNames(dir.Path()).size() != 1 || HiddenNames(work).size() != 1) return 5;
        RemoveListedOnStop();
        // From now on nothing is made, and nothing taken is renamed.
        TReplacingFile late;
        if (late.Open(dir.Name("late"))) return 6;
        if (beside.Commit()) return 7;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HiddenNames(dir.Path()).empty());
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(fs::file_size(dir.Path("done")), 3u);
    EXPECT_FALSE(fs::exists(dir.Path("out")));
    EXPECT_FALSE(fs::exists(dir.Path("late")));
}

TEST(StopRemoval, KeepsAFolderThatIsNotEmptyAndWhatIsNoLongerListed) {
    testing::TTestFolder dir;
    const fs::path work = dir.Path("work"), gone = dir.Path("gone");
    const int code = InChild([&] {
        TStopListing folder(true), dropped(true);
        if (!folder.Begin()) return 1;
        fs::create_directories(work);
        folder.End(work.c_str());
        {
            // Listed, then removed and listed as nothing, then made again by somebody else.
            TStopListing removed(true);
            if (!removed.Begin()) return 2;
            fs::create_directories(gone);
            removed.End(gone.c_str());
            if (!removed.Begin()) return 3;
            fs::remove(gone);
            removed.End(nullptr);
            fs::create_directories(gone);
        }
        TReplacingFile abandoned;
        if (!abandoned.Open(FromPath(work / "x"))) return 4;
        const uint8_t byte = 7;
        if (!abandoned.Write(&byte, 1)) return 5;
        std::ofstream(work / "kept") << "kept";
        RemoveListedOnStop();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_TRUE(fs::exists(work / "kept"));
    EXPECT_TRUE(HiddenNames(work).empty());
    EXPECT_TRUE(fs::is_directory(gone));
}

// A write that gets no entry (every entry in use) is removed by the write itself once a stop has
// begun: by its Commit, which renames nothing, and by its end without one; an unlisted write
// takes no more bytes after the stop.
TEST(StopRemoval, AWriteThatGotNoEntryRemovesItsOwnTemporaryFileAfterAStop) {
    testing::TTestFolder dir;
    const int code = InChild([&] {
        std::vector<std::unique_ptr<TStopListing>> taken;
        for (size_t i = 0; i < kStopListingSlots; ++i) {
            taken.push_back(std::make_unique<TStopListing>());
            if (!taken.back()->Begin()) return 1;
            taken.back()->End(dir.Path("listed-" + std::to_string(i)).c_str());
        }
        const uint8_t bytes[3] = {1, 2, 3};
        TReplacingFile committed;
        auto abandoned = std::make_unique<TReplacingFile>();
        if (!committed.Open(dir.Name("committed")) || !committed.Write(bytes, 3)) return 2;
        if (!abandoned->Open(dir.Name("abandoned")) || !abandoned->Write(bytes, 3)) return 3;
        if (HiddenNames(dir.Path()).size() != 2) return 4;
        RemoveListedOnStop();
        if (abandoned->Write(bytes, 3) || abandoned->Error() != EINTR) return 5;
        if (committed.Commit() || committed.Error() != EINTR) return 6;
        abandoned.reset();
        return HiddenNames(dir.Path()).empty() ? 0 : 7;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HiddenNames(dir.Path()).empty());
    EXPECT_FALSE(fs::exists(dir.Path("committed")));
    EXPECT_FALSE(fs::exists(dir.Path("abandoned")));
}

// A target named without a folder is written in the folder current at its Open: the stop removes
// its temporary file there, whatever folder is current when the stop comes, and nothing of that
// name elsewhere.
TEST(StopRemoval, ATargetWithoutAFolderIsRemovedWhereItWasMade) {
    testing::TTestFolder dir;
    dir.Folder("here");
    dir.Folder("elsewhere");
    const int code = InChild([&] {
        if (::chdir(dir.Path("here").c_str()) != 0) return 1;
        TReplacingFile out;
        const uint8_t byte = 7;
        if (!out.Open(u"relative") || !out.Write(&byte, 1)) return 2;
        const std::vector<std::string> made = HiddenNames(dir.Path("here"));
        if (made.size() != 1) return 3;
        // The same name in the folder that is current at the stop.
        if (::chdir(dir.Path("elsewhere").c_str()) != 0) return 4;
        std::ofstream(dir.Path("elsewhere") / made[0]) << "somebody else's";
        RemoveListedOnStop();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HiddenNames(dir.Path("here")).empty());
    EXPECT_EQ(HiddenNames(dir.Path("elsewhere")).size(), 1u);
}

} // namespace
} // namespace tarnuk
