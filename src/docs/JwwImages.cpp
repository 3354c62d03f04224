// The drawing's bound image files: unpacking the gzip files of the list beside themselves and
// packing the plain ones. Copying and deleting them is the document core's.
//
// Every name is taken from the list, which a drawing file fills, so a name is used only when it and
// its plain name are bare file names; any other entry is skipped.

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <zlib.h>

#include "core/Files.h"
#include "core/TextUtil.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

namespace tarnuk {

namespace {

// Bytes moved through zlib per step.
constexpr size_t kChunk = 64 * 1024;

// Unpacks the single gzip member at the start of the source. The header, the CRC-32 and the
// length trailer are required; zlib-wrapped or raw deflate data is refused. Bytes after the
// member are not looked at. False for damaged data, a source that ends inside the member, a read
// error, or an output that would exceed `limit` bytes.
bool Gunzip(FileStream& source, int64_t limit, Bytes& out) {
    z_stream z{};
    // 31: a 15-bit (32 KB) window with the gzip wrapper.
    if (inflateInit2(&z, 31) != Z_OK) return false;
    std::vector<uint8_t> in(kChunk);
    std::vector<uint8_t> buffer(kChunk);
    const uint64_t most = limit > 0 ? static_cast<uint64_t>(limit) : 0;
    bool ok = false;
    try {
        for (;;) {
            if (z.avail_in == 0) {
                const size_t got = source.Read(in.data(), in.size());
                if (source.Failed() || got == 0) break; // read error or the member cut short
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(got);
            }
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
            const size_t made = buffer.size() - z.avail_out;
            if (made > most - out.size()) break;
            out.insert(out.end(), buffer.data(), buffer.data() + made);
            if (rc == Z_STREAM_END) {
                ok = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    } catch (const std::length_error&) {
        ok = false;
    }
    inflateEnd(&z);
    return ok;
}

// Packs exactly `size` bytes of the source (its size when it was opened) into one gzip member:
// deflate at level 9, 15-bit window with the gzip wrapper (window bits 31), memory level 8, the
// default strategy. False when the source delivers fewer bytes or zlib fails.
bool Gzip(FileStream& source, int64_t size, Bytes& out) {
    if (size < 0) return false;
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    std::vector<uint8_t> in(kChunk);
    std::vector<uint8_t> buffer(kChunk);
    uint64_t left = static_cast<uint64_t>(size);
    bool ok = false;
    try {
        for (;;) {
            int flush = Z_NO_FLUSH;
            if (z.avail_in == 0) {
                const size_t want = static_cast<size_t>(std::min<uint64_t>(left, in.size()));
                const size_t got = want > 0 ? source.Read(in.data(), want) : 0;
                if (got != want) break; // the source shrank or could not be read
                left -= got;
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(got);
            }
            if (left == 0) flush = Z_FINISH;
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) break;
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
            if (rc == Z_STREAM_END) {
                ok = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    } catch (const std::length_error&) {
        ok = false;
    }
    deflateEnd(&z);
    return ok;
}

} // namespace

void TJwwData::BindImageExplode() {
    // Each distinct name is unpacked once: every entry naming it gives the same file. The limit
    // counts the bytes of the whole call.
    std::unordered_set<Text> done;
    int64_t left = BindImageUnpackLimit;
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        const Text name = BindImage[i].Fname;
        if (!IsPackedImageName(name) || !IsBareFileName(name)) continue;
        const Text plain = ReplaceExt(name, Text());
        if (!IsBareFileName(plain)) continue;
        if (!done.insert(name).second) continue;
        const Text path = BindImageFolder + name;
        if (!FileThere(path)) continue;
        // The image is unpacked in memory and the plain file written whole or not at all: an
        // unpacking that fails leaves no partial file and keeps an earlier file of that name.
        Bytes image;
        FileStream source;
        if (!source.Open(path, FileStream::Mode::ReadExclusive)) continue;
        const bool unpacked = Gunzip(source, left, image);
        source.Close();
        if (!unpacked) continue;
        left -= static_cast<int64_t>(image.size());
        WriteFileReplacing(BindImageFolder + plain, image);
    }
}

void TJwwData::BindImagePack() {
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        TBindImageType& entry = BindImage[i];
        const Text name = entry.Fname;
        if (IsPackedImageName(name) || !IsBareFileName(name)) continue;
        const Text path = BindImageFolder + name;
        if (!FileThere(path)) continue;
        const Text gzPath = path + u".gz";
        Bytes packed;
        FileStream source;
        if (!source.Open(path, FileStream::Mode::ReadExclusive)) continue;
        const bool done = Gzip(source, source.Size(), packed);
        source.Close();
        // A failed packing leaves the entry under its plain name and an earlier ".gz" file as
        // it was.
        if (done && WriteFileReplacing(gzPath, packed) && FileThere(gzPath))
            entry.Fname = name + u".gz";
    }
}

} // namespace tarnuk
