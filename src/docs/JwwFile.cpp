// Reading and writing .jww files: the header, the archive object section, and from version 700
// the image tail, which embeds the image files that the drawing's texts refer to.

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "core/Files.h"
#include "core/ImageText.h"
#include "core/IoError.h"
#include "core/NumberText.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "core/TextUtil.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

namespace tarnuk {

namespace {

constexpr int32_t kVerImageTail = 700;
// The bytes of an embedded image passed to its file at a time.
constexpr size_t kImagePiece = size_t{1} << 18;

// The file-name part of a name from a file: the text after its last backslash, slash or colon.
Text FileNamePart(const Text& name) {
    const size_t cut = name.find_last_of(u"\\/:");
    return cut == Text::npos ? name : name.substr(cut + 1);
}

Text DrawTime(int32_t seconds) {
    // Both divisions truncate toward zero.
    const int32_t m = seconds / 60;
    const int32_t h = m / 60;
    Text minutes = IntToText(m % 60);
    if (minutes.size() == 1) minutes = u"0" + minutes;
    return IntToText(h) + u" : " + minutes;
}

void SetMemoTexts(const Text& memo) {
    const size_t p = memo.find(u"\r\n");
    if (p == Text::npos) {
        MemoLine1 = memo;
        MemoLine2.clear();
        MemoText = memo;
        return;
    }
    MemoLine1 = memo.substr(0, p);
    MemoLine2 = memo.substr(p + 2);
    MemoText = MemoLine1 + u"\u3000" + MemoLine2;
}

} // namespace

bool TJwwData::FileCheck(const Text& fileName) {
    Bytes bytes;
    if (!ReadFileHead(fileName, 12, bytes)) return false;
    ByteReader r(bytes);
    uint8_t sig[8] = {};
    r.GetBytes(sig, sizeof sig);
    if (AnsiBytesToText(std::span<const uint8_t>(sig, sizeof sig)) != u"JwwData.") return false;
    int32_t ver = 0;
    r.Get(ver);
    if (r.RanShort()) return false;
    return ver >= 220 && ver <= 700;
}

bool TJwwData::FileHeaderIn(const Text& fileName, const TFileReading& how) {
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return RunFileOperation([&] {
               ReadHeader(file.Reader());
               return true;
           }) &&
           file.Intact();
}

bool TJwwData::ReadFile(const Text& fileName, int64_t tagBudget, bool setState,
                        const TFileReading& how) {
    DataInit();
    return ReadArchiveFile(
        fileName, how,
        [&](ByteReader& r) {
            ReadHeader(r);
            return true;
        },
        [&] {
            if (!setState) return;
            // Set from the header; kept when the rest of the read fails.
            CurFileName = fileName;
            DrawTimeText = DrawTime(Enthd.lnDrawTime);
            SetMemoTexts(Enthd.strMemo);
            DocPrintScale = Enthd.dPrtBairitsu;
        },
        [&](ByteReader& r, const TFileBytes& source) {
            ReadSections(r, Counts(), tagBudget);
            // A preview reads no tail.
            return setState && Enthd.jwVer >= kVerImageTail ? ReadImageTail(r, source) : true;
        },
        [] { return true; });
}

bool TJwwData::FileIn(const Text& fileName, const TFileReading& how) {
    return ReadFile(fileName, -1, true, how);
}

bool TJwwData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    return ReadFile(fileName, zMaxN < 0 ? 0 : zMaxN, false, how);
}

