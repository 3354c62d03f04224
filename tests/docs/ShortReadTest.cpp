#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "JwsFixture.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

// Files that end before their counts are met, cut or over-counted: the readers keep what the file
// held, FileIn reports the short file, and a bounded read whose budget ends first succeeds.

namespace tarnuk {
namespace {

testing::TempDir& Dir() {
    static testing::TempDir dir;
    return dir;
}

using testing::FileBytes;

// An archive document (.jws, .jww, .jcf) of `lines` lines, as its writer writes it in 600.
template <class Doc>
Bytes ArchiveFile(int32_t lines) {
    Doc d;
    d.DataDefaultSet();
    d.AddEntPre();
    for (int32_t i = 0; i < lines; ++i)
        d.AddEntLine(0, 0, 0, 1, 1, 0, 0, i, 0, i, 10);
    d.AddEntPost();
    const Text name = Dir().Name("archive");
    EXPECT_TRUE(d.FileOut(name, 600));
    return FileBytes(name);
}

// One line whose entity count says 100, and nothing after the line: the count stands just
// before the line's class record (tag, schema, name length, "CDataSen").
template <class Doc>
Bytes OverCounted() {
    Bytes bytes = ArchiveFile<Doc>(1);
    const std::string_view sen = "CDataSen";
    const auto at = std::search(bytes.begin(), bytes.end(), sen.begin(), sen.end());
    EXPECT_NE(at, bytes.end());
    const size_t count = static_cast<size_t>(at - bytes.begin()) - 8;
    EXPECT_EQ(bytes[count], 1);
    bytes[count] = 100;
    bytes.resize(bytes.size() - 2); // no definition count
    return bytes;
}

// An old-format document of 21 lines, cut after its eighth line. The lines come last but for
// the .jwc file's names (256 x 8 and 16 x 16 bytes).
template <class Doc>
Bytes CutOldFile(size_t after) {
    Doc d;
    d.DataDefaultSet();
    d.AddEntPre();
    for (int32_t i = 0; i < 21; ++i)
        d.AddEntLine(0, 0, 1, 1, 0, i, 0, i, 10);
    d.AddEntPost();
    const Text name = Dir().Name("old");
    EXPECT_TRUE(d.FileOut(name));
    Bytes bytes = FileBytes(name);
    const size_t linesAt = bytes.size() - after - 21 * 22;
    bytes.resize(linesAt + 8 * 22);
    return bytes;
}

struct Outcome {
    bool ok;
    int32_t lines;
};

// FileIn for a budget below 0, else FilePrevIn with that budget.
template <class Doc>
Outcome ReadArchive(const Text& name, int32_t budget) {
    Doc d;
    const bool ok = budget < 0 ? d.FileIn(name) : d.FilePrevIn(name, budget);
    EXPECT_LE(static_cast<size_t>(std::max(d.Enthd.n1, 0)), d.EntNo.size());
    for (int32_t i = 0; i < d.EntLineN; ++i)
        EXPECT_EQ(d.EntLine[static_cast<size_t>(i)].end_y, 10.0);
    return {ok, d.EntLineN};
}

template <class Doc>
Outcome ReadOld(const Text& name, int32_t budget) {
    Doc d;
    const bool ok = budget < 0 ? d.FileIn(name) : d.FilePrevIn(name, budget);
    for (int32_t i = 0; i < d.lineN; ++i)
        EXPECT_NEAR(d.EntLine[static_cast<size_t>(i)].x1, i, 1e-3); // through the file units
    return {ok, d.lineN};
}

TEST(ShortRead, CutAndOverCountedFilesKeepWhatTheyHold) {
    InitJwcDefaults();
    InitJwwDefaults();
    constexpr int32_t kFileIn = -1;
    struct Case {
        const char* what;
        Bytes file;
        std::function<Outcome(const Text&, int32_t)> read;
        int32_t budget;
        bool ok;
        int32_t lines;
    };
    const Bytes jwc = CutOldFile<TJwcData>(256 * 8 + 16 * 16);
    const Bytes jwk = CutOldFile<TJwkData>(0);
    const Bytes jww = OverCounted<TJwwData>();
    const Bytes jcf = OverCounted<TJcfData>();
    const Bytes jws = OverCounted<TJwsData>();
    const Case cases[] = {
        {".jwc cut inside its lines", jwc, ReadOld<TJwcData>, kFileIn, false, 8},
        {".jwc cut inside its lines", jwc, ReadOld<TJwcData>, 5, true, 6},
        {".jwc cut inside its lines", jwc, ReadOld<TJwcData>, 7, true, 8},
        {".jwc cut inside its lines", jwc, ReadOld<TJwcData>, 8, false, 8},
        {".jwk cut inside its lines", jwk, ReadOld<TJwkData>, kFileIn, false, 8},
        {".jwk cut inside its lines", jwk, ReadOld<TJwkData>, 5, true, 6},
        {".jww of one line counted 100", jww, ReadArchive<TJwwData>, kFileIn, false, 1},
        {".jww of one line counted 100", jww, ReadArchive<TJwwData>, 0, true, 0},
        {".jww of one line counted 100", jww, ReadArchive<TJwwData>, 1, true, 1},
        {".jww of one line counted 100", jww, ReadArchive<TJwwData>, 2, false, 1},
        {".jcf of one line counted 100", jcf, ReadArchive<TJcfData>, kFileIn, false, 1},
        {".jcf of one line counted 100", jcf, ReadArchive<TJcfData>, 1, true, 1},
        {".jcf of one line counted 100", jcf, ReadArchive<TJcfData>, 2, false, 1},
        {".jws of one line counted 100", jws, ReadArchive<TJwsData>, kFileIn, false, 1},
        {".jws of one line counted 100", jws, ReadArchive<TJwsData>, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", budget " + std::to_string(c.budget));
        const Outcome got = c.read(Dir().Write("short", c.file), c.budget);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.lines, c.lines);
    }
}

} // namespace
} // namespace tarnuk
