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
#include <string>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include "DrawDocument.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "platform/FileSystem.h"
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

// The PNG writer's quality, which Qt turns into zlib's compression level (100 - q) * 9 / 91: 50
// is level 4. On drawings, mostly the background with thin lines, it encodes in a third to a half
// of the time of the default level 6 and writes about 5 % more bytes; the pixels are the same.
constexpr int kPngQuality = 50;

// Encodes the picture as PNG and writes it through a temporary file in the target's folder; false
// with the system's reason when that fails.
bool WritePng(const QImage& image, const std::string& output, std::string& reason) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kPngQuality)) {
        reason = "the picture could not be encoded";
        return false;
    }
    TReplacingFile file;
    if (file.Open(FromPath(std::filesystem::path(output))) &&
        file.Write(reinterpret_cast<const uint8_t*>(png.constData()),
                   static_cast<size_t>(png.size())) &&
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
    if (!examples::DrawDocumentFile(FromPath(std::filesystem::path(input)), options, image,
                                    message)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], input.c_str(), message.c_str());
        return 1;
    }
    if (!WritePng(image, output, message)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], output.c_str(), message.c_str());
        return 1;
    }
    return 0;
}
