#include "app/ProgramIcon.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <vector>

namespace tarnuk {

namespace {

// The icon is a sheet with the outline of a symbol, a small building part of straight lines, and
// one curve drawn over it: a Jw_cad symbol whose elements become one curve.

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A path in the icon's own 256 x 256 units: moves, lines and cubic curves, as SVG writes them.
struct TStep {
    char kind; // 'M', 'L', 'C', 'Z'
    std::vector<double> points;
};

struct TShape {
    std::vector<TStep> steps;
    const char* fill;   // "none" or a colour
    const char* stroke; // "none" or a colour
    double width;       // of the stroke
};

std::vector<TShape> Shapes() {
    return {
        // The sheet, a rounded square.
        {{{'M', {40, 16}},
          {'L', {216, 16}},
          {'C', {229, 16, 240, 27, 240, 40}},
          {'L', {240, 216}},
          {'C', {240, 229, 229, 240, 216, 240}},
          {'L', {40, 240}},
          {'C', {27, 240, 16, 229, 16, 216}},
          {'L', {16, 40}},
          {'C', {16, 27, 27, 16, 40, 16}},
          {'Z', {}}},
         "#f4f1e8",
         "#3a4a5c",
         8},
        // The symbol's straight lines: a frame with a door's opening and its jambs.
        {{{'M', {64, 200}},
          {'L', {64, 64}},
          {'L', {192, 64}},
          {'L', {192, 200}},
          {'M', {64, 200}},
          {'L', {104, 200}},
          {'M', {152, 200}},
          {'L', {192, 200}},
          {'M', {104, 200}},
          {'L', {104, 176}},
          {'M', {152, 200}},
          {'L', {152, 176}}},
         "none",
         "#3a4a5c",
         12},
        // The curve over it.
        {{{'M', {48, 168}}, {'C', {96, 40, 160, 232, 208, 96}}}, "none", "#d2452f", 18},
    };
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

std::string ProgramIconSvg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    for (const TShape& shape : Shapes()) {
        std::string d;
        for (const TStep& step : shape.steps) {
            if (!d.empty()) d += ' ';
            d += step.kind;
            for (const double v : step.points)
                d += ' ' + Number(v);
        }
        svg += "  <path d=\"" + d + "\" fill=\"" + shape.fill + "\" stroke=\"" + shape.stroke +
               "\" stroke-width=\"" + Number(shape.width) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }
    return svg + "</svg>\n";
}

QImage ProgramIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    for (const TShape& shape : Shapes()) {
        QPainterPath path;
        for (const TStep& step : shape.steps) {
            const std::vector<double>& p = step.points;
            switch (step.kind) {
            case 'M':
                path.moveTo(p[0], p[1]);
                break;
            case 'L':
                path.lineTo(p[0], p[1]);
                break;
            case 'C':
                path.cubicTo(p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            default:
                path.closeSubpath();
                break;
            }
        }
        const QString fill = QString::fromLatin1(shape.fill);
        const QString stroke = QString::fromLatin1(shape.stroke);
        painter.setBrush(fill == u"none" ? QBrush(Qt::NoBrush) : QBrush(QColor(fill)));
        painter.setPen(stroke == u"none" ? QPen(Qt::NoPen)
                                         : QPen(QColor(stroke), shape.width, Qt::SolidLine,
                                                Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.end();
    return image;
}

std::span<const int> ProgramIconSizes() {
    return kSizes;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}

} // namespace tarnuk
