/*
 * Stands in for a real canvas by writing each call as a line of text instead of painting. The Do
 * methods format their arguments and append to Calls_, which Log joins into one string. Painting
 * calls go through Draw, which can throw on request, while state changes go straight to Record.
 * Pictures come from the table filled by AddImage, so a path must be registered before it can
 * load. Loaded images append to the same list when destroyed, so they must not outlive the canvas.
 */
#include "render/RecordingCanvas.h"

#include <charconv>
#include <cstdio>

#include "core/TextUtil.h"

namespace tarnuk {

namespace {

// Always eight digits, so 255 gives 0x000000FF; with the terminator that takes 11 of the 16 bytes.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
    return buf;
}

// The cast keeps the bits of a negative value: -1 is written as 0xFFFFFFFF.
std::string Color(int32_t c) {
    return Hex(static_cast<uint32_t>(c));
}

std::string Num(int32_t v) {
    return std::to_string(v);
}

// The shortest text that reads back as the same float.
std::string Num(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr. The result does not depend
    // on the locale, and 0.1f gives 0.1.
    return std::string(buf, r.ptr);
}

// A comma joins the two numbers because spaces separate the fields of a line.
std::string Pair(float a, float b) {
    return Num(a) + "," + Num(b);
}

std::string Utf8(const Text& t) {
    const Bytes b = TextToUtf8Bytes(t);
    return std::string(b.begin(), b.end());
}

// Styles are logged by their numeric value, so renumbering the enum changes the log.
std::string Style(TPenStyle s) {
    return Num(static_cast<int32_t>(s));
}

std::string Style(TBrushStyle s) {
    return Num(static_cast<int32_t>(s));
}

// A picture with a size but no pixels. The serial ties its drawing and release lines to the load
// that made it, and Calls refers to the canvas's own list rather than a copy.
class TRecordedImage : public TCanvasImage {
public:
    TRecordedImage(std::vector<std::string>& calls, int32_t serial, int32_t w, int32_t h)
        : Calls(calls), Serial(serial), W(w), H(h) {}
    ~TRecordedImage() override { Calls.push_back("releaseimage #" + Num(Serial)); }
    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }

    std::vector<std::string>& Calls;
    int32_t Serial;
    int32_t W;
    int32_t H;
};

std::string ImageRef(const TCanvasImage& image) {
    // The pointer form of the cast gives null for an image of another class, which is logged as #?
    // instead of throwing.
    const auto* r = dynamic_cast<const TRecordedImage*>(&image);
    return r != nullptr ? "#" + Num(r->Serial) : "#?";
}

} // namespace

void TRecordingCanvas::AddImage(const Text& path, int32_t width, int32_t height,
                                TImageFailure failure) {
    // Registering a path again replaces its entry and clears Tried, so a FirstTry picture fails
    // once more.
    Images_[path] = TImageEntry{width, height, failure, false};
}

std::string TRecordingCanvas::Log() const {
    std::string out;
    for (const std::string& c : Calls_) {
        // Every line ends in a newline, the last one too; with no calls the result is empty.
        out += c;
        out += '\n';
    }
    return out;
}

void TRecordingCanvas::Record(std::string line) {
    Calls_.push_back(std::move(line));
}

void TRecordingCanvas::Draw(const std::string& word, std::string line) {
    // Recorded before the throw, so the log also shows the call that failed. The word stays in
    // FailWords_, so later calls with it fail too.
    Record(std::move(line));
    if (FailWords_.count(word) != 0) throw TCanvasError("recorded failure: " + word);
}

void TRecordingCanvas::DoSetPen(int32_t color, TPenStyle style, int32_t width) {
    Record("setpen " + Color(color) + " " + Style(style) + " " + Num(width));
}

void TRecordingCanvas::DoSetPenColor(int32_t color) {
    Record("pencolor " + Color(color));
}

void TRecordingCanvas::DoSetPenStyle(TPenStyle style) {
    Record("penstyle " + Style(style));
}

void TRecordingCanvas::DoSetPenWidth(int32_t width) {
    Record("penwidth " + Num(width));
}

void TRecordingCanvas::DoSetBrush(int32_t color, TBrushStyle style) {
    Record("setbrush " + Color(color) + " " + Style(style));
}

void TRecordingCanvas::DoSetBrushColor(int32_t color) {
    Record("brushcolor " + Color(color));
}

void TRecordingCanvas::DoSetBrushStyle(TBrushStyle style) {
    Record("brushstyle " + Style(style));
}

