#include "render/qt/QtCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {

namespace {

// Larger images are not made; 32767 is what the painter's rasteriser takes, the area keeps one
// image within 1 GiB.
constexpr int32_t MaxSide = 32767;
constexpr int64_t MaxArea = int64_t{1} << 28;

constexpr int32_t MaxPenWidth = 400;

using TPattern = TQtPenPattern;

TPattern PatternOf(TPenStyle style) {
    TPattern p;
    switch (style) {
    case TPenStyle::Dash:
        p.Runs = {18, 6};
        p.Count = 2;
        break;
    case TPenStyle::Dot:
        p.Runs = {3, 3};
        p.Count = 2;
        break;
    case TPenStyle::DashDot:
        p.Runs = {9, 6, 3, 6};
        p.Count = 4;
        break;
    case TPenStyle::DashDotDot:
        p.Runs = {9, 3, 3, 3, 3, 3};
        p.Count = 6;
        break;
    default:
        break;
    }
    for (int32_t i = 0; i < p.Count; ++i)
        p.Period += p.Runs[static_cast<size_t>(i)];
    return p;
}

bool PatternOn(const TPattern& p, int64_t step) {
    if (p.Count == 0) return true;
    int64_t s = step % p.Period;
    for (int32_t i = 0; i < p.Count; ++i) {
        s -= p.Runs[static_cast<size_t>(i)];
        if (s < 0) return i % 2 == 0;
    }
    return true;
}

QRgb Rgb(int32_t colorRef) {
    const uint32_t c = static_cast<uint32_t>(colorRef);
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QString ToQString(const Text& t) {
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

struct TPt {
    double X;
    double Y;
};

// Clips the closed polygon to the rectangle, one side after the other. Outside parts are
// replaced by runs along the rectangle's sides, which keeps the even-odd fill of every point
// inside the rectangle.
std::vector<TPt> ClipPolygon(std::vector<TPt> poly, double xmin, double ymin, double xmax,
                             double ymax) {
    auto clipSide = [&poly](auto inside, auto cross) {
        std::vector<TPt> out;
        out.reserve(poly.size() + 4);
        for (size_t i = 0; i < poly.size(); ++i) {
            const TPt& a = poly[i];
            const TPt& b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a);
            const bool inb = inside(b);
            if (ina) out.push_back(a);
            if (ina != inb) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atX = [](const TPt& a, const TPt& b, double x) {
        return TPt{x, a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X)};
    };
    auto atY = [](const TPt& a, const TPt& b, double y) {
        return TPt{a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y), y};
    };
    clipSide([&](const TPt& p) { return p.X >= xmin; },
             [&](const TPt& a, const TPt& b) { return atX(a, b, xmin); });
    clipSide([&](const TPt& p) { return p.X <= xmax; },
             [&](const TPt& a, const TPt& b) { return atX(a, b, xmax); });
    clipSide([&](const TPt& p) { return p.Y >= ymin; },
             [&](const TPt& a, const TPt& b) { return atY(a, b, ymin); });
    clipSide([&](const TPt& p) { return p.Y <= ymax; },
             [&](const TPt& a, const TPt& b) { return atY(a, b, ymax); });
    return poly;
}

// Liang-Barsky: false when the segment misses the rectangle.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin,
                 double xmax, double ymax) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const std::array<double, 4> p = {-dx, dx, -dy, dy};
    const std::array<double, 4> q = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (size_t i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ox = x0, oy = y0;
    x0 = ox + t0 * dx;
    y0 = oy + t0 * dy;
    x1 = ox + t1 * dx;
    y1 = oy + t1 * dy;
    return true;
}

QTransform ToQTransform(const TMatrix& m) {
    return QTransform(m.M11, m.M12, m.M21, m.M22, m.Dx, m.Dy);
}

class TQtImage : public TCanvasImage {
public:
    explicit TQtImage(QImage image) : Picture(std::move(image)) {}
    int32_t Width() const override { return Picture.width(); }
    int32_t Height() const override { return Picture.height(); }

    QImage Picture;
};

const QImage& PictureOf(const TCanvasImage& image) {
    const auto* q = dynamic_cast<const TQtImage*>(&image);
    if (q == nullptr) throw TCanvasError("picture of another canvas");
    return q->Picture;
}

bool FiniteRect(float x, float y, float w, float h) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
}

} // namespace

TQtCanvas::TQtCanvas(int32_t width, int32_t height, int32_t background, TDrawPath path)
    : Path_(path) {
    if (width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide &&
        int64_t{width} * height <= MaxArea) {
        Image_ = QImage(width, height, QImage::Format_RGB32);
        if (!Image_.isNull()) Image_.fill(Rgb(background));
    }
}

