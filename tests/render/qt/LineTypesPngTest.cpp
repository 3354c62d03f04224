// Every line type of a new drawing drawn on the QPainter canvas as a line and a half circle, each
// left as a picture in the build folder and checked along the line.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JwwData.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Width = 480;
constexpr int32_t Height = 120;
constexpr int32_t LineRow = 15;
constexpr double Pi = 3.14159265358979323846;

class LineTypesPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SavedSource = LtypeSource;
        SavedUnit = DashUnit;
        GAtt = &Att;
        LtypeSource = 1; // the screen pitches
        DashUnit = 0.035;
        TJwwData doc;
        doc.DataDefaultSet();
        doc.FileLtypeSet();
        Att.SetPen(1, 0xFFFF0000, 0.5, 3);
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        LtypeSource = SavedSource;
        DashUnit = SavedUnit;
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    int32_t SavedSource = 0;
    double SavedUnit = 0;
    TGraAtt Att;
};

// The zoom that shows a type: about 48 pixels a period, and gaps or zig-zags of 3 pixels.
double ZoomFor(const TGraAtt& att, int32_t type) {
    const double period = att.DashPeriod(type);
    if (att.DashCount(type) == 0 || !(period > 0)) return 1;
    std::array<double, 32> segs{};
    const int32_t n = att.Dashes(type, segs);
    double m = std::fabs(att.DashAmplitude(type));
    if (m < 1e-14)
        for (int32_t i = 0; i < n; ++i)
            if (segs[static_cast<size_t>(i)] < 0) m = std::max(m, -segs[static_cast<size_t>(i)]);
    return m > 0 ? std::max(48 / period, 3 / m) : 48 / period;
}

TEST_F(LineTypesPng, EveryLineType) {
    std::vector<int32_t> types;
    for (int32_t t = 1; t <= 9; ++t)
        types.push_back(t);
    for (int32_t t = 11; t <= 19; ++t)
        types.push_back(t);
    for (int32_t t = 31; t <= 62; ++t)
        types.push_back(t);
    const std::filesystem::path dir = TARNUK_RENDER_PNG_DIR;
    std::filesystem::create_directories(dir);
    for (const int32_t type : types) {
        const double zoom = ZoomFor(Att, type);
        ViewZoom = zoom;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = Width / zoom;
        ViewTop = Height / zoom;
        ViewBaseY = Height;
        TQtCanvas c{Width, Height};
        TGraph1 g{&c};
        g.SelectEntityPen(0, 1, type, 0, 0);
        g.ResetDashPhase();
        const double y = (Height - LineRow) / zoom;
        EXPECT_EQ(g.DrawStyledLine(0, type, 10 / zoom, y, (Width - 10) / zoom, y), 0) << type;
        g.ResetDashPhase();
        EXPECT_EQ(g.DrawStyledArc(0, type, Width / 2 / zoom, 10 / zoom, 80 / zoom, 1, 0, 0, Pi), 0)
            << type;
        char name[32];
        std::snprintf(name, sizeof name, "linetype-%02d.png", type);
        EXPECT_TRUE(c.SavePng((dir / name).u16string())) << type;

        // Along the line: ink on the line's rows, blanks in the gaps, ink off the line for the
        // zig-zags.
        int32_t onLine = 0, blank = 0, offLine = 0;
        for (int32_t x = 12; x < Width - 12; ++x) {
            bool inked = false;
            for (int32_t row = LineRow - 1; row <= LineRow + 1; ++row)
                inked = inked || c.PixelColor(x, row) != White;
            (inked ? onLine : blank) += 1;
            for (int32_t row = 0; row < LineRow - 1; ++row)
                if (c.PixelColor(x, row) != White) ++offLine;
        }
        const bool solid = Att.DashCount(type) == 0;
        const bool random = std::fabs(Att.DashAmplitude(type)) >= 1e-14;
        EXPECT_GT(onLine, 0) << type;
        if (solid) {
            EXPECT_EQ(blank, 0) << type;
        } else {
            EXPECT_GT(blank, 0) << type;
        }
        EXPECT_EQ(offLine > 0, random) << type;
        // The top of the half circle.
        bool top = false;
        for (int32_t x = Width / 2 - 40; x <= Width / 2 + 40 && !top; ++x)
            for (int32_t row = Height - 10 - 82; row <= Height - 10 - 78; ++row)
                top = top || c.PixelColor(x, row) != White;
        EXPECT_TRUE(top) << type;
    }
}

} // namespace
} // namespace tarnuk
