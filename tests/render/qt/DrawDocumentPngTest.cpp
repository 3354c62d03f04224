// The example host draws documents of every kind, written by the library's own builders and
// writers, and the samples of examples/, each left as a picture in the build folder; the
// pictures must show the figure, not only the background. The program itself is run on a
// sample and on files it cannot read.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "DrawDocument.h"

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"
#include "render/Graph1.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

fs::path Dir() {
    const fs::path dir = fs::path(TARNUK_RENDER_PNG_DIR) / "documents";
    fs::create_directories(dir);
    return dir;
}

const Text Gothic = u"ＭＳ ゴシック";

// A frame with a diagonal, a circle with a point at its centre, a text, a green solid, a
// dimension and two instances of a cross, one of them doubled and turned.
template <class Doc>
bool BuildArchive(Doc& d) {
    bool ok = d.AddEntPre();
    const double frame[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ok = ok && d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[i + 1][0],
                                frame[i + 1][1]);
    ok = ok && d.AddEntLine(0, 0, 1, 3, 2, 0, 0, 0.0, 0.0, 100.0, 60.0) &&
         d.AddEntArc(0, 0, 0, 2, 1, 0, 0, 50.0, 30.0, 20.0, 1.0, 0.0, 360.0, 0.0) &&
         d.AddEntTen(0, 0, 0, 4, 0, 0, 0, 50.0, 30.0, 0.0, 1.0) &&
         d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 5.0, 64.0, 45.0, 64.0, 5.0, 5.0, 0.5, 0.0, Gothic,
                      u"曲線属性の見本") &&
         d.AddEntSolid(0, 0, 0, 10, 1, 0, 0, 0x00C000, 60.0, 40.0, 90.0, 40.0, 90.0, 55.0, 60.0,
                       55.0) &&
         d.AddEntSunpo(0, 0, 0, 1, 1, 0, 0, 0.0, -10.0, 100.0, -10.0, 1, 1, 0, 0, 0, 45.0, -9.0,
                       55.0, -9.0, 2.5, 2.5, 0.0, 0.0, Gothic, u"100") &&
         d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"十字") &&
         d.AddBlkLine(0, 0, 0, 0, 5, 1, 0, 0, -3.0, 0.0, 3.0, 0.0) &&
         d.AddBlkLine(0, 0, 0, 0, 5, 1, 0, 0, 0.0, -3.0, 0.0, 3.0) &&
         d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 20.0, 30.0, 1.0, 1.0, 0.0) &&
         d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 80.0, 30.0, 2.0, 2.0, 45.0);
    return ok && d.AddEntPost();
}

bool WriteJws(const Text& name) {
    TJwsData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}
bool WriteJww(const Text& name) {
    TJwwData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}
bool WriteJcf(const Text& name) {
    TJcfData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}

// A drawing of version 700 carrying a picture, packed, which a text shows 30 x 15 from (10, 10)
// inside a frame of 100 x 60: a picture of a red left half and a blue right half.
bool WriteJwwWithPicture(const Text& name) {
    const fs::path folder = Dir() / "picture-folder";
    fs::create_directories(folder);
    QImage halves(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    if (!halves.save(QString::fromStdString((folder / "halves.png").string()), "PNG")) return false;
    TJwwData d;
    d.DataDefaultSet();
    d.BindImageFolder = FromPath(folder) + u"/";
    bool ok = d.AddEntPre();
    const double frame[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ok = ok && d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[i + 1][0],
                                frame[i + 1][1]);
    ok = ok &&
         d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 10.0, 10.0, 40.0, 10.0, 1.0, 1.0, 0.0, 0.0, Gothic,
                      u"^@BM%temp%halves.png,30,15") &&
         d.AddEntPost();
    d.BindImageExr = true;
    d.BindImage = {{u"halves.png", 0, false}};
    d.BindImageN = 1;
    d.BindImagePack();
    return ok && d.BindImage[0].Fname == u"halves.png.gz" && d.FileOut(name, 700);
}