int32_t TQtCanvas::PixelColor(int32_t x, int32_t y) const {
    EndFills();
    if (!Image_.valid(x, y)) return -1;
    const QRgb p = Image_.pixel(x, y);
    return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16);
}

bool TQtCanvas::SavePng(const Text& path) const {
    EndFills();
    if (Image_.isNull()) return false;
    if (IsUtf8Name(path)) return Image_.save(ToQString(path), "PNG");
    // By the name's bytes, which Qt would not keep.
    QByteArray data;
    QBuffer buffer(&data);
    if (!Image_.save(&buffer, "PNG")) return false;
    return WriteFileReplacing(path, Bytes(data.begin(), data.end()));
}

void TQtCanvas::DoMoveTo(int32_t, int32_t) {
    DashStep_ = 0;
}

void TQtCanvas::DoLineTo(int32_t fromX, int32_t fromY, int32_t x, int32_t y) {
    CheckImage();
    const TCanvasState& s = State();
    if (s.PenStyle == TPenStyle::Clear || (fromX == x && fromY == y)) return;
    const int32_t width = std::clamp(s.PenWidth, 1, MaxPenWidth);
    if (width != 1)
        WideLine(fromX, fromY, x, y, width);
    else if (Path_ == TDrawPath::Plain)
        PlainThinLine(fromX, fromY, x, y);
    else if (y == fromY && int64_t{x} - fromX == 1)
        OnePixel(fromX, fromY);
    else
        ThinLine(ThinPenOf(), fromX, fromY, x, y);
}

// The thin pen's run as its MoveTo and LineTo calls draw it, the pen and image taken once (fast
// path). Wide pens, an image that is not there, and the plain path go segment by segment.
bool TQtCanvas::DoPolyline(std::span<const TCanvasPoint> points) {
    const TCanvasState& s = State();
    if (Path_ == TDrawPath::Plain || Image_.isNull() || std::clamp(s.PenWidth, 1, MaxPenWidth) != 1)
        return false;
    DashStep_ = 0;
    if (s.PenStyle == TPenStyle::Clear) return true;
    const TThinPen pen = ThinPenOf();
    for (size_t i = 1; i < points.size(); ++i) {
        const TCanvasPoint& a = points[i - 1];
        const TCanvasPoint& b = points[i];
        if (a.X != b.X || a.Y != b.Y) ThinLine(pen, a.X, a.Y, b.X, b.Y);
    }
    return true;
}

TQtCanvas::TThinPen TQtCanvas::ThinPenOf() {
    TThinPen pen;
    pen.Pattern = PatternOf(State().PenStyle);
    pen.Color = Rgb(State().PenColor);
    pen.Bits = Image_.bits(); // detaches once, not per pixel
    pen.Stride = Image_.bytesPerLine();
    pen.Width = Image_.width();
    pen.Height = Image_.height();
    return pen;
}

// The thin line from (x, y) one pixel to the right, as ThinLine draws it: the pixel at (x, y)
// when it is inside the image and the pattern is on there. Every pixel a shape too small to
// draw leaves is one of these.
void TQtCanvas::OnePixel(int32_t x, int32_t y) {
    const TPattern pattern = PatternOf(State().PenStyle);
    if (x >= 0 && y >= 0 && x < Image_.width() && y < Image_.height() &&
        PatternOn(pattern, DashStep_))
        reinterpret_cast<QRgb*>(Image_.scanLine(y))[x] = Rgb(State().PenColor);
    if (pattern.Count != 0) DashStep_ = (DashStep_ + 1) % pattern.Period;
}

