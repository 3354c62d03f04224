// Pictures on the recording canvas: finding and opening them (with the temporary copy), the order
// of the checks, the fit modes, the parts and turns, the frame of small pictures and the gates.
// The picture files are real (their contents do not matter); the canvas's table says what
// opening each path gives.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;
using Failure = TRecordingCanvas::TImageFailure;

std::string Str(const Text& t) {
    return fs::path(t).string();
}

class ImagesTest : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        static int serial = 0;
        Root = fs::temp_directory_path() /
               ("tarnuk-images-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(Root / "pics");
        fs::create_directories(Root / "doc");
        fs::create_directories(Root / "temp");
        SavedTemp = TempFolder;
        SavedCur = CurFileName;
        TempFolder = (Root / "temp").u16string() + u"/";
        CurFileName = (Root / "doc" / "drawing.jww").u16string();
    }
    void TearDown() override {
        TempFolder = SavedTemp;
        CurFileName = SavedCur;
        std::error_code ec;
        fs::remove_all(Root, ec);
        ShapeTest::TearDown();
    }

    // Creates the file (Root-relative) and returns its path.
    Text Put(const std::string& rel, const std::string& content = "picture") const {
        std::ofstream(Root / rel, std::ios::binary) << content;
        return (Root / rel).u16string();
    }
    // A picture file the canvas opens with this size.
    Text Picture(const std::string& rel, int32_t w, int32_t h, Failure f = Failure::None) {
        const Text path = Put(rel);
        Canvas.AddImage(path, w, h, f);
        return path;
    }
    Text CopyOf(const std::string& name) const {
        return TempFolder + u"~~" + Text(name.begin(), name.end());
    }
    bool There(const Text& path) const { return fs::exists(fs::path(path)); }

    fs::path Root;
    Text SavedTemp, SavedCur;
};

TEST_F(ImagesTest, ExtensionsOfTheListInAnyCase) {
    const struct {
        const char* name;
        bool picture;
    } cases[] = {
        {"a.bmp", true},   {"a.WMF", true},  {"a.Emf", true},  {"a.ico", true},
        {"a.png", true},   {"a.tif", true},  {"a.TiFf", true}, {"a.jPg", true},
        {"a.jpe", true},   {"a.JPEG", true}, {"a.gif", true},  {"a.txt", false},
        {"a.pngx", false}, {"a", false},     {"a.jp", false},  {"png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        const Text path = Picture(std::string("pics/") + c.name, 20, 10);
        EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), c.picture ? 0 : 3);
        EXPECT_EQ(CallCount("loadimage"), c.picture ? 1u : 0u);
    }
}

TEST_F(ImagesTest, NameInvalidInPathsGivesThreeAndTheNextPictureIsDrawn) {
    const Text good = Picture("pics/good.png", 20, 10);
    const Text nul = (Root / "pics").u16string() + Text(u"/a\0b.png", 8);
    const Text lone = (Root / "pics").u16string() + u"/a" + Text(1, char16_t(0xD800)) + u".png";
    EXPECT_EQ(G.DrawImage(0, nul, 10, 10, 30, 20), 3);
    EXPECT_EQ(G.DrawImageRotated(lone, 10, 10, 30, 20, 0, 0, 1, 0), 3);
    EXPECT_EQ(CallCount("loadimage"), 0u);
    EXPECT_EQ(G.DrawImage(0, good, 10, 10, 30, 20), 0);
    EXPECT_EQ(CallCount("drawimage"), 1u);
}

