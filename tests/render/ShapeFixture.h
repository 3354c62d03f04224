#pragma once

// A view of 100 x 100 world units at one pixel per unit (world (x, y) is screen (x, 100 - y)),
// a pen table of one pen and a recording canvas; the view globals and the work lists are put back
// afterwards.

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/Graph1.h"
#include "render/RecordingCanvas.h"

namespace tarnuk {

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SetView(1);
        Att.SetPen(1, 0xFF112233, 0.5, 0.1);
        GAtt = &Att;
        ClearLists();
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        ClearLists();
    }

    // The 0..100 square at `zoom` pixels per unit.
    static void SetView(double zoom) {
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = zoom;
        ViewBaseY = 100 * zoom;
    }

    static void ClearLists() {
        ScreenPoly.clear();
        ScreenPolyCount = 0;
        WorldPoly.clear();
        WorldPolyCount = 0;
    }

    static void SetWorldPoly(const std::vector<TDPoint>& points) {
        WorldPoly = points;
        WorldPolyCount = static_cast<int32_t>(points.size());
    }

    // The points of the one fillpolygon call of the log (none when there is none).
    std::vector<TDPoint> FilledPoints() const {
        std::vector<TDPoint> out;
        for (const std::string& call : Canvas.Calls()) {
            if (call.rfind("fillpolygon", 0) != 0) continue;
            std::istringstream in(call.substr(11));
            std::string pair;
            while (in >> pair) {
                const size_t comma = pair.find(',');
                out.push_back(
                    {std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
            }
        }
        return out;
    }

    // The pixel positions of the moveto and lineto calls, in order.
    std::vector<TDPoint> LinePoints() const {
        std::vector<TDPoint> out;
        for (const std::string& call : Canvas.Calls()) {
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "moveto %d %d", &x, &y) == 2 ||
                std::sscanf(call.c_str(), "lineto %d %d", &x, &y) == 2)
                out.push_back({double(x), double(y)});
        }
        return out;
    }

    size_t CallCount(const std::string& word) const {
        size_t n = 0;
        for (const std::string& call : Canvas.Calls())
            if (call.rfind(word + " ", 0) == 0) ++n;
        return n;
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraAtt Att;
    TRecordingCanvas Canvas;
    TGraph1 G{&Canvas};
};

// The screen position of a world point, in plain double arithmetic.
inline TDPoint ToScreen(TDPoint p) {
    return {(p.X - ViewLeft) * ViewZoom, ViewBaseY - (p.Y - ViewBottom) * ViewZoom};
}

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();
inline constexpr double Pi = 3.14159265358979323846;

// A point of the ellipse in plain double arithmetic, for comparing.
inline TDPoint EllipseAt(double cx, double cy, double r, double f, double t, double a) {
    const double u = r * std::cos(a), v = r * f * std::sin(a);
    return {cx + u * std::cos(t) - v * std::sin(t), cy + u * std::sin(t) + v * std::cos(t)};
}

// The 73 points from s in steps of w / 72.
inline std::vector<TDPoint> ArcSamples(double cx, double cy, double r, double f, double t, double s,
                                       double w) {
    std::vector<TDPoint> out;
    for (int i = 0; i <= 72; ++i)
        out.push_back(EllipseAt(cx, cy, r, f, t, s + i * w / 72));
    return out;
}

} // namespace tarnuk
