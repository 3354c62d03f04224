// Reading the archive object stream that .jws, .jww and .jcf files share: the entity list and
// the block-definition section, object by object, with the recovery rules of the readers.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/IoError.h"
#include "docs/ArchiveBody.h"
#include "docs/ArchiveRecords.h"
#include "platform/Memory.h"

namespace tarnuk {

namespace {

// Cuts every array to its count. giveBack also returns the spare capacity, which many small block
// definitions would otherwise keep; the large top-level arrays keep theirs, as giving it back
// would copy them while the whole file is still in memory.
void CutToCounts(const TEntityLists& l, bool giveBack) {
    l.ForEachArray([&](auto& array, int32_t count) {
        array.resize(static_cast<size_t>(count));
        if (giveBack) array.shrink_to_fit();
    });
}

// Every object takes at least its tag and an attribute block: a list is given room for no more
// objects than the rest of the file can hold, whatever its count says, and grows as objects
// arrive (a dropped object may take fewer bytes).
size_t RoomFor(uint32_t count, const ByteReader& r, int32_t ver) {
    const uint64_t minObject = 2 + (ver >= kVerPenWidth ? 15 : 13);
    return static_cast<size_t>(std::min<uint64_t>(count, r.Remaining() / minObject));
}

// A count as the document keeps it. No file holds 2^31 objects (each takes at least 2 bytes).
int32_t CountValue(uint32_t count) {
    return static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

template <class T>
void CapAt(int32_t& count, const std::vector<T>& array) {
    if (count > 0 && static_cast<size_t>(count) > array.size())
        count = static_cast<int32_t>(array.size());
}

uint32_t ReadCount(ByteReader& r) {
    uint32_t n = 0;
    if (!ReadMfcCount(r, n)) throw EIoError(kFileIoError);
    return n;
}

// Makes room for entry `count` (a dropped object's entry is taken again) and counts it. The
// arrays start empty and grow an entry at a time; PadToSteps gives them the length that growing
// by whole steps gives, where a read ends without cutting them to their counts. (Growing by
// steps up front would fill 1000 entries of every kind in every block definition.)
template <class T>
T& NextEntry(std::vector<T>& array, int32_t& count) {
    const size_t at = static_cast<size_t>(count);
    if (at == array.size()) array.emplace_back();
    ++count;
    return array[at];
}

// Before the next entry of a large array that is full: the objects of the list read so far
// foretell how many of this kind the whole list holds, and the array is given room for that many
// (and a sixteenth more) at once where that is more than doubling would give. The kinds of an
// ordinary list are mixed alike throughout, so its large arrays are allocated about once instead
// of being copied, and their memory touched anew, at every doubling. A list whose kinds come in
// runs may get more room than it uses for the kind it starts with, and grows the later kinds
// much as before. The room only reserves memory (pages that are never written are never taken):
// it changes no entry. It is advised as huge pages, so that filling it costs a page fault per
// 2 MiB instead of per 4 KiB (the last huge page may hold up to 2 MiB that is never used). It
// is bounded by the objects still to come and by what the rest of the file could become; when it
// cannot be had, the array grows as a vector does.
template <class T>
void ForetellRoom(std::vector<T>& array, int64_t taken, int64_t announced, size_t bytesLeft) {
    constexpr size_t kForetellFrom = 4096;
    // No record takes more than this many times its bytes in the file.
    constexpr size_t kMemoryPerFileByte = 8;
    const size_t n = array.size();
    if (n < kForetellFrom || n < array.capacity() || taken <= 0 || announced <= taken) return;
    const uint64_t foretold =
        static_cast<uint64_t>(n) * static_cast<uint64_t>(announced) / static_cast<uint64_t>(taken);
    const uint64_t wanted =
        std::min<uint64_t>({foretold + foretold / 16, n + static_cast<uint64_t>(announced - taken),
                            n + bytesLeft / sizeof(T) * kMemoryPerFileByte});
    if (wanted <= 2 * static_cast<uint64_t>(n)) return;
    try {
        ReserveAdvised(array, static_cast<size_t>(wanted));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// The length of an array that grew by `step` entries whenever an entry was made at a multiple of
// the step: the highest entry made, rounded up to a whole step.
template <class T>
void PadToSteps(std::vector<T>& array, int32_t step) {
    const size_t s = static_cast<size_t>(step);
    if (!array.empty()) array.resize(((array.size() - 1) / s + 1) * s);
}

class TSectionReader {
public:
    TSectionReader(ByteReader& r, int32_t ver, bool& mojiEncode, int64_t tagBudget)
        : r_(r), ver_(ver), mojiEncode_(mojiEncode), budget_(tagBudget) {}

    bool BudgetLeft() const { return budget_ < 0 || used_ < budget_; }

    // The object loop: takes `announced` objects into the lists. A failure that ends the read
    // leaves the arrays in whole steps: 1000 entries, 500 for texts and dimensions of a block
    // definition. With `pieces` the lists are passed on a piece at a time (TFigurePieces).
    void ReadObjects(const TEntityLists& l, int32_t announced, bool inBlockDef,
                     const TFigurePieces* pieces = nullptr) {
        try {
            ReadEachObject(l, announced, inBlockDef, pieces);
        } catch (...) {
            const int32_t small = inBlockDef ? 500 : 1000;
            PadToSteps(l.line, 1000);
            PadToSteps(l.enko, 1000);
            PadToSteps(l.ten, 1000);
            PadToSteps(l.moji, small);
            PadToSteps(l.sunpo, small);
            PadToSteps(l.solid, 1000);
            PadToSteps(l.block, 1000);
            throw;
        }
    }

    void ReadEachObject(const TEntityLists& l, int32_t announced, bool inBlockDef,
                        const TFigurePieces* pieces) {
        announced_ = announced;
        int32_t taken = 0;
        int32_t filled = 0;
        // Objects taken before the piece in the lists; always 0 without pieces.
        int32_t start = 0;
        // The piece goes on with one creation-order entry per object taken (those of dropped
        // objects stay kind 0 at its end); then the lists are emptied, their room kept.
        const auto passOn = [&] {
            if (pieces == nullptr || taken == start) return;
            l.noN = taken - start;
            pieces->take(l);
            l.ForEachArray([](auto& array, auto& count) {
                array.clear();
                count = 0;
            });
            l.no.clear();
            l.noN = 0;
            start = taken;
            filled = 0;
        };
        while (taken < announced) {
            if (pieces != nullptr && taken - start >= TFigurePieces::kObjects) passOn();
            // Every few objects the bytes read so far go back: objects are read front to back.
            if (r_.Pos() - released_ >= kReleaseStep) {
                r_.ReleaseRead();
                released_ = r_.Pos();
            }
            if (budget_ >= 0) {
                if (used_ >= budget_) break;
                ++used_;
            }
            const int32_t kind = tags_.ReadEntityTag(r_);
            if (kind == 0) continue;
            taken_ = taken;
            // One creation-order entry per object taken, beyond the room made for the count.
            if (l.no.size() <= static_cast<size_t>(taken - start)) l.no.emplace_back();
            int32_t index = -1;
            try {
                switch (kind) {
                case EntTypeLine:
                    index =
                        ReadOne(l.line, l.lineN, [&](TEntJwwLine& e) { ReadEntLine(r_, ver_, e); });
                    break;
                case EntTypeEnko:
                    index =
                        ReadOne(l.enko, l.enkoN, [&](TEntJwwEnko& e) { ReadEntEnko(r_, ver_, e); });
                    break;
                case EntTypeTen:
                    index = ReadOne(l.ten, l.tenN,
                                    [&](TEntJwwTen& e) { ReadEntTen(r_, ver_, e, inBlockDef); });
                    break;
                case EntTypeMoji:
                    index = ReadOne(l.moji, l.mojiN,
                                    [&](TEntJwwMoji& e) { ReadEntMoji(r_, ver_, e, mojiEncode_); });
                    break;
                case EntTypeSunpo:
                    index = ReadOne(l.sunpo, l.sunpoN, [&](TEntJwwSunpo& e) {
                        ReadEntSunpo(r_, ver_, e, mojiEncode_);
                    });
                    break;
                case EntTypeSolid:
                    index = ReadOne(l.solid, l.solidN,
                                    [&](TEntJwwSolid& e) { ReadEntSolid(r_, ver_, e); });
                    break;
                case EntTypeBlock:
                    index = ReadOne(l.block, l.blockN,
                                    [&](TEntJwwBlock& e) { ReadEntBlock(r_, ver_, e); });
                    break;
                }
            } catch (const EIoError&) {
                index = -1; // the object is dropped; its entry is reused by the next of its kind
            }
            // A file that ends inside a record is not whole: the record that was cut is dropped
            // and the read ends there.
            if (r_.RanShort()) throw EIoError(kFileIoError);
            if (index >= 0 && filled < static_cast<int32_t>(l.no.size()))
                l.no[static_cast<size_t>(filled++)] = {kind, index};
            ++taken;
            tags_.CountObject();
        }
        passOn();
    }

    void ReadBlockDefTag() { tags_.ReadBlockDefTag(r_); }
    void CountObject() { tags_.CountObject(); }

private:
    template <class T, class F>
    int32_t ReadOne(std::vector<T>& array, int32_t& count, F read) {
        const int32_t c = count;
        if (static_cast<size_t>(c) == array.size())
            ForetellRoom(array, taken_, announced_, r_.Remaining());
        T& entry = NextEntry(array, count);
        try {
            read(entry);
        } catch (...) {
            count = c;
            throw;
        }
        if (r_.RanShort()) {
            // Cut by the end of the file: nothing of it stays, not even in the spare entry.
            entry = T{};
            count = c;
            return -1;
        }
        return c;
    }

    static constexpr size_t kReleaseStep = size_t{1} << 20;
    ByteReader& r_;
    int32_t ver_;
    bool& mojiEncode_;
    int64_t budget_;
    int64_t used_ = 0;
    size_t released_ = 0;
    // The list being read: its announced objects and those taken before the current one.
    int32_t announced_ = 0, taken_ = 0;
    TArchiveTagReader tags_;
};

// The entity list in pieces: the top-level arrays and EntNo hold one piece at a time.
void ReadFigurePieces(TSectionReader& reader, const TEntityLists& top, int32_t announced,
                      TFigurePieces& pieces) {
    top.no.clear();
    top.no.reserve(static_cast<size_t>(std::clamp(announced, 0, TFigurePieces::kObjects)));
    reader.ReadObjects(top, announced, false, &pieces);
}

} // namespace

void TArchiveBody::ReadSections(ByteReader& r, TArchiveCounts hd, int64_t tagBudget,
                                TFigurePieces* pieces) {
    // A list that the file ended inside, or whose count the file could never hold, keeps the
    // entries that were made for it: its count is cut to them.
    const auto capCounts = [&] {
        CapAt(hd.n1, EntNo);
        CapAt(EntBlockDefN, EntBlockDef);
        CapAt(hd.n2, EntBlockDef);
        for (TEntJwwBlockDef& d : EntBlockDef)
            CapAt(d.N, d.mNo);
    };
    const auto readLists = [&] {
        TSectionReader reader(r, hd.jwVer, MojiEncode, tagBudget);

        const uint32_t entityCount = ReadCount(r);
        EntBlockDefN = 0;
        hd.n2 = 0;
        hd.n1 = CountValue(entityCount);
        if (pieces != nullptr) {
            const int32_t announced = hd.n1;
            hd.n1 = 0;
            ReadFigurePieces(reader, TopLevel(hd.n1), announced, *pieces);
            pieces->listEnd = r.Pos();
            if (pieces->atListEnd) pieces->atListEnd();
        } else {
            const size_t room = RoomFor(entityCount, r, hd.jwVer);
            EntNo.clear();
            ReserveAdvised(EntNo, room);
            EntNo.assign(room, TEntJwwNo{});
            const TEntityLists top = TopLevel(hd.n1);
            reader.ReadObjects(top, hd.n1, false);
            CutToCounts(top, false);
        }

        // A budget used up inside the entity list leaves the stream there: what follows is no
        // definition count, and the read ends as one that reached its budget.
        if (!reader.BudgetLeft()) return;
        const uint32_t defCount = ReadCount(r);
        if (defCount == 0) return;
        hd.n2 = EntBlockDefN = CountValue(defCount);
        EntBlockDef.assign(RoomFor(defCount, r, hd.jwVer), TEntJwwBlockDef{});
        for (uint32_t k = 1; k <= static_cast<uint32_t>(EntBlockDefN); ++k) {
            if (!reader.BudgetLeft()) return;
            if (EntBlockDef.size() < k) EntBlockDef.emplace_back();
            TEntJwwBlockDef& d = EntBlockDef[k - 1];
            reader.ReadBlockDefTag();
            ReadBlockDefHead(r, hd.jwVer, d, k, MojiEncode);
            // A definition whose tag or record the file ends inside stays empty, as the ones
            // after it do.
            if (r.RanShort()) {
                d = TEntJwwBlockDef{};
                throw EIoError(kFileIoError);
            }
            d.mLineN = d.mEnkoN = d.mTenN = d.mMojiN = d.mSunpoN = d.mSolidN = d.mBlockN = 0;
            const uint32_t members = ReadCount(r);
            d.N = CountValue(members);
            d.mNo.assign(RoomFor(members, r, hd.jwVer), TEntJwwNo{});
            reader.CountObject();
            const TEntityLists lists = MemberLists(d);
            reader.ReadObjects(lists, d.N, true);
            CutToCounts(lists, true);
        }
    };
    try {
        readLists();
    } catch (...) {
        capCounts();
        throw;
    }
    capCounts();
}

void TArchiveBody::ReadFigureAgain(ByteReader& r, int32_t ver, TFigurePieces& pieces) {
    bool mojiEncode = MojiEncode;
    TSectionReader reader(r, ver, mojiEncode, -1);
    int32_t n1 = 0;
    const TEntityLists top = TopLevel(n1);
    ReadFigurePieces(reader, top, CountValue(ReadCount(r)), pieces);
    pieces.listEnd = r.Pos();
    if (pieces.atListEnd) pieces.atListEnd();
}

} // namespace tarnuk
