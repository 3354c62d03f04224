// Draws a document whole into a PNG picture:
//   tarnuk_draw INPUT OUTPUT.png [WIDTH HEIGHT]
// INPUT is a .jws, .jww, .jcf, .jwk or .jwc file (by its extension); the picture is WIDTH x
// HEIGHT pixels (1200 x 900 when not given), the figure fitted into it. Exits with 1 and a
// message on stderr when the file cannot be read or the picture not written, 2 for a wrong
// command line.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "DrawDocument.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "platform/FileSystem.h"

using namespace tarnuk;

namespace {

bool ParseSize(const char* s, int32_t& out) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < 1 || v > 1000000) return false;
    out = static_cast<int32_t>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    examples::TDrawOptions options;
    if (argc == 5 && (!ParseSize(argv[3], options.Width) || !ParseSize(argv[4], options.Height))) {
        std::fprintf(stderr, "%s: WIDTH and HEIGHT must be whole numbers of pixels\n", argv[0]);
        return 2;
    }
    const std::string input = argv[1], output = argv[2];

    // No window is shown: Qt's offscreen platform serves the fonts unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
    if (!image.save(QString::fromLocal8Bit(output.c_str()), "PNG")) {
        std::fprintf(stderr, "%s: %s: the picture could not be written\n", argv[0], output.c_str());
        return 1;
    }
    return 0;
}
