/*
 * Draws one text entity along the direction between two points, with trailing spacing marks,
 * whole-text variables and inline "^" codes. Unusable, tiny or huge input is settled first, and a
 * negative width is turned into a positive one starting from the other end. The marks are cut off
 * before variables are expanded, since a variable is recognised by the whole text. Literal values
 * and text without "^" go out as a single run. Other text goes through a pass that gathers
 * characters and draws them when a code changes style, colour, font or position.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Colors.h"
#include "core/Geometry.h"
#include "core/GraAtt.h"
#include "core/Numbers.h"
#include "core/TextMeasure.h"
#include "core/TextUtil.h"
#include "render/Graph1.h"
#include "render/TextVariables.h"

namespace tarnuk {

namespace {

constexpr double Pi = static_cast<double>(PiL);

// The length in UTF-16 units of the character at i (a surrogate pair is one character).
size_t CharAt(const Text& t, size_t i) {
    // The result is at least 1, so a loop that steps by it cannot stall.
    return SurrogatePartAt(t, static_cast<int32_t>(i)) == 1 ? 2 : 1;
}

// The number of characters, a surrogate pair counting as one.
int32_t CharCount(const Text& t) {
    int32_t n = 0;
    for (size_t i = 0; i < t.size(); i += CharAt(t, i))
        ++n;
    return n;
}

// The text without its last n characters.
Text DropLast(const Text& t, int32_t n) {
    // Asking to drop more characters than there are leaves an empty text.
    const int32_t keep = std::max(CharCount(t) - n, 0);
    size_t i = 0;
    for (int32_t k = 0; k < keep; ++k)
        i += CharAt(t, i);
    return t.substr(0, i);
}

// The trailing spacing marks: a last "･" or trailing "・" stretch the spacing so that the text
// keeps the length it had with them; "^" and a digit 1..9 at the end squeeze width and spacing
// into that many fewer half-width cells.
void ApplySpacingMarks(Text& text, double& width, double& spacing) {
    double acc = 0;
    int32_t dots = 0;
    int32_t digit = 0;
    bool halfDot = false;
    bool afterCaret = false;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharAt(text, i);
        const Text c = text.substr(i, n);
        i += n;
        const bool last = i >= text.size();
        // acc sums the spacing between characters, marks included; the last character has no gap
        // after it.
        if (!last) acc += IsHalfWidth(c) ? spacing / 2 : spacing;
        // This mark counts only as the very last character; elsewhere it falls to the final branch
        // as ordinary text.
        if (c == u"\uFF65" && last) {
            halfDot = true;
            afterCaret = false;
        } else if (c == u"\u30FB") {
            ++dots;
            afterCaret = false;
        } else if (c == u"^") {
            digit = 0;
            afterCaret = true;
        } else if (afterCaret && c[0] >= u'1' && c[0] <= u'9') {
            digit = c[0] - u'0';
            afterCaret = false;
        } else {
            // Ordinary text cancels the marks seen before it, so a "・" inside a name has no
            // effect.
            halfDot = false;
            dots = 0;
            digit = 0;
            afterCaret = false;
        }
    }
    if (halfDot) {
        text = DropLast(text, 1);
        const int32_t u = HalfWidthGapUnits(text);
        if (u > 0) {
            // Two full-width characters and the mark at width 10, spacing 2 have acc 4. With 2 gap
            // units the spacing becomes (5 + 4) / 2 * 2 = 9, and 10 + 9 + 10 equals the former 25
            // + 4.
            spacing = (width / 2 + acc) / u * 2;
            // A run of "・" before the mark is handled next and has to include this length too.
            acc = width / 2 + acc;
        }
    }
    if (dots > 0) {
        text = DropLast(text, dots);
        const int32_t u = HalfWidthGapUnits(text);
        // With no gap left to stretch, the dots are still removed but the spacing stays.
        if (u > 0) spacing = (dots * width + acc) / u * 2;
    }
    if (digit > 0) {
        text = DropLast(text, 2);
        const int32_t b = AnsiByteLength(text);
        // Six bytes and the digit 2 scale width and spacing by 4/6. If fewer than two cells would
        // remain, nothing is squeezed, though the mark is gone.
        if (b - digit >= 2) {
            const double f = static_cast<double>(b - digit) / b;
            width *= f;
            spacing *= f;
        }
    }
}

// Font and colour changes that wait until the text gathered before them is drawn.
enum class TFontStep { None, RestoreColor, Gothic, EntityFont };

// One inline-code pass over a text; see DrawTextEntity.
class TInlinePass {
public:
    // Canvas must not be null here. The pen colour is read before any code can change it, because
    // "^%" returns to it.
    TInlinePass(TGraph1& g, int32_t style, const Text& font, double x, double y, double angle,
                double h, double w, double d)
        : G(g), Style(style), EntityFont(font), Font(font), X(x), Y(y), Angle(angle), H(h), W(w),
          D(d), RunStyle(style), CurStyle(style), KeptColor(g.Canvas->PenColor()) {}

    int32_t Run(const Text& t);

private:
    void Draw(int32_t style, double x, double y, double h, double w, double d, const Text& s) {
        // Blank text makes DrawTextRun return 2, so flushing an empty Pending does no harm.
        if (G.DrawTextRun(style, Font, x, y, Angle, h, w, d, s) == 0) Drawn = true;
    }
    // The point position + back * b + up * u.
    void Offset(double b, double u, double& x, double& y) const {
        // At angle 0 this gives (X - b, Y + u).
        x = X - b * std::cos(Angle) + u * std::cos(Angle + Pi / 2);
        y = Y - b * std::sin(Angle) + u * std::sin(Angle + Pi / 2);
    }
    void Advance(double len) {
        X += len * std::cos(Angle);
        Y += len * std::sin(Angle);
    }
    void Flush(bool fontStep = true);
    // Draws c in the character mode; may consume the character after it ("w").
    void DrawInMode(const Text& t, size_t& i, const Text& c);

    TGraph1& G;
    const int32_t Style;
    const Text EntityFont;
    Text Font;
    double X, Y;
    const double Angle, H, W, D;
    Text Pending;
    // RunStyle belongs to the text in Pending, CurStyle to what follows it; Flush copies the
    // second to the first.
    int32_t RunStyle, CurStyle;
    int32_t PendingColor = 0;
    TFontStep FontStep = TFontStep::None;
    char16_t Mode = 0;
    // Half-width cells of the previous character, 1 or 2, and 0 before the first one.
    int32_t Prev = 0;
    bool CodesOn = true;
    bool Drawn = false;
    const int32_t KeptColor;
};

// The waiting text is drawn and stepped over before any change takes hold. In "A^!B" the A keeps
// the old style and B gets the new one.
void TInlinePass::Flush(bool fontStep) {
    Draw(RunStyle, X, Y, H, W, D, Pending);
    // One byte is one half-width cell: at W 10 and D 2 a two-byte character advances 12, the same
    // step as in DrawTextRun.
    Advance(AnsiByteLength(Pending) * (W + D) / 2);
    Pending.clear();
    RunStyle = CurStyle;
    if (PendingColor > 0) {
        if (GAtt != nullptr) G.Canvas->SetPenColor(ArgbToColorRef(GAtt->PenColor(PendingColor)));
        PendingColor = 0;
    }
    if (!fontStep) return;
    switch (FontStep) {
    case TFontStep::RestoreColor:
        G.Canvas->SetPenColor(KeptColor);
        G.Canvas->SetBrushColor(KeptColor);
        break;
    case TFontStep::Gothic:
        Font = u"ＭＳ ゴシック";
        break;
    case TFontStep::EntityFont:
        Font = EntityFont;
        break;
    case TFontStep::None:
        break;
    }
    FontStep = TFontStep::None;
}

void TInlinePass::DrawInMode(const Text& t, size_t& i, const Text& c) {
    const bool half = IsHalfWidth(c);
    const double ah = std::fabs(H);
    // With Prev 2, W 10 and D 2 this is 2 + 5 = 7: back over the spacing and half the character.
    const double mid = Prev * D / 2 + Prev * W / 4; // back to the middle of the previous character
    double x = 0, y = 0;
    switch (Mode) {
    case u'u':
        Offset(0, ah / 2, x, y);
        // A full-width character is narrowed to W / 2, so either kind fills one half-width cell
        // and the advance is the same.
        Draw(RunStyle, x, y, H / 2, half ? W : W / 2, D, c);
        Advance((W + D) / 2);
        break;
    case u'd':
        Draw(RunStyle, X, Y, H / 2, half ? W : W / 2, D, c);
        Advance((W + D) / 2);
        break;
    case u'c':
        Offset(0, ah / 4, x, y);
        Draw(RunStyle, x, y, H / 2, half ? W : W / 2, D, c);
        Advance((W + D) / 2);
        break;
    case u'o':
        // Half the width of the shrunken character is added, which centres it on the previous one.
        // The position does not advance, so the next text follows as if nothing had been overlaid.
        Offset(mid + (half ? W / 8 : W / 4), ah / 4, x, y);
        Draw(RunStyle, x, y, H / 2, W / 2, D, c);
        break;
    case u'n':
        Offset(mid + (half ? W / 4 : W / 2), 0, x, y);
        Draw(RunStyle, x, y, H, W, D, c);
        break;
    case u'b':
        // Only half of the centring offset used by "n", so the character lands right of centre, by
        // W / 8 or W / 4.
        Offset(mid + (half ? 0.125 * W : 0.25 * W), 0, x, y);
        Draw(RunStyle, x, y, H, W, D, c);
        break;
    case u'B':
        Offset(mid + (half ? 0.15 * W : 0.3 * W), 0, x, y);
        Draw(RunStyle, x, y, H, W, D, c);
        break;
    case u'w': {
        if (!half) {
            // Only half-width characters can be paired; before a full-width one the code is put
            // back as visible text.
            Pending += u"^w" + c;
            break;
        }
        Text s = c;
        if (i < t.size()) {
            const size_t n = CharAt(t, i);
            const Text next = t.substr(i, n);
            if (IsHalfWidth(next)) {
                s += next;
                i += n;
            }
        }
        // Two characters at W / 2 are W / 2 wide together, and 2 * W / 8 is half of that. The
        // spacing is passed as 0 to keep this true.
        Offset(mid + static_cast<double>(s.size()) * W / 8, ah / 4, x, y);
        Draw(RunStyle, x, y, H / 2, W / 2, 0, s);
        break;
    }
    default:
        break;
    }
}

int32_t TInlinePass::Run(const Text& t) {
    for (size_t i = 0; i < t.size();) {
        const size_t n = CharAt(t, i);
        const Text c = t.substr(i, n);
        i += n;
        if (c != u"^") {
            if (Mode == 0)
                Pending += c;
            else
                DrawInMode(t, i, c);
            Mode = 0;
            Prev = IsHalfWidth(c) ? 1 : 2;
            continue;
        }
        if (i >= t.size()) {
            Pending += u"^";
            break;
        }
        const size_t cn = CharAt(t, i);
        const Text code = t.substr(i, cn);
        i += cn;
        if (!CodesOn) {
            // After "^*" only "^^" is obeyed, so "^*A^!B^^" shows "A^!B".
            if (code == u"^") {
                Flush(false);
                CodesOn = true;
            } else {
                Pending += u"^" + code;
                Prev = 1;
            }
            continue;
        }
        Mode = 0;
        const char16_t k = code.size() == 1 ? code[0] : 0;
        switch (k) {
        case u'!':
            CurStyle |= 1, Flush();
            break;
        case u'/':
            CurStyle |= 2, Flush();
            break;
        case u'_':
            CurStyle |= 4, Flush();
            break;
        case u'-':
            CurStyle |= 8, Flush();
            break;
        case u'#':
            CurStyle = Style, Flush();
            break;
        case u'%':
            CurStyle = Style;
            // Style and colour both go back, but only after the waiting text is drawn with the old
            // ones.
            FontStep = TFontStep::RestoreColor;
            Flush();
            break;
        case u'$': {
            if (i >= t.size()) {
                Pending += u"^$";
                i = t.size();
                break;
            }
            const size_t dn = CharAt(t, i);
            const Text d = t.substr(i, dn);
            i += dn;
            // Only 1 to 9 select a pen colour; with another character the whole code is shown as
            // text.
            if (d.size() == 1 && d[0] >= u'1' && d[0] <= u'9') {
                PendingColor = d[0] - u'0';
                Flush();
            } else {
                Pending += u"^$" + d;
                Prev = 1;
            }
            break;
        }
        case u'\\':
            if (i < t.size()) {
                // Only a quote selects the font, yet whatever character follows is swallowed.
                if (t[i] == u'"') FontStep = TFontStep::Gothic;
                i += CharAt(t, i);
            }
            Flush();
            break;
        case u'&':
            FontStep = TFontStep::EntityFont;
            Flush();
            break;
        case u'*':
            CodesOn = false;
            Flush();
            break;
        case u'u':
        case u'd':
        case u'o':
        case u'n':
        case u'b':
        case u'B':
        case u'c':
        case u'w':
            // A mode needs a character to act on. At the end or before another "^" the code is
            // shown as text, and that "^" is read in the next round.
            if (i >= t.size() || t[i] == u'^') {
                Pending += u"^" + code;
                Prev = 1;
            } else {
                Mode = k;
                // This moves X, Y to the end of the waiting text, from where DrawInMode measures.
                Flush();
            }
            break;
        default:
            Pending += u"^" + code;
            Prev = 1;
            break;
        }
    }
    if (!Pending.empty()) Draw(RunStyle, X, Y, H, W, D, Pending);
    return Drawn ? 0 : 1;
}

} // namespace

// Returns 0 when something was drawn, 1 when nothing was or the size is too large, 2 for blank or
// tiny text and 3 for non-finite numbers or no canvas.
int32_t TGraph1::DrawTextEntity(int32_t style, const Text& fontName, double x1, double y1,
                                double x2, double y2, double height, double width, double spacing,
                                const Text& text) {
    if (StripBlanks(text).empty()) return 2;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(height) || !std::isfinite(width) || !std::isfinite(spacing))
        return 3;
    if (Canvas == nullptr) return 3;
    // The width is measured with codes and marks still in the text. The negated comparisons also
    // send a NaN product to the plain line.
    if (!(std::fabs(height * ViewZoom) > 2) ||
        !(std::fabs(SjisTextWidth(text, width, spacing) * ViewZoom) > 2)) {
        DrawLine(x1, y1, x2, y2);
        return 2;
    }
    if (std::fabs(height) * ViewZoom > MaxTextRunPixels ||
        std::fabs(width) * ViewZoom > MaxTextRunPixels)
        return 1;

    double angle = VectorAngle(x2 - x1, y2 - y1);
    // Width -10 and spacing -2 become 10 and 2, written from the second point with the direction
    // turned by half a circle.
    if (!(width >= 0)) {
        width = -width;
        spacing = -spacing;
        angle += Pi;
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Text t = text;
    ApplySpacingMarks(t, width, spacing);
    const TTextVarResult v =
        ExpandTextVariable(t, width, spacing, TextVarSources(TextClock ? TextClock() : 0));
    // A variable's value is drawn literally, so a "^" in a file name or memo is not taken as a
    // code.
    if (v.Plain || v.Value.find(u'^') == Text::npos)
        return DrawTextRun(style, fontName, x1, y1, angle, height, width, v.Spacing, v.Value);
    TInlinePass pass(*this, style, fontName, x1, y1, angle, height, width, v.Spacing);
    return pass.Run(v.Value);
}

} // namespace tarnuk
