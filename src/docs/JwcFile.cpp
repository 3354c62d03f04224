// The .jwc file of the old drawing document: check, header, reading and writing.
//
// Layout: four 200-byte header blocks (identification and memo, then three blocks of
// comma-separated values ending in a zero byte), the virtual points, text types, layer-group and
// layer tables, then the line, arc and text records, the text pool, the point records and the
// layer and group names. Numbers are little-endian, nothing is aligned. Coordinates are stored in
// file units; the document holds millimetres (file units times dataUnit).

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

#include "core/IoError.h"
#include "core/NumberText.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "core/TextUtil.h"
#include "docs/JwcData.h"
#include "docs/OldFormatRecords.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr char16_t kSignature[] = u"jw_cad(c)data.......";
constexpr size_t kSignatureSize = 20;
constexpr size_t kScaleFlagAt = 22; // "f" here: the group scales are singles
constexpr int32_t kBlock2Values = 32;
constexpr int32_t kBlock3Values = 28;
constexpr int32_t kBlock4Values = 22;
constexpr int32_t kDefaultDrawWidth = 518;
constexpr size_t kFileTextTypes = 11; // text types 0..10
constexpr size_t kLayerNameSize = 8;
constexpr size_t kGroupNameSize = 16;
// Texts may share the pool's bytes; together they take no more than the pool plus this.

// One value of a header block: a whole number or a single.
struct BlockField {
    int32_t* whole = nullptr;
    float* real = nullptr;
};

std::vector<BlockField> Block2Fields(TEntJwcHeader& h) {
    std::vector<BlockField> f;
    for (int32_t* v : {&h.lineCount, &h.arcCount, &h.mojiCount, &h.tenCount, &h.vtenCount,
                       &h.curFno, &h.curMfno, &h.curMlcol, &h.curMpcol})
        f.push_back({v, nullptr});
    f.push_back({nullptr, &h.wLayScale});
    for (int32_t* v : {&h.wLayNo, &h.psize, &h.lcol, &h.ltyp})
        f.push_back({v, nullptr});
    for (float* v : {&h.plotOrgX, &h.plotOrgY, &h.lpitch1, &h.lpitch2})
        f.push_back({nullptr, v});
    f.push_back({&h.drawtime, nullptr});
    for (size_t i = 1; i <= 6; ++i)
        f.push_back({&h.penWidth[i], nullptr});
    for (float* v : {&h.gridX, &h.gridY, &h.gridOrgX, &h.gridOrgY, &h.gridScale})
        f.push_back({nullptr, v});
    f.push_back({&h.drawWidth, nullptr});
    f.push_back({&h.flgPthin, nullptr});
    return f;
}

std::vector<BlockField> Block3Fields(TEntJwcHeader& h) {
    std::vector<BlockField> f;
    for (float* v : {&h.mvDist, &h.mtDist, &h.arLen, &h.arAng})
        f.push_back({nullptr, v});
    for (int32_t* v : {&h.locMR, &h.flgMconma, &h.flgMzeros, &h.typLside, &h.mvUnit, &h.mvKeta})
        f.push_back({v, nullptr});
    for (float* v : {&h.sOfsetXL, &h.sOfsetXM, &h.sOfsetXR, &h.sOfsetYD, &h.sOfsetYM, &h.sOfsetYT})
        f.push_back({nullptr, v});
    for (int32_t* v : {&h.s1len, &h.sOrgXm, &h.sOrgYm})
        f.push_back({v, nullptr});
    f.push_back({nullptr, &h.dlinDistB});
    for (size_t i = 1; i <= 5; ++i)
        f.push_back({nullptr, &h.dlinDist[i]});
    for (float* v : {&h.svScrnOX, &h.svScrnOY, &h.svScrnScl})
        f.push_back({nullptr, v});
    return f;
}

