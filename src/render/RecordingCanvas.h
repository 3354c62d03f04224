#pragma once

// A canvas that draws nothing and records every call with its exact arguments, one call per line
// of text, for tests to compare:
//
//   setpen C S W            pencolor C        penstyle S        penwidth W
//   setbrush C S            brushcolor C      brushstyle S      fillcolor A
//   fontname NAME           fontstyle B       fontcolor C
//   font H W ESC ORI WEIGHT ITALIC UNDERLINE STRIKEOUT CHARSET FACE
//   moveto X Y              lineto X Y        textout X Y TEXT
//   fillpolygon x,y x,y ...
//   loadimage PATH #N WxH   (or: loadimage PATH failed)
//   drawimage #N x,y w,h    drawimagepart #N x,y w,h sx,sy sw,sh      releaseimage #N
//   worldtransform M11 M12 M21 M22 DX DY                               resetworldtransform
//
// Colours C are 0x00BBGGRR and fill colours A 0xAARRGGBB (upper-case hexadecimal, eight digits);
// styles are the renderer's numbers; pixel positions are integers; float values are the shortest
// decimal text that reads back as the same single-precision value; texts are UTF-8.
//
// Pictures come from a table of paths set by the test instead of files.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "render/Canvas.h"

namespace tarnuk {

class TRecordingCanvas : public TCanvas {
public:
    enum class TImageFailure { None, Always, FirstTry };

    // The picture at path has this size; opening it fails always, or only the first time.
    void AddImage(const Text& path, int32_t width, int32_t height,
                  TImageFailure failure = TImageFailure::None);

    // A drawing call whose log word is named here throws TCanvasError after it is recorded
    // ("lineto", "fillpolygon", "textout", "drawimage", "drawimagepart").
    void FailOn(const std::string& word) { FailWords_.insert(word); }

    const std::vector<std::string>& Calls() const { return Calls_; }
    // The calls, each followed by a newline.
    std::string Log() const;
    void Clear() { Calls_.clear(); }

protected:
    void DoSetPen(int32_t color, TPenStyle style, int32_t width) override;
    void DoSetPenColor(int32_t color) override;
    void DoSetPenStyle(TPenStyle style) override;
    void DoSetPenWidth(int32_t width) override;
    void DoSetBrush(int32_t color, TBrushStyle style) override;
    void DoSetBrushColor(int32_t color) override;
    void DoSetBrushStyle(TBrushStyle style) override;
    void DoSetFillColor(uint32_t argb) override;
    void DoSetFontName(const Text& name) override;
    void DoSetFontStyle(int32_t style) override;
    void DoSetFont(const TLogFont& font) override;
    void DoSetFontColor(int32_t color) override;
    void DoMoveTo(int32_t x, int32_t y) override;
    void DoLineTo(int32_t fromX, int32_t fromY, int32_t x, int32_t y) override;
    void DoTextOut(int32_t x, int32_t y, const Text& text) override;
    void DoFillPolygon(std::span<const TGPPointF> points) override;
    std::unique_ptr<TCanvasImage> DoLoadImage(const Text& path) override;
    void DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                     float height) override;
    void DoDrawImagePart(const TCanvasImage& image, float x, float y, float width, float height,
                         float sx, float sy, float sw, float sh) override;
    void DoSetWorldTransform(const TMatrix& m) override;
    void DoResetWorldTransform() override;

private:
    struct TImageEntry {
        int32_t Width = 0;
        int32_t Height = 0;
        TImageFailure Failure = TImageFailure::None;
        bool Tried = false;
    };

    void Record(std::string line);
    void Draw(const std::string& word, std::string line);

    std::vector<std::string> Calls_;
    std::set<std::string> FailWords_;
    std::map<Text, TImageEntry> Images_;
    int32_t ImageSerial_ = 0;
};

} // namespace tarnuk
