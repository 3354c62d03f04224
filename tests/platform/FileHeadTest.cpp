/*
 * Checks that ReadFileHead gives the smaller of the asked count and the file's ten bytes, and
 * fails for a missing file, a folder and an empty name.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

TEST(ReadFileHead, GivesTheFirstBytesOrTheWholeShorterFile) {
    const testing::TTestFolder dir;
    const fs::path& folder = dir.Path();
    const fs::path file = folder / "f.bin";
    {
        // The inner scope closes the stream, which flushes the bytes before they are read.
        std::ofstream out(file, std::ios::binary);
        out << "0123456789";
    }
    struct Case {
        size_t max;
        std::string want;
    };
    for (const Case& c :
         {Case{4, "0123"}, Case{10, "0123456789"}, Case{4096, "0123456789"}, Case{0, ""}}) {
        // Stale bytes show that the result replaces old content: max 0 must leave none.
        Bytes out{9, 9};
        ASSERT_TRUE(ReadFileHead(FromPath(file), c.max, out)) << c.max;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.want) << c.max;
    }
    Bytes out{9};
    // A failed open must clear the stale 9 too.
    EXPECT_FALSE(ReadFileHead(FromPath(folder / "missing"), 4, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadFileHead(FromPath(folder), 4, out));
    EXPECT_FALSE(ReadFileHead(Text(), 4, out));
}

} // namespace
} // namespace tarnuk