// The old formats: the frame, a circle, a point and a text; .jwk stores world values times its
// scale.
template <class Doc>
bool BuildOldFormat(Doc& d, double scale) {
    const auto s = [scale](double v) { return v * scale; };
    return d.AddEntPre() && d.AddEntLine(0, 0, 1, 1, 0, s(0), s(0), s(100), s(0)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(100), s(0), s(100), s(60)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(100), s(60), s(0), s(60)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(0), s(60), s(0), s(0)) &&
           d.AddEntArc(0, 0, 2, 1, 0, s(50), s(30), s(20), 1, 0, 360, 0) &&
           d.AddEntTen(0, 0, 4, 0, s(50), s(30)) &&
           d.AddEntMoji(0, 0, 5, 0, s(5), s(65), s(45), s(65), u"見本") && d.AddEntPost();
}
bool WriteJwk(const Text& name) {
    TJwkData d;
    d.DataDefaultSet();
    d.Enthd.scale = 10;
    return BuildOldFormat(d, 10) && d.FileOut(name);
}
bool WriteJwc(const Text& name) {
    TJwcData d;
    d.DataDefaultSet();
    return BuildOldFormat(d, 1) && d.AddEntVten(0, 0, 30, 30) && d.AddEntPost() && d.FileOut(name);
}

// The colours of the picture other than that of its top-left corner (the background), with
// the number of pixels that have one of them.
std::set<QRgb> Colours(const QImage& image, size_t& pixels) {
    std::set<QRgb> colours;
    pixels = 0;
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); p != background) {
                colours.insert(p);
                ++pixels;
            }
    return colours;
}

class DrawDocumentPng : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        SetStartValues();
    }

    // Draws the file with the host at 400 x 300 and saves the picture as `name`.png.
    QImage DrawAndSave(const Text& file, const std::string& name) {
        examples::TDrawOptions options;
        options.Width = 400;
        options.Height = 300;
        QImage image;
        std::string message;
        EXPECT_TRUE(examples::DrawDocumentFile(file, options, image, message)) << message;
        if (!image.isNull()) {
            EXPECT_TRUE(image.save(QString::fromStdString((Dir() / (name + ".png")).string())));
        }
        return image;
    }
};

TEST_F(DrawDocumentPng, GeneratedDocumentsOfEveryKind) {
    struct Case {
        const char* name;
        bool (*write)(const Text&);
    };
    for (const Case& c : {Case{"generated.jws", WriteJws}, Case{"generated.jww", WriteJww},
                          Case{"generated.jcf", WriteJcf}, Case{"generated.jwk", WriteJwk},
                          Case{"generated.jwc", WriteJwc}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = Dir() / c.name;
        ASSERT_TRUE(c.write(file.u16string()));
        const QImage image = DrawAndSave(file.u16string(), c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 400);
        EXPECT_EQ(image.height(), 300);
        size_t pixels = 0;
        const std::set<QRgb> colours = Colours(image, pixels);
        // The frame alone, fitted into 85 % of the width, is some 1000 pixels long; the pens of
        // a new drawing give the parts more than one colour.
        EXPECT_GT(pixels, 1000u);
        EXPECT_GT(colours.size(), 1u);
        // The figure is fitted: nothing of it on the picture's outer rows and columns.
        size_t edge = 0;
        for (int x = 0; x < image.width(); ++x)
            edge += (image.pixel(x, 0) != image.pixel(0, 0)) +
                    (image.pixel(x, image.height() - 1) != image.pixel(0, 0));
        EXPECT_EQ(edge, 0u);
    }
}

TEST_F(DrawDocumentPng, DrawingWithItsOwnPicture) {
    const fs::path file = Dir() / "picture.jww";
    ASSERT_TRUE(WriteJwwWithPicture(file.u16string()));
    const QImage image = DrawAndSave(file.u16string(), "picture.jww");
    ASSERT_FALSE(image.isNull());
    // The picture, unpacked from the file, fills 30 x 15 of the 100 x 60 frame: some 5000
    // pixels at 3.4 pixels per unit, half of them red, half blue.
    size_t red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 2000u);
    EXPECT_GT(blue, 2000u);
}