// Extension, existence, size, visibility, then opening: a missing file is 3 however it lies,
// and nothing is opened for a rectangle that is too small, too large or off-screen.
TEST_F(ImagesTest, ChecksComeInOrder) {
    const Text missing = (Root / "pics" / "missing.png").u16string();
    const Text present = Picture("pics/present.png", 20, 10);
    const struct {
        const char* what;
        double x1, y1, x2, y2;
        int32_t ifMissing, ifPresent;
    } cases[] = {
        {"drawn", 10, 10, 30, 20, 3, 0},
        {"tiny", 10, 10, 11.9, 20, 3, 2},
        {"off-screen", 110, 10, 130, 20, 3, 1},
        {"too large", -1e6, 10, 10, 20, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas.Clear();
        EXPECT_EQ(G.DrawImage(0, missing, c.x1, c.y1, c.x2, c.y2), c.ifMissing);
        EXPECT_EQ(G.DrawImageRotated(missing, c.x1, c.y1, c.x2, c.y2, 0, 0, 1, 0), c.ifMissing);
        EXPECT_EQ(G.DrawImage(0, present, c.x1, c.y1, c.x2, c.y2), c.ifPresent);
        EXPECT_EQ(G.DrawImageRotated(present, c.x1, c.y1, c.x2, c.y2, 0, 0, 1, 0), c.ifPresent);
        EXPECT_EQ(CallCount("loadimage"), c.ifPresent == 0 ? 2u : 0u);
    }
    EXPECT_EQ(G.DrawImage(0, present, NaN, 10, 30, 20), 3);
    EXPECT_EQ(G.DrawImageRotated(present, 10, 10, 30, 20, 0, 0, 1, Inf), 3);
}

TEST_F(ImagesTest, NameIsLookedUpAsGivenThenBesideTheDocument) {
    const Text beside = Picture("doc/pic.png", 20, 10);
    EXPECT_EQ(G.DrawImage(0, u"pic.png", 10, 10, 30, 20), 0);
    EXPECT_EQ(Canvas.Calls().front(), "loadimage " + Str(beside) + " #1 20x10");
    // A name found as given is used as given.
    Canvas.Clear();
    const Text direct = Picture("pics/pic.png", 40, 10);
    EXPECT_EQ(G.DrawImage(0, direct, 10, 10, 30, 20), 0);
    EXPECT_EQ(Canvas.Calls().front(), "loadimage " + Str(direct) + " #2 40x10");
    Canvas.Clear();
    CurFileName.clear();
    EXPECT_EQ(G.DrawImage(0, u"pic.png", 10, 10, 30, 20), 3);
    EXPECT_TRUE(Canvas.Calls().empty());
}

TEST_F(ImagesTest, PictureThatCannotBeOpenedIsDrawnFromATemporaryCopy) {
    const Text path = Picture("pics/p.png", 20, 10, Failure::Always);
    const Text copy = CopyOf("p.png");
    Canvas.AddImage(copy, 20, 10);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), 0);
    EXPECT_EQ(Canvas.Log(), "loadimage " + Str(path) + " failed\n" + "loadimage " + Str(copy) +
                                " #1 20x10\n" + "drawimage #1 10,80 20,10\n" + "releaseimage #1\n");
    EXPECT_FALSE(There(copy));
    EXPECT_TRUE(There(path));

    // The copy cannot be opened either: 3, and the copy is gone.
    Canvas.Clear();
    const Text bad = Picture("pics/bad.png", 20, 10, Failure::Always);
    Canvas.AddImage(CopyOf("bad.png"), 20, 10, Failure::Always);
    EXPECT_EQ(G.DrawImageRotated(bad, 10, 10, 30, 20, 0, 0, 1, 0), 3);
    EXPECT_EQ(CallCount("loadimage"), 2u);
    EXPECT_FALSE(There(CopyOf("bad.png")));

    // No temporary folder to copy into: 3.
    Canvas.Clear();
    TempFolder = (Root / "no-such-folder").u16string() + u"/";
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), 3);
    EXPECT_EQ(CallCount("loadimage"), 1u);
}

TEST_F(ImagesTest, OnlyTheCopyThisCallMadeIsDeleted) {
    // Opening fails the first time only: the first drawing copies, the second opens the file.
    const Text path = Picture("pics/once.png", 20, 10, Failure::FirstTry);
    const Text copy = CopyOf("once.png");
    Canvas.AddImage(copy, 20, 10);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), 0);
    EXPECT_FALSE(There(copy));
    // A file of the copy's name that someone else left stays.
    Put("temp/~~once.png", "not ours");
    Canvas.Clear();
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), 0);
    EXPECT_EQ(CallCount("loadimage"), 1u);
    EXPECT_TRUE(There(copy));

    // A picture without pixels gives 3 and leaves no copy behind.
    const Text empty = Picture("pics/empty.png", 0, 10, Failure::FirstTry);
    Canvas.AddImage(CopyOf("empty.png"), 0, 10);
    Canvas.Clear();
    EXPECT_EQ(G.DrawImage(0, empty, 10, 10, 30, 20), 3);
    EXPECT_EQ(CallCount("loadimage"), 2u);
    EXPECT_EQ(Canvas.Calls().back(), "releaseimage #3");
    EXPECT_FALSE(There(CopyOf("empty.png")));
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(empty, 10, 10, 30, 20, 0, 0, 1, 0), 3);
}

