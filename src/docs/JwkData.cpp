#include "docs/JwkData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "core/Geometry.h"
#include "core/IoError.h"
#include "core/NumberText.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "core/TextUtil.h"
#include "docs/OldFormatRecords.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"

namespace tarnuk {

namespace {

// The first 20 bytes of a valid file; the identification written by default continues with
// full stops to 39 characters.
constexpr char16_t kSignature[] = u"jw_cad(c)sym........";
constexpr size_t kSignatureSize = 20;
constexpr int32_t kHeaderValues = 9;

constexpr double kScaleFloor = 1e-14;
constexpr double kDispScaleFloor = 1e-10;

const std::vector<TEntJwcMojiType>& FixedTextTypes() {
    static const std::vector<TEntJwcMojiType> rows{
        {0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 5},    {2, 30, 30, 5},
        {2, 40, 40, 5},  {3, 50, 50, 10}, {3, 60, 60, 10},   {4, 70, 70, 10},
        {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10}, {0, 0, 0, 0},
    };
    return rows;
}

// Empties an array and gives its memory back.
template <class T>
void Release(std::vector<T>& array) {
    std::vector<T>().swap(array);
}

} // namespace

float UsableJwkScale(float scale) {
    return std::isfinite(scale) && scale > kScaleFloor ? scale : 1.0f;
}

TJwkData::TJwkData() {
    DataInit();
}

TJwkData::~TJwkData() {
    DataFree();
}

void TJwkData::DataInit() {
    ReleaseEntities();
    Enthd = TEntJwkHeader{};
    EntMjtp = JwcDefaultTextTypeRows();
}

void TJwkData::DataFree() {
    DataInit();
    Release(EntMjtp);
}

void TJwkData::DataDefaultSet() {
    Enthd.jwID = Text(u"jw_cad(c)sym") + Text(27, u'.');
    Enthd.comment1.clear();
    Enthd.comment2.clear();
    Enthd.org_x = 0;
    Enthd.org_y = 0;
    Enthd.dispScale = 1.0f;
    Enthd.strSpace = 0;
    Enthd.scale = 1.0f;
    Enthd.para.clear();
    EntMjtp = FixedTextTypes();
}

// ---- reading

void TJwkData::SplitParaText(const Text& text, int32_t count) {
    SplitJwcParaText(text, count, Enthd.para);
}

bool TJwkData::ReadHeader(ByteReader& r) {
    std::array<uint8_t, kJwcHeaderBlockSize> block{};
    try {
        const bool whole = ReadJwcHeaderBlock(r, block);
        ParseJwcFirstBlock(block, Enthd.jwID, Enthd.comment1, Enthd.comment2);
        if (!whole) return false;
        ReadWholeJwcHeaderBlock(r, block);
    } catch (const EIoError&) {
        return false;
    }
    // The values end at the zero byte after the last one; the number readers take no blanks
    // after a value, so a value followed by blanks reads as 0.
    SplitParaText(AnsiBytesToText(block), kHeaderValues);
    const std::vector<Text>& v = Enthd.para;
    Enthd.lineCount = TextToInt(v[0]);
    Enthd.arcCount = TextToInt(v[1]);
    Enthd.tenCount = TextToInt(v[2]);
    Enthd.mojiCount = TextToInt(v[3]);
    Enthd.org_x = ToSingle(TextToReal(v[4]));
    Enthd.org_y = ToSingle(TextToReal(v[5]));
    Enthd.dispScale = ToSingle(TextToReal(v[6]));
    Enthd.strSpace = TextToInt(v[7]);
    // A scale text beyond single precision ("1E39") reads as infinity, which is no more usable
    // than a zero or negative one.
    Enthd.scale = UsableJwkScale(ToSingle(TextToReal(v[8])));
    Enthd.para.clear();
    return true;
}

bool TJwkData::FileCheck(const Text& fileName) {
    Bytes bytes;
    if (!ReadFileHead(fileName, kSignatureSize, bytes) || bytes.size() < kSignatureSize)
        return false;
    return AnsiBytesToText(std::span<const uint8_t>(bytes.data(), kSignatureSize)) == kSignature;
}

bool TJwkData::FileHeaderIn(const Text& fileName, const TFileReading& how) {
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return ReadHeader(file.Reader()) && file.Intact();
}

bool TJwkData::ReadFile(const Text& fileName, bool preview, int32_t zMaxN,
                        const TFileReading& how) {
    DataInit();
    // The records are read front to back and never again: the file is not held whole beside
    // the document (read whole, its bytes go back as the reading passes them).
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    ByteReader& r = file.Reader();
    if (!ReadHeader(r)) return false;

    if (!preview) SetFileState(fileName);
    TRecordBudget budget(preview, zMaxN);
    const std::function<bool()> allowed = [&] { return budget.Take(); };

    bool ok = false;
    try {
        // Each array gets the header's count of zero records, but no more than the bytes after
        // the header could hold: a damaged count sizes nothing beyond the file. In this order: an
        // array that cannot be had leaves itself and the later ones empty.
        const size_t room = r.Remaining();
        SizeAdvised(EntLine, JwcRecordRoom(Enthd.lineCount, kJwcLineRecordSize, room));
        SizeAdvised(EntArc, JwcRecordRoom(Enthd.arcCount, kJwcArcRecordSize, room));
        SizeAdvised(EntTen, JwcRecordRoom(Enthd.tenCount, kJwcTenRecordSize, room));
        SizeAdvised(EntMoji, JwcRecordRoom(Enthd.mojiCount, kJwcMojiRecordSize, room));

        ReadJwcRecords(r, EntLine, Enthd.lineCount, lineN, ReadJwcLineRecord, allowed);
        ReadJwcRecords(r, EntArc, Enthd.arcCount, arcN, ReadJwcArcRecord, allowed);
        ReadJwcRecords(r, EntTen, Enthd.tenCount, tenN, ReadJwcTenRecord, allowed);
        ReadJwcRecords(r, EntMoji, Enthd.mojiCount, mojiN, ReadJwcMojiRecord, allowed);

        if (budget.Left() && Enthd.strSpace > 0) {
            ReadJwcTextPool(r, static_cast<size_t>(Enthd.strSpace), EntMoji, Enthd.mojiCount, 0);
        }
        ok = true;
    } catch (const EIoError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }

    if (!file.Intact()) ok = false;
    if (preview) CutToRecords();
    return ok;
}

bool TJwkData::FileIn(const Text& fileName, const TFileReading& how) {
    return ReadFile(fileName, false, 0, how);
}

bool TJwkData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    return ReadFile(fileName, true, zMaxN, how);
}