// Block 4 after its two addresses.
std::vector<BlockField> Block4Fields(TEntJwcHeader& h) {
    std::vector<BlockField> f;
    for (float* v : {&h.subZm0X, &h.subZm0Y, &h.subZm0S, &h.subZm1X, &h.subZm1Y, &h.subZm1S,
                     &h.subZm2X, &h.subZm2Y, &h.subZm2S, &h.subZm3X, &h.subZm3Y, &h.subZm3S,
                     &h.subZm4X, &h.subZm4Y, &h.subZm4S, &h.hiIdo, &h.hiHi, &h.hiTaka})
        f.push_back({nullptr, v});
    f.push_back({&h.flgHok, nullptr});
    f.push_back({&h.flg25Dm, nullptr});
    return f;
}

// A value as the number readers see it: up to its first zero character.
Text ValueText(const Text& entry) {
    const size_t zero = entry.find(u'\0');
    return zero == Text::npos ? entry : entry.substr(0, zero);
}

void ReadFields(const std::vector<BlockField>& fields, const std::vector<Text>& para,
                size_t first) {
    for (size_t i = 0; i < fields.size() && first + i < para.size(); ++i) {
        const Text v = ValueText(para[first + i]);
        if (fields[i].whole) *fields[i].whole = TextToInt(v);
        if (fields[i].real) *fields[i].real = ToSingle(TextToReal(v));
    }
}

Text FieldText(const BlockField& f) {
    // Singles are widened: 0.1 is written as 0.100000001490116.
    return f.whole ? IntToText(*f.whole) : RealToText(static_cast<double>(*f.real));
}

// A value block's 200 bytes and an appended zero as text, every byte converted: the zero byte
// after the last value becomes U+0000 and the text goes on past it.
Text BlockText(std::span<const uint8_t> block) {
    Text out;
    size_t from = 0;
    for (;;) {
        const auto zero =
            std::find(block.begin() + static_cast<std::ptrdiff_t>(from), block.end(), uint8_t{0});
        const size_t at = static_cast<size_t>(zero - block.begin());
        out += AnsiBytesToText(block.subspan(from, at - from));
        out += u'\0';
        if (at >= block.size()) return out;
        from = at + 1;
    }
}

// An address SSSS:OOOO: the characters at 0..3 and 5..8 as hexadecimal numbers (the one
// between them is not looked at), segment x 16 + offset.
int32_t AddressValue(const Text& entry) {
    const Text v = ValueText(entry);
    const auto hex = [&](size_t at) {
        return at < v.size() ? TextToInt(u"$" + v.substr(at, 4)) : 0;
    };
    // Four hexadecimal digits with an optional sign are at most 0xFFFF in magnitude: no
    // overflow.
    return hex(0) * 16 + hex(5);
}

Text Hex4(int32_t v) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    Text s(4, u'0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        s[static_cast<size_t>(i)] = kDigits[v & 15];
    return s;
}

// The whole-number form of a group scale: rounded half to even, its low 16 bits. A value that
// has no whole number (NaN, infinite) gives 0, as does one from 2^62 on, whose low 16 bits are 0.
uint16_t ScaleWord(float scale) {
    if (!std::isfinite(scale) || std::fabs(scale) >= 0x1p62f) return 0;
    const auto whole = static_cast<int64_t>(std::nearbyint(scale));
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu);
}

float TimesUnit(float v, float unit) {
    return ToSingle(Ext(v) * unit);
}

float OverUnit(float v, float unit) {
    return ToSingle(Ext(v) / unit);
}

// A name field: up to its first zero byte, without control characters; a name the file ends
// before or inside fails.
Text ReadName(ByteReader& r, size_t size) {
    std::array<uint8_t, kGroupNameSize> field{};
    r.GetBytes(field.data(), size);
    if (r.RanShort()) throw EIoError(kFileIoError);
    return StripControls(AnsiBytesToText(std::span<const uint8_t>(field.data(), size)));
}

