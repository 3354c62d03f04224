#pragma once

// What the benchmarks share: a scratch folder, documents generated with the library's own
// writers, the copy that every figure is compared with, and the per-file road of the batch as
// the window runs it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convert/SymbolFileRoad.h"
#include "platform/Text.h"

namespace tarnuk {

class TJwsData;
class TJwkData;
class TJwTrans;
class TTakenNames;
struct TEntJwwMoji;

namespace bench {

// The scratch folder of this run (created on first use, removed by RemoveScratch).
const std::filesystem::path& Scratch();
void RemoveScratch();
Text ScratchName(const std::string& file);

// Sets the record families' defaults once, as the window does before its first batch.
void InitLibrary();

// Fills doc with a symbol document of `entities` top-level entities of all seven kinds (per
// hundred: 45 lines, 10 arcs and circles, 10 points and marker points, 20 texts with Japanese
// strings, 5 dimensions with and without SXF parts, 10 solids and solid arcs, 1 block insertion)
// and `defs` block definitions with members of every kind and nested insertions three levels
// deep. The block tree is built.
//
// Full of blocks (`blocks`): one top-level entity in eight is an insertion instead, of one of the
// first third of the definitions; each of those inserts two of the second third, which each
// insert two of the last third, so one top-level insertion places seven instances.
void FillJwsDocument(TJwsData& doc, int64_t entities, int32_t defs, uint32_t seed,
                     bool blocks = false);

// Writes such a document as version 600: its strings in the system code page, or UTF-16.
// Returns the file's size.
uint64_t WriteJwsFile(const Text& name, int64_t entities, int32_t defs, bool utf16, uint32_t seed,
                      bool blocks = false);

// The number of definitions of a generated file full of blocks.
constexpr int32_t BlockHeavyDefs = 47;

// A text of `characters` half-width characters (letters, digits and blanks, repeating).
Text LongText(int64_t characters);

// The text entity LongTextFile writes: LongText(characters) from (0, 0), 3 units high and wide
// (1.5 per half-width character) with a spacing of 0.5, its end point 100 units along. The
// extents hold only the two points, so a host that fits its view to them draws the first
// fifty-odd characters 30 pixels high and the rest beyond the view.
TEntJwwMoji LongTextEntity(int64_t characters);

// Writes a symbol document of that one text, version 600, in the system code page. Returns the
// file's size.
uint64_t WriteLongTextFile(const Text& name, int64_t characters);

// Builds an old symbol document of `records` records (lines, arcs, points, texts with Japanese
// strings) through AddEntPre, the AddEnt operations and AddEntPost, and writes it. Returns the
// file's size.
uint64_t WriteJwkFile(const Text& name, int64_t records, uint32_t seed);

// Reads the file and writes its bytes as a new file, with plain system calls: the yardstick.
void CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to);

// The three objects the window keeps for the whole session.
struct TRoad {
    TRoad();
    ~TRoad();
    std::unique_ptr<TJwsData> JWS;
    std::unique_ptr<TJwkData> JWK;
    std::unique_ptr<TJwTrans> JWT;
};

// One file as the window's batch takes it (ConvertBatchFile): the output name in the destination
// folder, its free name among `taken` (one per batch), the file's road by its extension with the
// placement that keeps a name taken meanwhile, both documents emptied. True when it was
// converted.
bool BatchOneFile(TRoad& road, const Text& src, const Text& destFolder, TTakenNames& taken);

// The road of one source to a given output name, as TForm1::RunProc1 takes it
// (ConvertSymbolFile), streamed as the window takes it or the plain way.
bool RunProc1(TRoad& road, const Text& src, const Text& dst, TRoadPath path = TRoadPath::Streamed);

// Peak memory: VmHWM and VmRSS of this process in bytes, and a reset of VmHWM to VmRSS.
uint64_t PeakRss();
uint64_t CurrentRss();
bool ResetPeakRss();

// ---- figures and program runs

// The median of the values (0 for none), and the median of a over the median of b (0 when that is
// not positive).
double Median(std::vector<double> v);
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b);

// The folder this program was started from.
std::filesystem::path ProgramFolder();

struct TProgramRun {
    bool ok = false;       // started, and exited with 0
    double seconds = 0;    // elapsed, from the start to the end
    double cpuSeconds = 0; // user and system, all threads
    uint64_t faults = 0;   // page faults, minor and major
};

// Starts the program at `exe` with the arguments (argv[0] is `exe`) and waits for it; the CPU
// time and page faults are the child's own (wait4).
TProgramRun RunProgram(const std::string& exe, const std::vector<std::string>& args);

} // namespace bench
} // namespace tarnuk