// ---- writing

bool TJwkData::FileOut(const Text& fileName) {
    try {
        const int32_t nl = JwcWalkCount(lineN, EntLine.size());
        const int32_t na = JwcWalkCount(arcN, EntArc.size());
        const int32_t nt = JwcWalkCount(tenN, EntTen.size());
        const int32_t nm = JwcWalkCount(mojiN, EntMoji.size());

        std::vector<Text> texts(static_cast<size_t>(nm));
        std::vector<Bytes> encoded(static_cast<size_t>(nm));
        int64_t poolSize = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i] = PrepareJwcText(EntMoji[i].s);
            encoded[i] = TextToAnsiBytes(texts[i]);
            poolSize += static_cast<int64_t>(encoded[i].size()) + 1;
            // The header and the records hold pool sizes and offsets as signed 32-bit values.
            if (poolSize > std::numeric_limits<int32_t>::max()) throw EIoError(kFileIoError);
        }
        Enthd.strSpace = static_cast<int32_t>(poolSize);

        // Streamed to a new file that replaces the target only when complete: a failure leaves
        // no partial file and never removes a file that was there before.
        return WriteFileStreamed(fileName, [&](ByteWriter& w) {
            WriteJwcFirstBlock(w, Enthd.jwID, Enthd.comment1, Enthd.comment2);
            // Reals are the singles widened: 0.1 is written as 0.100000001490116.
            const Text line = IntToText(nl) + u"," + IntToText(na) + u"," + IntToText(nt) + u"," +
                              IntToText(nm) + u"," + RealToText(Enthd.org_x) + u"," +
                              RealToText(Enthd.org_y) + u"," + RealToText(Enthd.dispScale) + u"," +
                              IntToText(Enthd.strSpace) + u"," + RealToText(Enthd.scale);
            WriteJwcValueBlock(w, line);

            for (int32_t i = 0; i < nl; ++i)
                WriteJwcLineRecord(w, EntLine[static_cast<size_t>(i)]);
            for (int32_t i = 0; i < na; ++i)
                WriteJwcArcRecord(w, EntArc[static_cast<size_t>(i)]);
            for (int32_t i = 0; i < nt; ++i)
                WriteJwcTenRecord(w, EntTen[static_cast<size_t>(i)]);
            int32_t offset = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                TEntJwcMoji2& m = EntMoji[i];
                m.s = texts[i];
                m.p = offset;
                WriteJwcMojiRecord(w, m, offset);
                offset += static_cast<int32_t>(encoded[i].size()) + 1;
            }
            if (Enthd.strSpace > 0) {
                for (const Bytes& b : encoded) {
                    w.PutBytes(b);
                    w.Put<uint8_t>(0);
                }
            }
            return true;
        });
    } catch (const EIoError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

// ---- building

bool TJwkData::AddEntPost() {
    const bool ok = SettleCounts();
    if (WalkLineCount() + int64_t{WalkArcCount()} + WalkTenCount() + WalkMojiCount() > 0) {
        GetMinMaxZahyo();
        const double m = std::max(std::fabs(ExtMaxX - ExtMinX), std::fabs(ExtMaxY - ExtMinY));
        if (m > kDispScaleFloor) Enthd.dispScale = ToSingle(100.0 / m);
    }
    return ok;
}

// ---- measuring and counting

void TJwkData::GetMinMaxZahyo() {
    const double scale = UsableJwkScale(Enthd.scale);
    ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, 0.0, 0.0, scale);
    ForEachExtentPoint(
        [&](double x, double y) { ExtentsGrow(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, x, y, scale); });
    FinishExtents();
}

// ---- changing every entity

void TJwkData::MoveEntALL(double dx, double dy) {
    // The move is given in world units; the records hold world values times the scale.
    const double mx = dx * double(Enthd.scale);
    const double my = dy * double(Enthd.scale);
    const auto move = [&](float& x, float& y) {
        x = ToSingle(double(x) + mx);
        y = ToSingle(double(y) + my);
    };
    ForEachRecord([&](auto& e) { ForEachJwcPosition(e, move); });
}

void TJwkData::ScaleEntALL(double cx, double cy, double sc) {
    // The centre is taken in stored units, as given.
    const auto scale = [&](float& x, float& y) {
        x = ToSingle(cx + sc * (double(x) - cx));
        y = ToSingle(cy + sc * (double(y) - cy));
    };
    ForEachRecord([&](auto& e) {
        ForEachJwcPosition(e, scale);
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TEntJwcArc2>)
            e.r = ToSingle(sc * double(e.r));
    });
}

} // namespace tarnuk
