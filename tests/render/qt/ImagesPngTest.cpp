// Pictures written by Qt's own writers (and a GIF laid out byte by byte), read back and drawn by
// the renderer on the QPainter canvas, each result left as a picture in the build folder.

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/SharedState.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::SavePicture;

namespace fs = std::filesystem;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF; // Windows colour values
constexpr int32_t Blue = 0xFF0000;

fs::path Dir() {
    const fs::path dir = fs::path(TARNUK_RENDER_PNG_DIR) / "pictures-in";
    fs::create_directories(dir);
    return dir;
}

// A picture of w x h pixels, its left half red and its right half blue.
QImage Halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

Text Write(const QImage& image, const std::string& name, const char* format) {
    const fs::path file = Dir() / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), format)) << name;
    return file.u16string();
}

// Close to the colour in every channel (JPEG and smooth scaling change colours a little).
bool Near(int32_t got, int32_t want, int tolerance = 40) {
    if (got < 0) return false;
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(((got >> shift) & 0xFF) - ((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The world square 0..100 at one pixel per unit on a 100 x 100 canvas.
class ImagesPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedTemp = TempFolder;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = 1;
        ViewBaseY = 100;
        fs::create_directories(Dir() / "temp");
        TempFolder = (Dir() / "temp").u16string() + u"/";
    }
    void TearDown() override { TempFolder = SavedTemp; }

    // The colour at world (x, y).
    int32_t At(double x, double y) const {
        return C.PixelColor(static_cast<int32_t>(std::floor(x)),
                            static_cast<int32_t>(std::floor(100 - y)));
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    Text SavedTemp;
    TQtCanvas C{100, 100};
    TGraph1 G{&C};
};

TEST_F(ImagesPng, PngFittedAndStretched) {
    const Text png = Write(Halves(40, 20), "halves.png", "PNG");
    // Fit mode 1 into 40 units wide: 20 high, from (10, 10).
    EXPECT_EQ(G.DrawImage(1, png, 10, 10, 50, 80), 0);
    // Stretched into 30 x 30 at (60, 60).
    EXPECT_EQ(G.DrawImage(0, png, 60, 60, 90, 90), 0);
    SavePicture(C, "image-png");
    EXPECT_EQ(At(15, 15), Red);
    EXPECT_EQ(At(45, 25), Blue);
    EXPECT_EQ(At(30, 35), White); // the fitted height stops at 30
    EXPECT_EQ(At(62, 88), Red);
    EXPECT_EQ(At(88, 62), Blue);
    EXPECT_EQ(At(55, 55), White);
}

TEST_F(ImagesPng, JpegFittedInside) {
    const Text jpg = Write(Halves(40, 40), "halves.jpg", "JPEG");
    // A square picture into 60 x 20: 20 x 20, centred from x = 40.
    EXPECT_EQ(G.DrawImage(3, jpg, 20, 40, 80, 60), 0);
    SavePicture(C, "image-jpeg");
    EXPECT_TRUE(Near(At(44, 50), Red));
    EXPECT_TRUE(Near(At(56, 50), Blue));
    EXPECT_EQ(At(36, 50), White);
    EXPECT_EQ(At(64, 50), White);
}

TEST_F(ImagesPng, PartTurnedAboutItsCorner) {
    const Text png = Write(Halves(40, 20), "turned.png", "PNG");
    // The right half of the picture (r1 0.5, r3 0.5) into 10 x 10 at (20, 20): all blue.
    EXPECT_EQ(G.DrawImageRotated(png, 20, 20, 30, 30, 0.5, 0, 0.5, 0), 0);
    // The whole picture into 20 x 10 at (60, 40), turned 90 degrees about (60, 40): it covers
    // x 50..60, y 40..60, its left (red) half below.
    EXPECT_EQ(G.DrawImageRotated(png, 60, 40, 80, 50, 0, 0, 1, 90), 0);
    SavePicture(C, "image-turned");
    EXPECT_EQ(At(22, 28), Blue);
    EXPECT_EQ(At(28, 22), Blue);
    EXPECT_TRUE(Near(At(55, 44), Red));
    EXPECT_TRUE(Near(At(55, 56), Blue));
    EXPECT_EQ(At(70, 45), White); // where it lay before the turn
    EXPECT_EQ(C.State().Transform, TMatrix{});
}

TEST_F(ImagesPng, SmoothScaling) {
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    const Text png = Write(two, "two.png", "PNG");
    EXPECT_EQ(G.DrawImage(0, png, 10, 10, 90, 20), 0);
    SavePicture(C, "image-smooth");
    EXPECT_EQ(At(11, 15), 0);
    const int32_t middle = At(50, 15);
    EXPECT_GT(middle & 0xFF, 40); // grey between the two pixels, not one of them
    EXPECT_LT(middle & 0xFF, 215);
}

// Every format Qt's readers take here (TIFF through the image format plugins), and the two
// metafile formats that the list accepts and the canvas cannot read.
TEST_F(ImagesPng, Formats) {
    const QImage red = Halves(16, 16).copy(0, 0, 8, 8);
    // A 1 x 1 GIF: a colour table of red and black, one pixel of colour 0.
    const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                 0,   0xFF, 0,   0,   0,   0,   0, 0x2C, 0,    0, 0,    0,
                                 1,   0,    1,   0,   0,   2,   2, 0x44, 0x01, 0, 0x3B};
    const fs::path gifFile = Dir() / "red.gif";
    std::ofstream(gifFile, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    const fs::path wmf = Dir() / "drawing.wmf";
    std::ofstream(wmf, std::ios::binary) << "\xD7\xCD\xC6\x9A not a picture Qt reads";
    const fs::path emf = Dir() / "drawing.emf";
    std::ofstream(emf, std::ios::binary) << "\x01\x00\x00\x00 not a picture Qt reads";

    const struct {
        const char* what;
        Text file;
        int32_t result;
    } cases[] = {
        {"bmp", Write(red, "red.bmp", "BMP"), 0},
        {"png", Write(red, "red.png", "PNG"), 0},
        {"jpeg", Write(red, "red.jpeg", "JPEG"), 0},
        {"tiff", Write(red, "red.tif", "TIFF"), 0},
        {"ico", Write(red, "red.ico", "ICO"), 0},
        {"gif", gifFile.u16string(), 0},
        {"wmf", wmf.u16string(), 3},
        {"emf", emf.u16string(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQtCanvas canvas(100, 100);
        TGraph1 g(&canvas);
        EXPECT_EQ(g.DrawImage(0, c.file, 10, 10, 90, 90), c.result);
        SavePicture(canvas, std::string("image-format-") + c.what);
        EXPECT_EQ(Near(canvas.PixelColor(50, 50), Red, 50), c.result == 0);
        // No temporary copy stays behind.
        EXPECT_TRUE(fs::is_empty(Dir() / "temp"));
    }
}

} // namespace
} // namespace tarnuk