TEST_F(DrawDocumentPng, SamplesOfTheExamples) {
    for (const char* name : {"sample.jws", "sample.jwk"}) {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(TARNUK_EXAMPLES_DIR) / name;
        const QImage image = DrawAndSave(file.u16string(), name);
        ASSERT_FALSE(image.isNull());
        size_t pixels = 0;
        Colours(image, pixels);
        EXPECT_GT(pixels, 1000u);
    }
}

TEST_F(DrawDocumentPng, FilesThatCannotBeReadGiveMessages) {
    const fs::path dir = Dir();
    ASSERT_TRUE(WriteJws((dir / "whole.jws").u16string()));
    // The same bytes under the name of another kind and under a name of no kind, and damaged.
    fs::copy_file(dir / "whole.jws", dir / "symbol-named.jww",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "whole.jws", dir / "symbol-named.txt",
                  fs::copy_options::overwrite_existing);
    {
        // A class name the reader does not know ends the read.
        std::ifstream in(dir / "whole.jws", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find("CDataEnko");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 5] = 'X';
        std::ofstream out(dir / "unknown-class.jws", std::ios::binary);
        out << bytes;
    }
    struct Case {
        const char* name;
        Text file;
        int32_t width;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing", (dir / "missing.jws").u16string(), 400, "no such file"},
        {"another kind", (dir / "symbol-named.jww").u16string(), 400, "not a .jww file"},
        {"no kind", (dir / "symbol-named.txt").u16string(), 400,
         "not one of the five kinds (.jws, .jww, .jcf, .jwk, .jwc)"},
        {"an unknown class", (dir / "unknown-class.jws").u16string(), 400,
         "the file could not be read whole"},
        {"no width", (dir / "whole.jws").u16string(), 0,
         "the picture must be 1 to 20000 pixels each way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        examples::TDrawOptions options;
        options.Width = c.width;
        QImage image(2, 2, QImage::Format_RGB32);
        std::string message;
        TGraAtt* const gatt = GAtt;
        TGraph1* const graph1 = Graph1;
        EXPECT_FALSE(examples::DrawDocumentFile(c.file, options, image, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(image.width(), 2); // left as it was
        EXPECT_EQ(GAtt, gatt);
        EXPECT_EQ(Graph1, graph1);
    }
}

TEST_F(DrawDocumentPng, TheProgram) {
    const fs::path out = Dir() / "program-sample-jws.png";
    fs::remove(out);
    const std::string program = TARNUK_DRAW_PROGRAM;
    const std::string sample = (fs::path(TARNUK_EXAMPLES_DIR) / "sample.jws").string();
    const std::string err = (Dir() / "program-stderr.txt").string();
    const auto run = [&](const std::string& args) {
        const int status = std::system((program + " " + args + " 2>" + err).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto stderrText = [&] {
        std::ifstream in(err);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(run("'" + sample + "' '" + out.string() + "' 320 200"), 0) << stderrText();
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out.string())));
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 200);

    EXPECT_EQ(run("'" + (Dir() / "missing.jws").string() + "' '" + out.string() + "'"), 1);
    EXPECT_NE(stderrText().find("no such file"), std::string::npos) << stderrText();
    EXPECT_EQ(run("'" + sample + "'"), 2);
    EXPECT_NE(stderrText().find("usage:"), std::string::npos);
    EXPECT_EQ(run("'" + sample + "' '" + out.string() + "' 0 200"), 2);
}

} // namespace
} // namespace tarnuk