void TRecordingCanvas::DoSetFillColor(uint32_t argb) {
    Record("fillcolor " + Hex(argb));
}

void TRecordingCanvas::DoSetFontName(const Text& name) {
    Record("fontname " + Utf8(name));
}

void TRecordingCanvas::DoSetFontStyle(int32_t style) {
    Record("fontstyle " + Num(style));
}

void TRecordingCanvas::DoSetFont(const TLogFont& f) {
    // The face name comes last because it may contain spaces, which would blur the fields after
    // it.
    Record("font " + Num(f.lfHeight) + " " + Num(f.lfWidth) + " " + Num(f.lfEscapement) + " " +
           Num(f.lfOrientation) + " " + Num(f.lfWeight) + " " + Num(int32_t{f.lfItalic}) + " " +
           Num(int32_t{f.lfUnderline}) + " " + Num(int32_t{f.lfStrikeOut}) + " " +
           Num(int32_t{f.lfCharSet}) + " " + Utf8(f.lfFaceName));
}

void TRecordingCanvas::DoSetFontColor(int32_t color) {
    Record("fontcolor " + Color(color));
}

void TRecordingCanvas::DoMoveTo(int32_t x, int32_t y) {
    Record("moveto " + Num(x) + " " + Num(y));
}

// Only the end point is logged; the start point is ignored.
void TRecordingCanvas::DoLineTo(int32_t, int32_t, int32_t x, int32_t y) {
    Draw("lineto", "lineto " + Num(x) + " " + Num(y));
}

void TRecordingCanvas::DoTextOut(int32_t x, int32_t y, const Text& text) {
    Draw("textout", "textout " + Num(x) + " " + Num(y) + " " + Utf8(text));
}

void TRecordingCanvas::DoFillPolygon(std::span<const TGPPointF> points) {
    // Points (0, 0) and (1.5, 2) give "fillpolygon 0,0 1.5,2"; an empty span leaves the word
    // alone.
    std::string line = "fillpolygon";
    for (const TGPPointF& p : points)
        line += " " + Pair(p.X, p.Y);
    Draw("fillpolygon", std::move(line));
}

std::unique_ptr<TCanvasImage> TRecordingCanvas::DoLoadImage(const Text& path) {
    const auto it = Images_.find(path);
    // A path that was never registered fails just like one marked Always.
    bool fails = it == Images_.end();
    if (!fails) {
        TImageEntry& e = it->second;
        // Tried must be read before it is set below: a FirstTry picture then fails on the first
        // load and succeeds on the second.
        fails = e.Failure == TImageFailure::Always ||
                (e.Failure == TImageFailure::FirstTry && !e.Tried);
        e.Tried = true;
    }
    if (fails) {
        // Failure here depends on the picture's entry, not on FailWords_, and is logged before the
        // throw.
        Record("loadimage " + Utf8(path) + " failed");
        throw TCanvasError("picture cannot be opened");
    }
    // Taken only after the failure check, so failed loads use up no number.
    const int32_t serial = ++ImageSerial_;
    Record("loadimage " + Utf8(path) + " #" + Num(serial) + " " + Num(it->second.Width) + "x" +
           Num(it->second.Height));
    return std::make_unique<TRecordedImage>(Calls_, serial, it->second.Width, it->second.Height);
}

void TRecordingCanvas::DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                                   float height) {
    Draw("drawimage",
         "drawimage " + ImageRef(image) + " " + Pair(x, y) + " " + Pair(width, height));
}

void TRecordingCanvas::DoDrawImagePart(const TCanvasImage& image, float x, float y, float width,
                                       float height, float sx, float sy, float sw, float sh) {
    // The target position and size come first, then those of the source part.
    Draw("drawimagepart", "drawimagepart " + ImageRef(image) + " " + Pair(x, y) + " " +
                              Pair(width, height) + " " + Pair(sx, sy) + " " + Pair(sw, sh));
}

void TRecordingCanvas::DoSetWorldTransform(const TMatrix& m) {
    // The four matrix coefficients are written row by row, followed by the offset.
    Record("worldtransform " + Num(m.M11) + " " + Num(m.M12) + " " + Num(m.M21) + " " + Num(m.M22) +
           " " + Num(m.Dx) + " " + Num(m.Dy));
}

void TRecordingCanvas::DoResetWorldTransform() {
    Record("resetworldtransform");
}

} // namespace tarnuk