// The pixels k = 0 .. n - 1 of the line, n the longer of |dx| and |dy|: along the longer axis
// one pixel per step, across it the nearest pixel (halves away from the start), that is
// floor((2 k a + n) / (2 n)) pixels off the start for a the shorter of |dx| and |dy|. Only the
// steps whose pixel lies within the image along the longer axis are visited. The offset is
// carried from step to step as a quotient and a remainder, and the pixels are written through
// one pointer to the image's bits, taken once per LineTo or Polyline.
void TQtCanvas::ThinLine(const TThinPen& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const TPattern& pattern = pen.Pattern;
    const QRgb color = pen.Color;
    const int64_t width = pen.Width, height = pen.Height;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady;
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t minor0 = xMajor ? y0 : x0;
    const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t aminor = xMajor ? ady : adx;
    const int64_t limit = (xMajor ? width : height) - 1;
    const int64_t minorLimit = (xMajor ? height : width) - 1;
    // Steps k with major0 + majorSign * k within 0 .. limit.
    int64_t kFrom = 0, kTo = n - 1;
    if (majorSign > 0) {
        kFrom = std::max(kFrom, -major0);
        kTo = std::min(kTo, limit - major0);
    } else {
        kFrom = std::max(kFrom, major0 - limit);
        kTo = std::min(kTo, major0);
    }
    if (kFrom <= kTo) {
        // The positions are 32-bit, so 2 k a can need more than 64 bits, and only here, for
        // a line that starts far outside; the remainder stays below 2 n and its step 2 a at
        // most 2 n, both under 2^34.
        const int64_t den = 2 * n;
        const int64_t rise = 2 * aminor;
        int64_t off = 0, rem = n;
        if (kFrom > 0 && kFrom <= (INT64_MAX - n) / std::max<int64_t>(rise, 1)) {
            const int64_t num = rise * kFrom + n;
            off = num / den;
            rem = num % den;
        } else if (kFrom > 0) {
            const __int128 num = static_cast<__int128>(rise) * kFrom + n;
            off = static_cast<int64_t>(num / den);
            rem = static_cast<int64_t>(num % den);
        }
        uchar* const bits = pen.Bits;
        const int64_t stride = pen.Stride;
        const int64_t pixel = sizeof(QRgb);
        // The pixel's byte offset in the image walks with the steps; it is used only while the
        // pixel lies inside.
        const int64_t majorStep = (xMajor ? pixel : stride) * majorSign;
        const int64_t minorStep = (xMajor ? stride : pixel) * minorSign;
        const int64_t major = major0 + majorSign * kFrom;
        int64_t minor = minor0 + minorSign * off;
        int64_t at = xMajor ? minor * stride + major * pixel : major * stride + minor * pixel;
        const auto walk = [&](auto patterned) {
            for (int64_t k = kFrom; k <= kTo; ++k) {
                if (minor >= 0 && minor <= minorLimit &&
                    (!patterned || PatternOn(pattern, DashStep_ + k)))
                    *reinterpret_cast<QRgb*>(bits + at) = color;
                at += majorStep;
                rem += rise;
                if (rem >= den) {
                    rem -= den;
                    minor += minorSign;
                    at += minorStep;
                }
            }
        };
        if (pattern.Count == 0)
            walk(std::false_type{});
        else
            walk(std::true_type{});
    }
    if (pattern.Count != 0) DashStep_ = (DashStep_ + n) % pattern.Period;
}

// ThinLine's pixels, each computed on its own: step k is k pixels along the longer axis and
// floor((2 k a + n) / (2 n)) across it, in 128 bits; only the steps within the image along the
// longer axis are visited, as in ThinLine.
void TQtCanvas::PlainThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const TPattern pattern = PatternOf(State().PenStyle);
    const QRgb color = Rgb(State().PenColor);
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = std::max(adx, ady), a = std::min(adx, ady);
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int64_t width = Image_.width(), height = Image_.height();
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t majorSign = xMajor ? sx : sy;
    const int64_t limit = (xMajor ? width : height) - 1;
    const int64_t kFrom = std::max<int64_t>(0, majorSign > 0 ? -major0 : major0 - limit);
    const int64_t kTo = std::min<int64_t>(n - 1, majorSign > 0 ? limit - major0 : major0);
    for (int64_t k = kFrom; k <= kTo; ++k) {
        const int64_t off = static_cast<int64_t>((static_cast<__int128>(2 * a) * k + n) / (2 * n));
        const int64_t px = xMajor ? x0 + sx * k : x0 + sx * off;
        const int64_t py = xMajor ? y0 + sy * off : y0 + sy * k;
        if (px >= 0 && py >= 0 && px < width && py < height && PatternOn(pattern, DashStep_ + k))
            Image_.setPixel(static_cast<int>(px), static_cast<int>(py), color);
    }
    if (pattern.Count != 0) DashStep_ = (DashStep_ + n) % pattern.Period;
}