void WriteName(ByteWriter& w, const Text& name, size_t size) {
    std::array<uint8_t, kGroupNameSize> field{};
    TextToAnsiField(name, static_cast<int32_t>(size), std::span<uint8_t>(field.data(), size));
    w.PutBytes(field.data(), size);
}

} // namespace

// ---- reading

void TJwcData::SplitParaText(const Text& text, int32_t count) {
    SplitJwcParaText(text, count, Enthd.para);
}

bool TJwcData::ReadHeader(ByteReader& r) {
    TEntJwcHeader& h = Enthd;
    std::array<uint8_t, kJwcHeaderBlockSize> block{};
    try {
        const bool whole = ReadJwcHeaderBlock(r, block);
        ParseJwcFirstBlock(block, h.jwID, h.comment1, h.comment2);
        h.scaleF = h.jwID.size() > kScaleFlagAt && h.jwID[kScaleFlagAt] == u'f';
        if (!whole) return false;

        ReadWholeJwcHeaderBlock(r, block);
        SplitParaText(BlockText(block), kBlock2Values);
        ReadFields(Block2Fields(h), h.para, 0);
        if (h.drawWidth == 0) h.drawWidth = kDefaultDrawWidth;
        h.para.clear();

        ReadWholeJwcHeaderBlock(r, block);
        SplitParaText(BlockText(block), kBlock3Values);
        ReadFields(Block3Fields(h), h.para, 0);
        h.para.clear();

        ReadWholeJwcHeaderBlock(r, block);
        SplitParaText(BlockText(block), kBlock4Values);
        h.sBufAdr1 = AddressValue(h.para[0]);
        h.sBufAdr2 = AddressValue(h.para[1]);
        ReadFields(Block4Fields(h), h.para, 2);
        h.para.clear();
    } catch (const EIoError&) {
        return false;
    }
    h.dataUnit = JwcDataUnit(h.psize, h.drawWidth);
    return true;
}

bool TJwcData::FileCheck(const Text& fileName) {
    Bytes bytes;
    if (!ReadFileHead(fileName, kSignatureSize, bytes) || bytes.size() < kSignatureSize)
        return false;
    return AnsiBytesToText(std::span<const uint8_t>(bytes.data(), kSignatureSize)) == kSignature;
}

bool TJwcData::FileHeaderIn(const Text& fileName, const TFileReading& how) {
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return ReadHeader(file.Reader()) && file.Intact();
}

