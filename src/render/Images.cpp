// Pictures read from files and drawn into world rectangles: fitted, stretched, or a part of the
// picture turned about the rectangle's corner.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "core/Files.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/SineCosine.h"
#include "core/TextUtil.h"
#include "platform/FileSystem.h"
#include "render/Clip.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

// Screen sizes in pixels: below MinSize or above MaxSize nothing is drawn; up to FrameSize the
// picture's frame is drawn instead of the picture.
constexpr double MinSize = 2;
constexpr double MaxSize = 1000000;
constexpr double FrameSize = 4;

constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;

constexpr std::array<std::u16string_view, 11> PictureExts = {u".BMP", u".WMF",  u".EMF",  u".ICO",
                                                             u".PNG", u".TIF",  u".TIFF", u".JPG",
                                                             u".JPE", u".JPEG", u".GIF"};

// A name with characters invalid in paths has no extension that could be tested: it is no
// picture, and the other pictures of a drawing are still drawn.
bool HasPictureExt(const Text& file) {
    Text ext;
    try {
        ext = UpperText(LowerExtOf(file));
    } catch (const EFileError&) {
        return false;
    }
    return std::find(PictureExts.begin(), PictureExts.end(), std::u16string_view(ext)) !=
           PictureExts.end();
}

// The file as given when it is there, else the same name in the current document's folder.
bool FindPicture(const Text& file, Text& path) {
    if (!HasPictureExt(file)) return false;
    if (FileThere(file)) {
        path = file;
        return true;
    }
    const Text folder = SystemFolderOf(CurFileName);
    if (folder.empty()) return false;
    const Text beside = folder + file;
    if (!FileThere(beside)) return false;
    path = beside;
    return true;
}

// An opened picture and the temporary copy that this call made for it; the picture is released
// before the copy is deleted. A file of the copy's name that this call did not write is left.
struct OpenedPicture {
    std::unique_ptr<TCanvasImage> Image;
    Text Copy;

    OpenedPicture() = default;
    OpenedPicture(const OpenedPicture&) = delete;
    OpenedPicture& operator=(const OpenedPicture&) = delete;
    ~OpenedPicture() {
        Image.reset();
        if (!Copy.empty()) EraseFile(Copy);
    }
};

// Opens the picture at path; when the canvas cannot, copies it (times kept) to TempFolder +
// "~~" + its name and opens the copy. Throws what the canvas throws for the copy; false when no
// copy could be made.
bool OpenPicture(TCanvas& canvas, const Text& path, OpenedPicture& out) {
    try {
        out.Image = canvas.LoadImage(path);
        return true;
    } catch (const TCanvasError&) {
    }
    // path is a name on this system: its file name holds no "/", and "\\" or ":" are its own.
    const Text file = SystemFileNameOf(path);
    if (file.empty()) return false;
    const Text name = u"~~" + file;
    const Text copy = TempFolder + name;
    const CopyOutcome made = CopyFileWithTimes(path, copy);
    if (made != CopyOutcome::Copied && made != CopyOutcome::TimesNotSet) return false;
    out.Copy = copy;
    out.Image = canvas.LoadImage(copy);
    return true;
}

bool SizeOutOfRange(double dx, double dy) {
    const double w = std::fabs(dx) * ViewZoom;
    const double h = std::fabs(dy) * ViewZoom;
    return w < MinSize || h < MinSize || w > MaxSize || h > MaxSize;
}

int32_t CornerCode(double x, double y) {
    return OutCode(x, y, ViewLeft, ViewBottom, ViewRight, ViewTop);
}

// The screen rectangle of the world rectangle (left, bottom) .. (right, top) as the canvas takes
// it: the top left corner and the size. False when it does not fit the canvas's floats.
struct ScreenRect {
    double Sx1 = 0, Sy1 = 0, Sx2 = 0, Sy2 = 0; // (left, bottom) and (right, top)
    float X = 0, Y = 0, W = 0, H = 0;

    bool Framed() const {
        return !(std::fabs(Sx2 - Sx1) > FrameSize && std::fabs(Sy2 - Sy1) > FrameSize);
    }
};

bool ToScreenRect(const TGraph1& g, double left, double bottom, double right, double top,
                  ScreenRect& r) {
    g.WorldToScreen(r.Sx1, r.Sy1, left, bottom);
    g.WorldToScreen(r.Sx2, r.Sy2, right, top);
    return ToFloat(r.Sx1, r.X) && ToFloat(r.Sy2, r.Y) && ToFloat(std::fabs(r.Sx2 - r.Sx1), r.W) &&
           ToFloat(std::fabs(r.Sy2 - r.Sy1), r.H);
}

// The placeholder of a picture too small to show: its outline, 1 pixel black; 0 unless the
// canvas failed.
int32_t DrawFrame(TGraph1& g, double left, double bottom, double right, double top, double angle) {
    g.SetPen(Black, 0, 1);
    g.SetBrush(White, 1);
    return g.DrawRect(left, bottom, right, top, angle) == 3 ? 3 : 0;
}

// Rotation by `degrees` about (cx, cy) as the canvas's y-down world transform.
TMatrix RotationAbout(double degrees, double cx, double cy) {
    Ext s = 0, c = 0;
    ExtSinCos(Ext(degrees) * PiL / 180.0L, s, c);
    TMatrix m;
    m.M11 = static_cast<float>(c);
    m.M12 = static_cast<float>(s);
    m.M21 = static_cast<float>(-s);
    m.M22 = static_cast<float>(c);
    m.Dx = static_cast<float>(cx - c * cx + s * cy);
    m.Dy = static_cast<float>(cy - s * cx - c * cy);
    return m;
}