bool TJwwData::ReadImageTail(ByteReader& r, const TFileBytes& source) {
    BindImageInit();
    // Older writers end a version-700 file with its last definition: a file that ends where the
    // count is due holds no images and is whole. One that ends inside the tail is not.
    int32_t count = 0;
    r.Get(count);
    if (r.RanDry()) return true;
    if (r.RanShort()) return false;
    if (count <= 0) return true;
    // Without either switch the list stays empty, but the tail is still read over: a file cut
    // inside it is not whole.
    const bool keep = BindImageExp || BindImageExr;
    // Each entry takes at least a one-byte name length and a four-byte size: the list is given
    // no more entries than the rest of the file can hold, and grows as entries arrive. A tail
    // that ends early fails and keeps its entries.
    if (keep)
        BindImage.assign(std::min<size_t>(static_cast<size_t>(count), r.Remaining() / 5),
                         TBindImageType{});
    // What is read over leaves the document as it was, its string encoding too.
    TBindImageType unkept;
    bool unkeptEncode = false;
    const auto readEntries = [&] {
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            if (keep && i == BindImage.size()) {
                // Room past that made for the count is made only for an entry that is there.
                if (r.AtEnd()) return false;
                BindImage.emplace_back();
            }
            TBindImageType& entry = keep ? BindImage[i] : unkept;
            const Text name = ReadMfcStringClean(r, keep ? MojiEncode : unkeptEncode);
            entry.Fname = FileNamePart(name);
            int32_t size = 0;
            r.Get(size);
            if (r.RanShort()) return false;
            entry.Fsize = size;
            // An empty name or a size of 0 has no bytes; a negative size reads nothing.
            if (name.empty() || size <= 0) continue;
            if (!BindImageExp || !IsBareFileName(entry.Fname)) {
                r.Skip(static_cast<size_t>(size));
                if (r.RanShort()) return false;
                continue;
            }
            // The image goes out in pieces as it is read, to a file that replaces an earlier one
            // only once every byte arrived: the bytes of an image the file cannot hold are never
            // written out in part. A failed image leaves no partial file and keeps an earlier
            // one; reading goes on. A source written while the image was read gave bytes of
            // more than one version of it: the image is dropped as a failed one is, and the
            // read fails there.
            TReplacingFile out;
            bool written = out.Open(BindImageFolder + entry.Fname);
            for (size_t left = static_cast<size_t>(size); left > 0;) {
                const size_t k = r.Look(std::min(left, kImagePiece));
                if (k == 0) {
                    r.Skip(left); // the bytes end here: the read ran short
                    break;
                }
                if (written) written = out.Write(r.Here(), k);
                r.Skip(k);
                left -= k;
            }
            if (r.RanShort() || !source.Intact()) return false;
            if (written) out.Commit();
        }
        return true;
    };
    bool whole = false;
    try {
        whole = readEntries();
    } catch (...) {
        BindImageN = static_cast<int32_t>(BindImage.size());
        throw;
    }
    BindImageN = static_cast<int32_t>(BindImage.size());
    return whole;
}

// ---- writing

bool TJwwData::WriteImageTail(ByteWriter& w) {
    for (TBindImageType& entry : BindImage)
        entry.exf = false;

    // Mark the entries that a text "^@BM%temp%name,..." names, at top level and inside every
    // definition (also those not written). The first entry whose name, upper-cased, begins with
    // the text's name is the one: photo.jpg marks photo.jpg or photo.jpg.gz.
    const auto mark = [&](const TEntJwwMoji& e) {
        const Text& s = e.str;
        if (!IsTempImageText(s) || s.find(u',', kTempImageMark.size()) == Text::npos) return;
        const Text name = UpperText(TempImageName(s));
        if (name.empty()) return;
        for (TBindImageType& entry : BindImage) {
            if (UpperText(entry.Fname).starts_with(name)) {
                entry.exf = true;
                return;
            }
        }
    };
    const auto markList = [&](const TConstEntityLists& l) {
        l.ForEach(TOverload{mark, [](const auto&) {}});
    };
    markList(std::as_const(*this).Entities());
    for (const TEntJwwBlockDef& d : std::as_const(*this).BlockDefs())
        markList(MemberLists(d));

    int32_t count = 0;
    for (TBindImageType& entry : BindImage) {
        if (!entry.exf) continue;
        if (FileThere(BindImageFolder + entry.Fname))
            ++count;
        else
            entry.exf = false;
    }
    if (!BindImageExp && !BindImageExr) {
        for (TBindImageType& entry : BindImage)
            entry.exf = false;
        count = 0;
    }
    w.Put(count);
    for (const TBindImageType& entry : BindImage) {
        if (!entry.exf) continue;
        // An image that cannot be read whole, or does not fit the 32-bit size, fails the write:
        // a reader expects exactly the counted entries with their sizes and bytes.
        Bytes image;
        if (!ReadFileBytes(BindImageFolder + entry.Fname, image)) return false;
        if (image.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
        WriteMfcString(w, entry.Fname, FileOutOpt);
        w.Put(static_cast<int32_t>(image.size()));
        w.PutBytes(image);
    }
    return true;
}

bool TJwwData::FileOut(const Text& fileName, int32_t ver) {
    return RunFileOperation([&] {
        return WriteFileStreamed(fileName, [&](ByteWriter& w) {
            if (!WriteHeader(w, ver)) return false;
            if (!WriteSections(w, Counts(), ver)) return false;
            return ver < kVerImageTail || WriteImageTail(w);
        });
    });
}

} // namespace tarnuk
