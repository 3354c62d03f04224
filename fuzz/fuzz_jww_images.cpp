// TJwwData::FileIn with BindImageExp on any bytes, the image tail extracted into a fresh folder,
// then the bound-image operations as a holder of the drawing runs them: unpack, pack, write,
// copy the plain files into a second folder, and the three deletes. The names come from the
// file: nothing may be written, changed or deleted outside the two folders.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "core/Files.h"
#include "docs/JwwData.h"

using namespace tarnuk;

namespace fs = std::filesystem;

namespace {

// Files beside the two folders, named as an escaping name would land: they must stay as they
// are.
const char* const kSentinels[] = {"keep.png", "keep.png.gz", "keep"};
const std::string kSentinelBytes = "sentinel";

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0)
        fuzz::Fail("cannot write a sentinel");
}

// Every path under `root` but those inside the two folders.
std::set<fs::path> Outside(const fs::path& root, const fs::path& images, const fs::path& copies) {
    std::set<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it);
         it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        if (p == images || p == copies) {
            it.disable_recursion_pending();
            continue;
        }
        found.insert(p);
    }
    return found;
}

template <class F>
void Swallowing(F f) {
    // A name holding characters invalid in paths stops an operation at that entry.
    try {
        f();
    } catch (const EFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwwData doc, check;
    const fs::path root = fuzz::PathOf("run");
    const fs::path images = root / "images";
    const fs::path copies = root / "copies";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(images);
    fs::create_directories(copies);
    const fs::path src = root / "source.jww";
    const fs::path out = root / "out.jww";
    WriteFile(src, std::string(reinterpret_cast<const char*>(data), size));
    for (const char* s : kSentinels) {
        WriteFile(root / s, kSentinelBytes);
        WriteFile(root.parent_path() / s, kSentinelBytes);
    }
    std::set<fs::path> before = Outside(root, images, copies);
    before.insert(out);

    doc.BindImageFolder = FromPath(images) + u"/";
    doc.BindImageExp = true;
    doc.BindImageExr = false;
    // Far below the library's limit, so that a small input cannot fill the machine's memory.
    doc.BindImageUnpackLimit = int64_t{1} << 22;
    doc.FileIn(FromPath(src));
    Swallowing([&] { doc.BindImageExplode(); });
    Swallowing([&] { doc.BindImagePack(); });
    if (doc.FileOut(FromPath(out), 700)) {
        // The writer embeds what it finds in the folder: the file it wrote reads back whole.
        check.BindImageExr = true;
        if (!check.FileIn(FromPath(out))) fuzz::Fail("the written drawing does not read back");
        check.DataFree();
    }
    Swallowing([&] { doc.BindImageCopy(FromPath(copies)); });
    Swallowing([&] { doc.BindImageDeleteGzFile(); });
    Swallowing([&] { doc.BindImageDeleteNonGzFile(); });
    doc.BindImageDeleteFile();

    for (const fs::path& p : Outside(root, images, copies))
        if (!before.contains(p)) fuzz::Fail("a file was written outside the image folders");
    for (const char* s : kSentinels) {
        for (const fs::path& p : {root / s, root.parent_path() / s}) {
            const std::vector<uint8_t> bytes = fuzz::FileBytes(p);
            if (std::string(bytes.begin(), bytes.end()) != kSentinelBytes)
                fuzz::Fail("a file outside the image folders was changed or deleted");
        }
    }
    if (!fs::exists(src)) fuzz::Fail("the source drawing was deleted");
    doc.DataFree();
    return 0;
}