void TQtCanvas::WideLine(double x0, double y0, double x1, double y1, int32_t width) {
    // Pixel (i, j) of the device is centred on the integer position; the painter's pixel
    // centres lie at i + 0.5.
    const double guard = width + 2.0;
    if (!ClipSegment(x0, y0, x1, y1, -guard, -guard, Image_.width() + guard,
                     Image_.height() + guard))
        return;
    EndFills();
    QPainter painter(&Image_);
    if (!painter.isActive()) throw TCanvasError("painter not active");
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(
        QPen(QColor(Rgb(State().PenColor)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
}

void TQtCanvas::DoFillPolygon(std::span<const TGPPointF> points) {
    CheckImage();
    if (points.size() < 3) return;
    const TMatrix& m = State().Transform;
    std::vector<TPt> poly;
    poly.reserve(points.size());
    for (const TGPPointF& p : points) {
        const double x = double{m.M11} * p.X + double{m.M21} * p.Y + m.Dx;
        const double y = double{m.M12} * p.X + double{m.M22} * p.Y + m.Dy;
        if (!std::isfinite(x) || !std::isfinite(y)) throw TCanvasError("point not finite");
        poly.push_back(TPt{x, y});
    }
    constexpr double guard = 4;
    const double xmin = -guard, ymin = -guard;
    const double xmax = Image_.width() + guard, ymax = Image_.height() + guard;
    // A polygon within the band is its own clip (the fast path does not clip it).
    const bool within =
        Path_ == TDrawPath::Fast && std::all_of(poly.begin(), poly.end(), [&](const TPt& p) {
            return p.X >= xmin && p.X <= xmax && p.Y >= ymin && p.Y <= ymax;
        });
    if (!within) poly = ClipPolygon(std::move(poly), xmin, ymin, xmax, ymax);
    if (poly.size() < 3) return;
    QPolygonF qpoly;
    qpoly.reserve(static_cast<qsizetype>(poly.size()));
    for (const TPt& p : poly)
        qpoly.append(QPointF(p.X, p.Y));
    const auto fillPainter = [this] {
        auto painter = std::make_unique<QPainter>(&Image_);
        if (!painter->isActive()) throw TCanvasError("painter not active");
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        return painter;
    };
    const auto fill = [&](QPainter& painter) {
        painter.setBrush(QColor::fromRgba(State().FillColor));
        painter.drawPolygon(qpoly, Qt::OddEvenFill);
    };
    if (Path_ == TDrawPath::Plain) {
        fill(*fillPainter());
        return;
    }
    if (FillPainter_.Get() == nullptr) FillPainter_.Set(fillPainter());
    fill(*FillPainter_.Get());
}

std::unique_ptr<TCanvasImage> TQtCanvas::DoLoadImage(const Text& path) {
    QImage picture;
    if (IsUtf8Name(path)) {
        QImageReader reader(ToQString(path));
        picture = reader.read();
    } else {
        // Qt would name another file for a name that is not UTF-8 (it writes each byte that is
        // not as U+FFFD): the file is read by its bytes, the format taken from its extension
        // first, then from its content.
        Bytes bytes;
        if (ReadFileBytes(path, bytes)) {
            QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<qsizetype>(bytes.size()));
            QBuffer buffer(&data);
            const std::filesystem::path name = ToPath(path);
            const std::string suffix = name.extension().string();
            QImageReader reader(&buffer,
                                suffix.empty() ? QByteArray() : QByteArray(suffix.c_str() + 1));
            picture = reader.read();
        }
    }
    if (picture.isNull()) throw TCanvasError("picture cannot be opened");
    return std::make_unique<TQtImage>(std::move(picture));
}

void TQtCanvas::DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                            float height) {
    const QImage& picture = PictureOf(image);
    DoDrawImagePart(image, x, y, width, height, 0, 0, static_cast<float>(picture.width()),
                    static_cast<float>(picture.height()));
}

void TQtCanvas::DoDrawImagePart(const TCanvasImage& image, float x, float y, float width,
                                float height, float sx, float sy, float sw, float sh) {
    CheckImage();
    const QImage& picture = PictureOf(image);
    if (!FiniteRect(x, y, width, height) || !FiniteRect(sx, sy, sw, sh))
        throw TCanvasError("rectangle not finite");
    // An empty part or target draws nothing (the painter would take a part of no width as
    // reaching to the picture's edge).
    if (!(width > 0 && height > 0 && sw > 0 && sh > 0)) return;
    const QTransform transform = ToQTransform(State().Transform);
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    if (!invertible) return;
    // Only the part of the target that can reach the image (with a guard band) is drawn, and the
    // source is cut in proportion, so that huge targets keep the painter's coordinates small.
    constexpr double guard = 4;
    const QRectF device(-guard, -guard, Image_.width() + 2 * guard, Image_.height() + 2 * guard);
    const QRectF target(x, y, width, height);
    const QRectF visible = target.intersected(inverse.mapRect(device));
    if (visible.isEmpty()) return;
    const double fx = sw / target.width();
    const double fy = sh / target.height();
    const QRectF source(sx + (visible.left() - target.left()) * fx,
                        sy + (visible.top() - target.top()) * fy, visible.width() * fx,
                        visible.height() * fy);
    EndFills();
    QPainter painter(&Image_);
    if (!painter.isActive()) throw TCanvasError("painter not active");
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(transform);
    painter.drawImage(visible, picture, source);
}

} // namespace tarnuk