bool TJwcData::ReadFile(const Text& fileName, bool preview, int32_t zMaxN,
                        const TFileReading& how) {
    DataInit();
    // Read front to back: the file is not held whole beside the document (read whole, its
    // bytes go back as the reading passes them).
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    ByteReader& r = file.Reader();
    if (!ReadHeader(r)) return false;
    TEntJwcHeader& h = Enthd;

    if (!preview) SetFileState(fileName);
    TRecordBudget budget(preview, zMaxN);
    const auto withinBudget = [&] { return budget.Left(); };
    const std::function<bool()> allowed = [&] { return budget.Take(); };
    const float unit = h.dataUnit;

    bool ok = false;
    try {
        EntVten.resize(kJwcVtenEntries);
        EntMjtp.resize(kJwcMojiTypeEntries);
        EntLgrp.resize(kJwcGroupCount);
        EntLay.resize(kJwcLayerCount);

        // The tables; a file that ends inside them fails, keeping what arrived.
        for (TEntJwcVten& v : EntVten)
            r.Get(v.x);
        for (TEntJwcVten& v : EntVten)
            r.Get(v.y);
        for (TEntJwcVten& v : EntVten) {
            r.Get(v.lay);
            v.x = TimesUnit(v.x, unit);
            v.y = TimesUnit(v.y, unit);
        }
        for (uint16_t TEntJwcMojiType::*field : {&TEntJwcMojiType::penNo, &TEntJwcMojiType::width,
                                                 &TEntJwcMojiType::height, &TEntJwcMojiType::dist})
            for (size_t i = 0; i < kFileTextTypes; ++i)
                r.Get(EntMjtp[i].*field);
        for (TEntJwcLayerGroup& g : EntLgrp) {
            if (h.scaleF) {
                r.Get(g.scale);
            } else {
                uint16_t whole = 0;
                r.Get(whole);
                g.scale = whole;
            }
        }
        for (TEntJwcLayerGroup& g : EntLgrp)
            r.Get(g.srchF);
        for (TEntJwcLayer& l : EntLay)
            r.Get(l.srchF);
        for (TEntJwcLayerGroup& g : EntLgrp)
            r.Get(g.dispF);
        for (TEntJwcLayer& l : EntLay)
            r.Get(l.dispF);
        for (TEntJwcLayerGroup& g : EntLgrp)
            r.Get(g.w_lay);
        if (r.RanShort()) throw EIoError(kFileIoError);

        // A negative count fails. Each array gets the header's count of zero records, but no
        // more than the bytes after the tables could hold: a damaged count sizes nothing beyond
        // the file.
        const int64_t poolSize = int64_t{h.sBufAdr2} - h.sBufAdr1;
        if (h.lineCount < 0 || h.arcCount < 0 || h.mojiCount < 0 || h.tenCount < 0)
            throw EIoError(kFileIoError);
        const size_t room = r.Remaining();
        SizeAdvised(EntLine, JwcRecordRoom(h.lineCount, kJwcLineRecordSize, room));
        SizeAdvised(EntArc, JwcRecordRoom(h.arcCount, kJwcArcRecordSize, room));
        SizeAdvised(EntMoji, JwcRecordRoom(h.mojiCount, kJwcMojiRecordSize, room));
        SizeAdvised(EntTen, JwcRecordRoom(h.tenCount, kJwcTenRecordSize, room));

        ReadJwcRecords(
            r, EntLine, h.lineCount, lineN,
            [unit](ByteReader& rr, TEntJwcLine& e) {
                ReadJwcLineRecord(rr, e);
                for (float* v : {&e.x1, &e.y1, &e.x2, &e.y2})
                    *v = TimesUnit(*v, unit);
            },
            allowed);
        ReadJwcRecords(
            r, EntArc, h.arcCount, arcN,
            [unit](ByteReader& rr, TEntJwcArc2& e) {
                ReadJwcArcRecord(rr, e);
                for (float* v : {&e.x, &e.y, &e.r})
                    *v = TimesUnit(*v, unit);
            },
            allowed);
        ReadJwcRecords(
            r, EntMoji, h.mojiCount, mojiN,
            [unit](ByteReader& rr, TEntJwcMoji2& e) {
                ReadJwcMojiRecord(rr, e);
                for (float* v : {&e.x1, &e.y1, &e.x2, &e.y2})
                    *v = TimesUnit(*v, unit);
                // The four bytes are the address's offset, then its segment.
                const auto raw = static_cast<uint32_t>(e.p);
                e.p = static_cast<int32_t>((raw >> 16) * 16 + (raw & 0xFFFFu));
            },
            allowed);

        if (withinBudget() && poolSize > 0) {
            // A text's address less sBufAdr1 is its position in the pool.
            ReadJwcTextPool(r, static_cast<size_t>(poolSize), EntMoji, mojiN, h.sBufAdr1);
        }

        ReadJwcRecords(
            r, EntTen, h.tenCount, tenN,
            [unit](ByteReader& rr, TEntJwcTen& e) {
                ReadJwcTenRecord(rr, e);
                e.x = TimesUnit(e.x, unit);
                e.y = TimesUnit(e.y, unit);
            },
            allowed);

        if (withinBudget()) {
            for (TEntJwcLayer& l : EntLay)
                l.name = ReadName(r, kLayerNameSize);
            for (TEntJwcLayerGroup& g : EntLgrp)
                g.name = ReadName(r, kGroupNameSize);
        }
        ok = true;
    } catch (const EIoError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }

    if (!file.Intact()) ok = false;
    if (preview) {
        CutToRecords();
    }
    return ok;
}

