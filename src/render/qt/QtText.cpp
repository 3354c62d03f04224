/*
 * Draws a text with QPainter so that its cell has the size the logical font asks for. The face
 * name is normalised and mapped to a family, and a font of that family is cached with its
 * measures. Drawing compares those measures with the wanted height and width, and lets the
 * painter's transform do the remaining scaling and the turning.
 */
#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "render/qt/QtCanvas.h"

namespace tarnuk {

namespace {

QString ToQString(const Text& t) {
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

QColor ColorOf(int32_t colorRef) {
    const uint32_t c = static_cast<uint32_t>(colorRef);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The face name without leading "@", blanks and full-width blanks, full-width letters and
// digits as their ASCII forms, upper-case.
QString NormalFace(const Text& face) {
    QString out;
    size_t i = 0;
    while (i < face.size() && face[i] == u'@')
        ++i;
    for (; i < face.size(); ++i) {
        char16_t c = face[i];
        if (c == u' ' || c == u'\u3000') continue;
        if (c >= u'\uFF01' && c <= u'\uFF5E') c = static_cast<char16_t>(c - 0xFEE0);
        // Runs after the full-width step, so a full-width "ｍ" (U+FF4D) first becomes "m" (0x6D)
        // and then "M" (0x4D).
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
        out += QChar(c);
    }
    return out;
}

} // namespace

QString TQtCanvas::FamilyOf(const Text& face) {
    const QString n = NormalFace(face);
    if (n.contains(u"明朝") || n.contains(u"MINCHO")) return QStringLiteral("IPAMincho");
    // Blanks are already gone, so "MS UI Gothic" arrives as "MSUIGOTHIC" and matches.
    if (n.contains(u"Pゴシック") || n.contains(u"PGOTHIC") || n.contains(u"UIゴシック") ||
        n.contains(u"UIGOTHIC"))
        return QStringLiteral("IPAPGothic");
    return QStringLiteral("IPAGothic");
}

const TQtCanvas::TTextFont& TQtCanvas::TextFontOf(const TLogFont& lf) {
    const int32_t pixels = std::max(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 1);
    // Width and escapement are not in the key, because the painter's transform applies them at
    // drawing time. A height of 20 and one of -20 share an entry.
    const TFontKey key{FamilyOf(lf.lfFaceName), pixels,
                       lf.lfWeight >= 700,      lf.lfItalic != 0,
                       lf.lfUnderline != 0,     lf.lfStrikeOut != 0};
    if (const auto it = Fonts_.find(key); it != Fonts_.end()) return it->second;
    // Clearing invalidates references returned earlier, so a caller must not hold one across
    // another call.
    if (Fonts_.size() >= MaxCachedFonts) Fonts_.clear();
    TTextFont f;
    f.Font.setFamily(std::get<0>(key));
    f.Font.setPixelSize(pixels);
    f.Font.setWeight(std::get<2>(key) ? QFont::Bold : QFont::Normal);
    f.Font.setItalic(std::get<3>(key));
    f.Font.setUnderline(std::get<4>(key));
    f.Font.setStrikeOut(std::get<5>(key));
    f.Font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(f.Font);
    f.Ascent = fm.ascent();
    f.Height = fm.ascent() + fm.descent();
    f.FullAdvance = fm.horizontalAdvance(QChar(0x3000));
    // The advance is a divisor in DoTextOut, so it must stay above 0.
    if (!(f.FullAdvance > 0)) f.FullAdvance = pixels;
    return Fonts_.emplace(key, std::move(f)).first->second;
}

void TQtCanvas::DoTextOut(int32_t x, int32_t y, const Text& text) {
    CheckImage();
    const TLogFont& lf = State().Font;
    if (lf.lfHeight > MaxFontPixels || lf.lfHeight < -MaxFontPixels || lf.lfWidth > MaxFontPixels)
        throw TCanvasError("font too large");
    if (text.empty()) return;
    const TTextFont& f = TextFontOf(lf);
    // A cell height of 20 with a measured height of 25 scales by 0.8; a negative or zero height
    // keeps 1.
    const double scaleY = lf.lfHeight > 0 && f.Height > 0 ? lf.lfHeight / f.Height : 1.0;
    // Width 8 with a full-width advance of 20 gives 16 / 20 = 0.8.
    const double scaleX = lf.lfWidth > 0 ? 2.0 * lf.lfWidth / f.FullAdvance : scaleY;
    const QString s = ToQString(text);
    const QFontMetricsF fm(f.Font);
    const double advance = fm.horizontalAdvance(s);

    // Whatever the turn, the text stays within this distance of its corner; farther from the
    // image it cannot show, and the painter is not given coordinates it cannot hold.
    const double reach = advance * scaleX + f.Height * scaleY + 2;
    const double w = Image_.width(), h = Image_.height();
    if (x < -reach || y < -reach || x > w + reach || y > h + reach) return;

    // An image takes only one active painter at a time.
    EndFills();
    QPainter painter(&Image_);
    if (!painter.isActive()) throw TCanvasError("painter not active");
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(f.Font);
    painter.translate(x, y);
    // The escapement is in tenths of a degree counterclockwise, while Qt turns clockwise: 900
    // becomes -90, and the text runs upwards.
    painter.rotate(-lf.lfEscapement / 10.0);
    painter.scale(scaleX, scaleY);
    if (State().BrushStyle != TBrushStyle::Clear)
        painter.fillRect(QRectF(0, 0, advance, f.Height), ColorOf(State().BrushColor));
    painter.setPen(ColorOf(State().FontColor));
    // drawText places the baseline, so the ascent puts the cell's top at the origin.
    painter.drawText(QPointF(0, f.Ascent), s);
}

} // namespace tarnuk