TEST_F(ImagesTest, CanvasFailureGivesThreeAndReleasesEverything) {
    const Text path = Picture("pics/p.png", 20, 10);
    Canvas.FailOn("drawimage");
    Canvas.FailOn("drawimagepart");
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 20), 3);
    EXPECT_EQ(Canvas.Calls().back(), "releaseimage #1");
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(path, 10, 10, 30, 20, 0, 0, 1, 30), 3);
    ASSERT_GE(Canvas.Calls().size(), 3u);
    // The turn is taken back before the picture is released.
    EXPECT_EQ(Canvas.Calls()[Canvas.Calls().size() - 2], "resetworldtransform");
    EXPECT_EQ(Canvas.State().Transform, TMatrix{});
    // The frame of a small picture fails on its lines.
    Canvas.Clear();
    Canvas.FailOn("lineto");
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 13, 13), 3);
}

TEST_F(ImagesTest, FitModes) {
    const struct {
        const char* what;
        int32_t mode, w, h;
        double x1, y1, x2, y2;
        const char* rect; // of the drawimage call
    } cases[] = {
        {"1 takes the height", 1, 200, 100, 10, 10, 30, 20, "10,80 20,10"},
        {"1 beyond y2", 1, 100, 100, 10, 10, 30, 20, "10,70 20,20"},
        {"1 downwards", 1, 100, 100, 10, 20, 30, 10, "10,80 20,20"},
        {"2 takes the width", 2, 200, 100, 10, 10, 30, 20, "10,80 20,10"},
        {"2 narrower", 2, 100, 100, 10, 10, 30, 20, "10,80 10,10"},
        {"2 leftwards", 2, 100, 100, 30, 10, 10, 20, "20,80 10,10"},
        {"3 centred in x", 3, 100, 100, 10, 10, 30, 20, "15,80 10,10"},
        {"3 centred in y", 3, 400, 100, 10, 10, 30, 20, "10,82.5 20,5"},
        {"0 stretches", 0, 100, 100, 10, 10, 30, 20, "10,80 20,10"},
        {"7 stretches", 7, 100, 300, 30, 20, 10, 10, "10,80 20,10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas.Clear();
        const Text path = Picture("pics/fit.png", c.w, c.h);
        EXPECT_EQ(G.DrawImage(c.mode, path, c.x1, c.y1, c.x2, c.y2), 0);
        ASSERT_EQ(CallCount("drawimage"), 1u);
        EXPECT_EQ(Canvas.Calls()[1],
                  std::string("drawimage #") + std::to_string(&c - cases + 1) + " " + c.rect);
    }
}

TEST_F(ImagesTest, SizeGatesAndTheFrame) {
    const Text path = Picture("pics/p.png", 20, 10);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 11.9, 30), 2);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 30, 11.9), 2);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 12, 12), 0); // 2 pixels: drawn, as a frame
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 10 + 1e6, 20), 0);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 10 + 1e6 + 0.01, 20), 2);
    EXPECT_EQ(G.DrawImageRotated(path, 10, 10, 10 + 1e6 + 0.01, 20, 0, 0, 1, 0), 2);
    SetView(0.5);
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 13.9, 30), 2); // 1.95 pixels
    SetView(1);

    // 3 x 3 pixels: the black outline on a white brush, no picture.
    Canvas.Clear();
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 13, 13), 0);
    EXPECT_EQ(CallCount("drawimage"), 0u);
    EXPECT_EQ(Canvas.State().PenColor, 0);
    EXPECT_EQ(Canvas.State().PenWidth, 1);
    EXPECT_EQ(Canvas.State().BrushColor, 0xFFFFFF);
    EXPECT_EQ(Canvas.State().BrushStyle, TBrushStyle::Solid);
    EXPECT_EQ(LinePoints(),
              (std::vector<TDPoint>{{10, 90}, {13, 90}, {13, 87}, {10, 87}, {10, 90}}));
    EXPECT_EQ(Canvas.Calls().back().rfind("releaseimage #", 0), 0u);

    // The frame uses the fitted rectangle: 20 x 4 pixels after fit mode 1.
    Canvas.Clear();
    const Text wide = Picture("pics/wide.png", 500, 100);
    EXPECT_EQ(G.DrawImage(1, wide, 10, 10, 30, 50), 0);
    EXPECT_EQ(CallCount("drawimage"), 0u);
    EXPECT_EQ(LinePoints(),
              (std::vector<TDPoint>{{10, 90}, {30, 90}, {30, 86}, {10, 86}, {10, 90}}));
    // 5 x 5 pixels show the picture.
    Canvas.Clear();
    EXPECT_EQ(G.DrawImage(0, path, 10, 10, 15, 15), 0);
    EXPECT_EQ(CallCount("drawimage"), 1u);
}

