// Draws a document whole into a PNG picture:
//   tarnuk_draw INPUT OUTPUT.png [WIDTH HEIGHT]
// INPUT is a .jws, .jww, .jcf, .jwk or .jwc file (by its extension); the picture is WIDTH x
// HEIGHT pixels, each 1 to 20000 (1200 x 900 when not given), the figure fitted into it. Only PNG
// is written, so OUTPUT must end in ".png" (any case). The picture goes to a new file in OUTPUT's
// folder, which then replaces OUTPUT; an OUTPUT that is the input file, by whatever name, is
// refused. Exits with 0 when the picture is written; 1 and the reason on stderr when the input
// cannot be read or the picture not written; 2 for a wrong command line.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <png.h>
#include <zlib.h>

#include <QGuiApplication>
#include <QImage>

#include "DrawDocument.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"
#include "platform/RuntimeFolder.h"

using namespace tarnuk;

namespace {

enum class TSize { Ok, NotANumber, OutOfRange };

TSize ParseSize(const char* s, int32_t& out) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s || *end != '\0') return TSize::NotANumber;
    if (errno == ERANGE || v < 1 || v > examples::kMaxPicturePixels) return TSize::OutOfRange;
    out = static_cast<int32_t>(v);
    return TSize::Ok;
}

// Whether the two names lead to one file: the same path written otherwise, a link, a hard link.
// A name where nothing is yet is no other file.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool NamesPng(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".png";
}

// The picture as PNG: 8-bit RGB rows without filters, compressed as runs (zlib's run-length
// strategy), and the picture's resolution (pHYs), as Qt's writer gives it. Drawings are mostly the
// background: unfiltered rows compress to fewer bytes than with the adaptive filters Qt's writer
// leaves on at its level 6, and as runs to about 2 % more bytes than at zlib's level 4 in much
// less time (a run drawing a blank picture of 1200 x 900 takes 29 ms instead of 47). False when
// libpng fails or the bytes cannot be held.
struct TPngBytes {
    std::vector<uint8_t> Bytes;
    bool Failed = false;
};

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<TPngBytes*>(png_get_io_ptr(png));
    if (out->Failed) return;
    try {
        out->Bytes.insert(out->Bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        out->Failed = true;
    }
}

void PngFlush(png_structp) {}

constexpr int kPngLevel = 4;

// No C++ object lives in this frame: libpng reports its errors by a long jump back here.
bool EncodePng(const QImage& image, TPngBytes& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kPngLevel);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // A 32-bit RGB pixel is 0xffRRGGBB in the machine's byte order; the fourth byte goes.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !out.Failed;
}

// Encodes the picture as PNG and writes it through a temporary file in the target's folder; false
// with the system's reason when that fails.
bool WritePng(const QImage& picture, const std::string& output, std::string& reason) {
    TPngBytes png;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || !EncodePng(image, png)) {
        reason = "the picture could not be encoded";
        return false;
    }
    TReplacingFile file;
    if (file.Open(NameFromBytes(output)) && file.Write(png.Bytes.data(), png.Bytes.size()) &&
        file.Commit())
        return true;
    reason = std::string("the picture could not be written: ") + std::strerror(file.Error());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    examples::TDrawOptions options;
    if (argc == 5) {
        const TSize width = ParseSize(argv[3], options.Width);
        const TSize height = ParseSize(argv[4], options.Height);
        if (width == TSize::NotANumber || height == TSize::NotANumber) {
            std::fprintf(stderr, "%s: WIDTH and HEIGHT must be whole numbers of pixels\n", argv[0]);
            return 2;
        }
        if (width != TSize::Ok || height != TSize::Ok) {
            std::fprintf(stderr, "%s: WIDTH and HEIGHT must each be 1 to %d pixels\n", argv[0],
                         static_cast<int>(examples::kMaxPicturePixels));
            return 2;
        }
    }
    const std::string input = argv[1], output = argv[2];
    if (SameFile(input, output)) {
        std::fprintf(stderr, "%s: %s: the output is the input file\n", argv[0], output.c_str());
        return 2;
    }
    if (!NamesPng(output)) {
        std::fprintf(stderr,
                     "%s: %s: the picture is written as PNG only: OUTPUT must end in .png\n",
                     argv[0], output.c_str());
        return 2;
    }

    // No window is shown: Qt's offscreen platform serves the fonts unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    SetUpRuntimeFolder();
    QGuiApplication app(argc, argv);

    // What the program's start-up sets before anything is read or drawn.
    InitJwcDefaults();
    InitJwwDefaults();
    SetStartValues();

    QImage image;
    std::string message;
    if (!examples::DrawDocumentFile(NameFromBytes(input), options, image, message)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], input.c_str(), message.c_str());
        return 1;
    }
    if (!WritePng(image, output, message)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], output.c_str(), message.c_str());
        return 1;
    }
    return 0;
}