bool TJwcData::FileIn(const Text& fileName, const TFileReading& how) {
    return ReadFile(fileName, false, 0, how);
}

bool TJwcData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    return ReadFile(fileName, true, zMaxN, how);
}

// ---- writing

bool TJwcData::FileOut(const Text& fileName) {
    TEntJwcHeader& h = Enthd;
    try {
        const int32_t nl = JwcWalkCount(lineN, EntLine.size());
        const int32_t na = JwcWalkCount(arcN, EntArc.size());
        const int32_t nm = JwcWalkCount(mojiN, EntMoji.size());
        const int32_t nt = JwcWalkCount(tenN, EntTen.size());

        std::vector<Text> texts(static_cast<size_t>(nm));
        std::vector<Bytes> encoded(static_cast<size_t>(nm));
        int64_t poolEnd = h.sBufAdr1;
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i] = PrepareJwcText(EntMoji[i].s);
            encoded[i] = TextToAnsiBytes(texts[i]);
            poolEnd += static_cast<int64_t>(encoded[i].size()) + 1;
            if (poolEnd > std::numeric_limits<int32_t>::max()) throw EIoError(kFileIoError);
        }
        h.sBufAdr2 = static_cast<int32_t>(poolEnd);
        // Both addresses are written as SSSS:OOOO with the segment of sBufAdr1: a segment or an
        // offset that four hexadecimal digits cannot hold would read back as another address
        // and lose the texts, so such a document is not written.
        const int32_t segment = h.sBufAdr1 / 16;
        const int32_t offset1 = h.sBufAdr1 % 16;
        const int64_t offset2 = poolEnd - int64_t{segment} * 16;
        if (h.sBufAdr1 < 0 || segment > 0xFFFF || offset2 > 0xFFFF) throw EIoError(kFileIoError);
        const float unit = h.dataUnit;

        // Streamed to a new file that replaces the target only when complete: a failure leaves
        // no partial file and never removes a file that was there before.
        return WriteFileStreamed(fileName, [&](ByteWriter& w) {
            WriteJwcFirstBlock(w, h.jwID, h.comment1, h.comment2);

            const auto join = [](const Text& head, const std::vector<BlockField>& fields,
                                 size_t from) {
                Text line = head;
                for (size_t i = from; i < fields.size(); ++i) {
                    if (!line.empty()) line += u',';
                    line += FieldText(fields[i]);
                }
                return line;
            };
            // The counts of the records written, not the header's.
            const Text counts =
                IntToText(nl) + u"," + IntToText(na) + u"," + IntToText(nm) + u"," + IntToText(nt);
            WriteJwcValueBlock(w, join(counts, Block2Fields(h), 4));
            WriteJwcValueBlock(w, join(Text(), Block3Fields(h), 0));
            const Text addresses = Hex4(segment) + u":" + Hex4(offset1) + u"," + Hex4(segment) +
                                   u":" + Hex4(static_cast<int32_t>(offset2));
            WriteJwcValueBlock(w, join(addresses, Block4Fields(h), 0));

            // The tables at their file lengths; entries the document lacks are written as zeros.
            const auto vten = [&](size_t i) {
                return i < EntVten.size() ? EntVten[i] : TEntJwcVten{};
            };
            for (size_t i = 0; i < kJwcVtenEntries; ++i)
                w.Put(OverUnit(vten(i).x, unit));
            for (size_t i = 0; i < kJwcVtenEntries; ++i)
                w.Put(OverUnit(vten(i).y, unit));
            for (size_t i = 0; i < kJwcVtenEntries; ++i)
                w.Put(vten(i).lay);
            const auto type = [&](size_t i) {
                return i < EntMjtp.size() ? EntMjtp[i] : TEntJwcMojiType{};
            };
            for (size_t i = 0; i < kFileTextTypes; ++i) {
                uint16_t pen = type(i).penNo;
                CheckJwcColorW(pen);
                w.Put(pen);
            }
            for (uint16_t TEntJwcMojiType::*field :
                 {&TEntJwcMojiType::width, &TEntJwcMojiType::height, &TEntJwcMojiType::dist})
                for (size_t i = 0; i < kFileTextTypes; ++i)
                    w.Put(type(i).*field);

            const auto group = [&](size_t g) {
                return g < EntLgrp.size() ? EntLgrp[g] : TEntJwcLayerGroup{};
            };
            const auto layer = [&](size_t l) {
                return l < EntLay.size() ? EntLay[l] : TEntJwcLayer{};
            };
            for (size_t g = 0; g < kJwcGroupCount; ++g) {
                if (h.scaleF)
                    w.Put(group(g).scale);
                else
                    w.Put(ScaleWord(group(g).scale));
            }
            for (size_t g = 0; g < kJwcGroupCount; ++g)
                w.Put(group(g).srchF);
            for (size_t l = 0; l < kJwcLayerCount; ++l)
                w.Put(layer(l).srchF);
            for (size_t g = 0; g < kJwcGroupCount; ++g)
                w.Put(group(g).dispF);
            for (size_t l = 0; l < kJwcLayerCount; ++l)
                w.Put(layer(l).dispF);
            for (size_t g = 0; g < kJwcGroupCount; ++g)
                w.Put(group(g).w_lay);

            for (int32_t i = 0; i < nl; ++i) {
                TEntJwcLine e = EntLine[static_cast<size_t>(i)];
                for (float* v : {&e.x1, &e.y1, &e.x2, &e.y2})
                    *v = OverUnit(*v, unit);
                WriteJwcLineRecord(w, e);
            }
            for (int32_t i = 0; i < na; ++i) {
                TEntJwcArc2 e = EntArc[static_cast<size_t>(i)];
                for (float* v : {&e.x, &e.y, &e.r})
                    *v = OverUnit(*v, unit);
                WriteJwcArcRecord(w, e);
            }
            int32_t offset = offset1;
            for (size_t i = 0; i < texts.size(); ++i) {
                TEntJwcMoji2& m = EntMoji[i];
                m.s = texts[i];
                TEntJwcMoji2 e = m;
                for (float* v : {&e.x1, &e.y1, &e.x2, &e.y2})
                    *v = OverUnit(*v, unit);
                // The offset in the low 16 bits, the segment in the high 16 bits.
                const auto address = static_cast<uint32_t>(segment) << 16 |
                                     (static_cast<uint32_t>(offset) & 0xFFFFu);
                WriteJwcMojiRecord(w, e, static_cast<int32_t>(address));
                offset += static_cast<int32_t>(encoded[i].size()) + 1;
            }
            if (h.sBufAdr2 > h.sBufAdr1) {
                for (const Bytes& b : encoded) {
                    w.PutBytes(b);
                    w.Put<uint8_t>(0);
                }
            }
            for (int32_t i = 0; i < nt; ++i) {
                TEntJwcTen e = EntTen[static_cast<size_t>(i)];
                e.x = OverUnit(e.x, unit);
                e.y = OverUnit(e.y, unit);
                WriteJwcTenRecord(w, e);
            }
            for (size_t l = 0; l < kJwcLayerCount; ++l) {
                if (l < EntLay.size()) EntLay[l].name = StripControls(EntLay[l].name);
                WriteName(w, layer(l).name, kLayerNameSize);
            }
            for (size_t g = 0; g < kJwcGroupCount; ++g) {
                if (g < EntLgrp.size()) EntLgrp[g].name = StripControls(EntLgrp[g].name);
                WriteName(w, group(g).name, kGroupNameSize);
            }
            return true;
        });
    } catch (const EIoError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

} // namespace tarnuk