TEST_F(ImagesTest, PartsOfThePicture) {
    // A 200 x 100 picture into a rectangle of 20 x 10 (ratio 0.5).
    const struct {
        double r1, r2, r3;
        const char* part;
    } cases[] = {
        {0, 0, 0, "0,0 200,100"}, // r3 0 is the whole width
        {0, 0, 1, "0,0 200,100"},
        {-1, -1, 1e-15, "0,0 200,100"}, // r1, r2 below 1e-14 are 0
        {0.25, 0.1, 0.5, "50,40 100,50"},
        {0.333, 0, 0.333, "66,66 66,33"}, // every value truncated
        {0, 0.5, 2, "0,-150 400,200"},
    };
    const Text path = Picture("pics/p.png", 200, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        Canvas.Clear();
        EXPECT_EQ(G.DrawImageRotated(path, 30, 20, 10, 10, c.r1, c.r2, c.r3, 0), 0);
        ASSERT_EQ(CallCount("drawimagepart"), 1u);
        const std::string& call = Canvas.Calls()[1];
        EXPECT_EQ(call.substr(call.find(' ', 14) + 1), std::string("10,80 20,10 ") + c.part);
        EXPECT_EQ(CallCount("worldtransform"), 0u);
    }
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(path, 10, 10, 30, 20, 0, 0, 1, 360), 0);
    EXPECT_EQ(CallCount("worldtransform"), 0u);
    EXPECT_EQ(CallCount("resetworldtransform"), 0u);
}

TEST_F(ImagesTest, TurnedAboutTheLowerLeftCorner) {
    const Text path = Picture("pics/p.png", 200, 100);
    // Right of the view unless turned back into it about (110, 50).
    EXPECT_EQ(G.DrawImageRotated(path, 110, 50, 130, 60, 0, 0, 1, 0), 1);
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(path, 130, 60, 110, 50, 0, 0, 1, 180), 0);
    ASSERT_EQ(Canvas.Calls().size(), 5u);
    EXPECT_EQ(Canvas.Calls()[2], "drawimagepart #1 110,40 20,10 0,0 200,100");
    EXPECT_EQ(Canvas.Calls()[3], "resetworldtransform");

    // 90 degrees: the screen transform keeps the corner (50, 40) on screen at (50, 60) and turns
    // a step right into a step up (y down).
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(path, 50, 40, 70, 50, 0, 0, 1, 90), 0);
    float m[6] = {};
    ASSERT_EQ(std::sscanf(Canvas.Calls()[1].c_str(), "worldtransform %f %f %f %f %f %f", &m[0],
                          &m[1], &m[2], &m[3], &m[4], &m[5]),
              6);
    auto map = [&m](double x, double y) {
        return TDPoint{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
    };
    EXPECT_NEAR(map(50, 60).X, 50, 1e-4);
    EXPECT_NEAR(map(50, 60).Y, 60, 1e-4);
    EXPECT_NEAR(map(51, 60).X, 50, 1e-4);
    EXPECT_NEAR(map(51, 60).Y, 59, 1e-4);
    EXPECT_EQ(Canvas.Calls()[2].substr(17), "50,50 20,10 0,0 200,100");

    // A small turned picture is its turned frame.
    Canvas.Clear();
    EXPECT_EQ(G.DrawImageRotated(path, 10, 10, 13, 14, 0, 0, 1, 90), 0);
    EXPECT_EQ(CallCount("drawimagepart"), 0u);
    EXPECT_EQ(LinePoints(), (std::vector<TDPoint>{{10, 90}, {10, 87}, {6, 87}, {6, 90}, {10, 90}}));
}

} // namespace
} // namespace tarnuk
