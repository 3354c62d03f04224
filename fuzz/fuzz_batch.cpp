// A whole batch, one file after another and several at once, on a folder the input describes:
// one line a file, its first byte its kind and the rest its name ("s" a symbol file, "k" an old
// symbol file, "d" a damaged one whose bytes are the name's, "m" one listed but not there, "t" a
// name already taken in the destination). A first line "b" puts the results beside their sources
// instead of into a folder of their own. Both ways must give the same reports in the same order
// and leave the same files byte for byte; every name reported placed holds a result, no file that
// was there before the batch is written over, and nothing else is left (no temporary file).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "convert/BatchFile.h"
#include "core/Files.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/NameBytes.h"

using namespace tarnuk;

namespace {

namespace fs = std::filesystem;

// A small symbol file of each kind, written once by the library's own writers.
struct TSymbols {
    std::vector<uint8_t> jws;
    std::vector<uint8_t> jwk;
};

const TSymbols& Symbols() {
    static const TSymbols symbols = [] {
        TSymbols s;
        TJwsData doc;
        doc.DataDefaultSet();
        TEntJwwLine line;
        line.att.nPenStyle = 1;
        line.att.nPenColor = 2;
        line.end_x = 1;
        line.end_y = 2;
        doc.EntLine.push_back(line);
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
        doc.Enthd.n1 = 1;
        doc.MakeBlockTree();
        if (!doc.FileOut(fuzz::FileName("seed.jws"), 600)) fuzz::Fail("cannot write a symbol");
        s.jws = fuzz::FileBytes(fuzz::PathOf("seed.jws"));
        TJwkData old;
        old.DataInit();
        old.DataDefaultSet();
        old.AddEntPre();
        old.AddEntLine(0, 0, 1, 1, 0, 0, 0, 3, 4);
        old.AddEntPost();
        if (!old.FileOut(fuzz::FileName("seed.jwk"))) fuzz::Fail("cannot write an old symbol");
        s.jwk = fuzz::FileBytes(fuzz::PathOf("seed.jwk"));
        return s;
    }();
    return symbols;
}

void Put(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct TLine {
    char kind;
    std::string name;
};

struct TOutcome {
    std::vector<std::string> reports;
    std::map<std::string, std::vector<uint8_t>> tree;
};

std::map<std::string, std::vector<uint8_t>> TreeOf(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec))
            tree[fs::relative(it->path(), root, ec).string()] = fuzz::FileBytes(it->path());
    return tree;
}

TOutcome RunBatch(const fs::path& root, const std::vector<TLine>& lines, bool beside,
                  TBatchRun run) {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "in", ec);
    fs::create_directories(root / "out", ec);
    std::vector<Text> sources;
    for (const TLine& l : lines) {
        const fs::path in = root / "in" / l.name;
        switch (l.kind) {
        case 's':
            Put(in, Symbols().jws);
            break;
        case 'k':
            Put(in, Symbols().jwk);
            break;
        case 'd':
            Put(in, std::vector<uint8_t>(l.name.begin(), l.name.end()));
            break;
        case 't':
            Put(root / "out" / l.name, {'t'});
            break;
        default:
            break;
        }
        if (l.kind != 't') sources.push_back(FromPath(in));
    }
    const std::map<std::string, std::vector<uint8_t>> before = TreeOf(root);
    TOutcome outcome;
    std::vector<std::string> placed;
    TBatchReports reports;
    const std::string rootText = root.string() + "/";
    const auto relative = [&](const Text& name) {
        const std::string path = ToPath(name).string();
        return path.starts_with(rootText) ? path.substr(rootText.size()) : "!" + path;
    };
    reports.done = [&](size_t index, const TBatchFileResult& r) {
        outcome.reports.push_back(std::to_string(index) + " " + relative(r.named) + " " +
                                  relative(r.placed) + (r.converted ? " converted" : " failed"));
        if (r.converted && !fs::is_regular_file(ToPath(r.placed), ec))
            fuzz::Fail("a result reported placed is not there");
        if (r.converted && before.contains(relative(r.placed)))
            fuzz::Fail("a result took a name taken before the batch");
        if (r.converted) placed.push_back(relative(r.placed));
    };
    // The folders of the results are named, not synced: a sync of a folder on a disk costs
    // milliseconds, and what is compared here is the names and bytes either way gives.
    std::vector<std::string> synced;
    reports.syncFolder = [&](const Text& folder) {
        synced.push_back(relative(folder));
        return true;
    };
    const TBatchSummary summary = ConvertBatch(
        sources, beside ? Text() : FromPath(root / "out") + u"/", [] { return SymbolFileRoad(); },
        reports, run);
    if (summary.done != sources.size() || outcome.reports.size() != sources.size())
        fuzz::Fail("a batch that was not stopped left files out");
    for (const std::string& name : placed)
        if (std::find(synced.begin(), synced.end(),
                      relative(SystemFolderOf(FromPath(root / name)))) == synced.end())
            fuzz::Fail("the folder of a result was not synced");
    outcome.tree = TreeOf(root);
    for (const auto& [name, bytes] : outcome.tree) {
        const auto was = before.find(name);
        if (was != before.end() && was->second != bytes) fuzz::Fail("a file was written over");
        if (was == before.end() && std::find(placed.begin(), placed.end(), name) == placed.end())
            fuzz::Fail("a file that is no result stayed");
    }
    if (outcome.tree.size() != before.size() + placed.size())
        fuzz::Fail("a result reported placed is missing");
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    Symbols();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lines of the input: a kind byte, then a name of 1 to 24 bytes without "/" or a zero byte,
    // neither "." nor "..". At most 24 lines: a batch, not a folder's worth.
    std::vector<TLine> lines;
    bool beside = false;
    size_t at = 0;
    bool first = true;
    while (at < size && lines.size() < 24) {
        size_t end = at;
        while (end < size && data[end] != '\n')
            ++end;
        const std::string line(reinterpret_cast<const char*>(data) + at, end - at);
        at = end + 1;
        if (first && line == "b") {
            beside = true;
            first = false;
            continue;
        }
        first = false;
        if (line.size() < 2 || line.size() > 25) continue;
        const std::string name = line.substr(1);
        if (name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos)
            continue;
        if (std::string("skdmt").find(line[0]) == std::string::npos) continue;
        lines.push_back({line[0], name});
    }
    const fs::path root = fuzz::PathOf("batch");
    const TOutcome plain = RunBatch(root, lines, beside, TBatchRun::Plain);
    const TOutcome parallel = RunBatch(root, lines, beside, TBatchRun::Parallel);
    if (plain.reports != parallel.reports) fuzz::Fail("the two ways reported apart");
    if (plain.tree != parallel.tree) fuzz::Fail("the two ways left different files");
    return 0;
}