// Resets the canvas's world transform when it was set, also when drawing failed.
class TransformScope {
public:
    explicit TransformScope(TCanvas& canvas) : Canvas(canvas) {}
    TransformScope(const TransformScope&) = delete;
    TransformScope& operator=(const TransformScope&) = delete;
    ~TransformScope() {
        if (Set) Canvas.ResetWorldTransform();
    }
    void Apply(const TMatrix& m) {
        Set = true;
        Canvas.SetWorldTransform(m);
    }

private:
    TCanvas& Canvas;
    bool Set = false;
};

} // namespace

int32_t TGraph1::DrawImage(int32_t fitMode, const Text& file, double x1, double y1, double x2,
                           double y2) {
    if (Canvas == nullptr || !AllFinite({x1, y1, x2, y2})) return 3;
    Text path;
    if (!FindPicture(file, path)) return 3;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (SizeOutOfRange(dx, dy)) return 2;
    if ((CornerCode(x1, y1) & CornerCode(x1, y2) & CornerCode(x2, y2) & CornerCode(x2, y1)) != 0)
        return 1;
    try {
        OpenedPicture picture;
        if (!OpenPicture(*Canvas, path, picture)) return 3;
        const int32_t w = picture.Image->Width();
        const int32_t h = picture.Image->Height();
        if (w <= 0 || h <= 0) return 3;
        const double aspect = double(w) / double(h);
        const double adx = std::fabs(dx);
        const double ady = std::fabs(dy);

        double left = 0, right = 0, bottom = 0, top = 0;
        if (dx > 0) {
            left = x1;
            right = fitMode == 2 ? x1 + ady * aspect : x2;
        } else {
            left = fitMode == 2 ? x1 - ady * aspect : x2;
            right = x1;
        }
        if (dy > 0) {
            bottom = y1;
            top = fitMode == 1 ? y1 + adx / aspect : y2;
        } else {
            bottom = fitMode == 1 ? y1 - adx / aspect : y2;
            top = y1;
        }
        if (fitMode == 3) {
            if (ady * aspect <= adx) {
                const double width = ady * aspect;
                left += (adx - width) / 2;
                right = left + width;
            } else {
                const double height = adx / aspect;
                bottom += (ady - height) / 2;
                top = bottom + height;
            }
        }

        ScreenRect r;
        if (!AllFinite({left, right, bottom, top}) ||
            !ToScreenRect(*this, left, bottom, right, top, r))
            return 3;
        if (r.Framed()) return DrawFrame(*this, left, bottom, right, top, 0);
        Canvas->DrawImage(*picture.Image, r.X, r.Y, r.W, r.H);
        return 0;
    } catch (const std::exception&) {
        return 3;
    }
}

int32_t TGraph1::DrawImageRotated(const Text& file, double x1, double y1, double x2, double y2,
                                  double r1, double r2, double r3, double angle) {
    if (Canvas == nullptr || !AllFinite({x1, y1, x2, y2, r1, r2, r3, angle})) return 3;
    Text path;
    if (!FindPicture(file, path)) return 3;
    const double dx = std::fabs(x2 - x1);
    const double dy = std::fabs(y2 - y1);
    if (SizeOutOfRange(dx, dy)) return 2;
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    const double ratio = dy / dx;

    std::array<TDPoint, 4> corners = {TDPoint{xmin, ymin}, TDPoint{xmax, ymin}, TDPoint{xmax, ymax},
                                      TDPoint{xmin, ymax}};
    int32_t shared = CornerCode(xmin, ymin);
    for (size_t i = 1; i < corners.size(); ++i) {
        double rx = 0, ry = 0;
        RotatePointDeg(rx, ry, corners[i].X, corners[i].Y, xmin, ymin, angle);
        shared &= CornerCode(rx, ry);
    }
    if (shared != 0) return 1;

    if (r3 <= 1e-14) r3 = 1;
    if (r1 <= 1e-14) r1 = 0;
    if (r2 <= 1e-14) r2 = 0;

    try {
        OpenedPicture picture;
        if (!OpenPicture(*Canvas, path, picture)) return 3;
        const int32_t w = picture.Image->Width();
        const int32_t h = picture.Image->Height();
        if (w <= 0 || h <= 0) return 3;

        // The part in picture pixels, each value truncated.
        const double W = w, H = h;
        const double partHeight = W * ratio * r3;
        const float sx = static_cast<float>(TruncPixel(W * r1));
        const float sy = static_cast<float>(TruncPixel(H - partHeight - H * r2));
        const float sw = static_cast<float>(TruncPixel(std::fabs(W * r3)));
        const float sh = static_cast<float>(TruncPixel(std::fabs(partHeight)));

        ScreenRect r;
        if (!ToScreenRect(*this, xmin, ymin, xmax, ymax, r)) return 3;
        if (r.Framed())
            return DrawFrame(*this, xmin, ymin, xmax, ymax,
                             static_cast<double>(Ext(angle) * PiL / 180.0L));
        TransformScope transform(*Canvas);
        if (!(std::fabs(angle) <= 1e-12 || std::fabs(angle - 360) <= 1e-12))
            transform.Apply(RotationAbout(-angle, r.Sx1, r.Sy1));
        Canvas->DrawImagePart(*picture.Image, r.X, r.Y, r.W, r.H, sx, sy, sw, sh);
        return 0;
    } catch (const std::exception&) {
        return 3;
    }
}

} // namespace tarnuk
