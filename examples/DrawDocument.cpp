#include "DrawDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "core/Colors.h"
#include "core/Files.h"
#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"
#include "render/ArchiveDrawing.h"
#include "render/Graph1.h"
#include "render/OldFormatDrawing.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk::examples {

namespace {

// The share of the picture the extents fill: the margin round them leaves room for the parts of
// texts above their base lines, which the extents do not hold.
constexpr double kFill = 0.85;

constexpr const char* kNestingTooLarge = "the block nesting is too large to lay out";

// The host's part of the shared state: the table, the renderer, the view window and the work
// folder point at this call's own objects while it draws, and are put back afterwards.
class TKeptHostState {
public:
    TKeptHostState() : gatt_(GAtt), graph1_(Graph1), temp_(TempFolder) {}
    ~TKeptHostState() {
        GAtt = gatt_;
        Graph1 = graph1_;
        TempFolder = temp_;
    }
    TKeptHostState(const TKeptHostState&) = delete;
    TKeptHostState& operator=(const TKeptHostState&) = delete;

private:
    TKeptView view_;
    TGraAtt* gatt_;
    TGraph1* graph1_;
    Text temp_;
};

// A folder of its own under the system's temporary folder, for the pictures a drawing carries
// and the copies the renderer makes of pictures it cannot open in place; removed with
// everything in it at the end.
class TWorkFolder {
public:
    TWorkFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "tarnuk_draw.XXXXXX").string();
        if (ec) pattern = "/tmp/tarnuk_draw.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~TWorkFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    // With a trailing "/".
    Text Folder() const { return FromPath(path_) + u"/"; }

private:
    std::filesystem::path path_;
};

// The file's modification time as the text variables read dates: local days since 1899-12-30.
double FileDate(const Text& name) {
    FileTimes times;
    if (!GetFileTimes(name, times)) return CurrentDateTime();
    return LocalDateTime(times.modification.tv_sec);
}

// The view window round the extents ExtMinX .. ExtMaxY, centred, at the zoom that fits them
// into width x height pixels. A box without size (an empty document, a single point) is taken
// 100 units wide.
void FitView(int32_t width, int32_t height) {
    double minX = ExtMinX, minY = ExtMinY, w = ExtMaxX - ExtMinX, h = ExtMaxY - ExtMinY;
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(w) || !std::isfinite(h) ||
        w < 0 || h < 0) {
        minX = minY = 0;
        w = h = 0;
    }
    if (w == 0 && h == 0) {
        minX -= 50;
        minY -= 50;
        w = h = 100;
    }
    const double cx = minX + w / 2, cy = minY + h / 2;
    // A box of no width (a vertical line) is fitted by its height alone, and so on.
    double zoom =
        std::min(w > 0 ? width * kFill / w : HUGE_VAL, h > 0 ? height * kFill / h : HUGE_VAL);
    if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1;
    ViewZoom = zoom;
    ViewLeft = cx - width / 2.0 / zoom;
    ViewRight = cx + width / 2.0 / zoom;
    ViewBottom = cy - height / 2.0 / zoom;
    ViewTop = cy + height / 2.0 / zoom;
    ViewBaseY = height;
}

// Checks and reads a document and measures it; false with a message when it is not of its kind
// or could not be read whole. An archive document's bound images go into the work folder.
template <class Doc>
bool ReadDocument(Doc& doc, const Text& input, const Text& work, const char* kind,
                  std::string& message) {
    constexpr bool archive = std::is_base_of_v<TArchiveBody, Doc>;
    if constexpr (archive) doc.BindImageFolder = work;
    if (!doc.FileCheck(input)) {
        message = std::string("not a ") + kind + " file";
        return false;
    }
    if (!doc.FileIn(input)) {
        if constexpr (archive) {
            if (doc.BlockTreeState == TBlockTreeState::TooLarge) {
                message = kNestingTooLarge;
                return false;
            }
        }
        message = "the file could not be read whole";
        return false;
    }
    if constexpr (archive) {
        if (!doc.GetMinMaxZahyo()) {
            message = kNestingTooLarge;
            return false;
        }
    } else {
        doc.GetMinMaxZahyo();
    }
    return true;
}

// Loads the document's layers, binds a canvas in the table's background colour, fits the view
// and draws the document whole.
template <class Doc>
bool Draw(const Doc& doc, const Text& input, const TDrawOptions& options, QImage& image,
          std::string& message) {
    doc.SetGAttLayer();
    TQtCanvas canvas(options.Width, options.Height, ArgbToColorRef(GAtt->BackColor), options.Path);
    if (canvas.Image().isNull()) {
        message = "no picture of that size can be made";
        return false;
    }
    TGraph1 renderer(&canvas, options.Path);
    Graph1 = &renderer;
    FitView(options.Width, options.Height);
    // The text variables read the date of the file; the host names no variables of its own.
    FileDateTime = FileDate(input);
    TextVarList.clear();
    TextVarCount = 0;
    GLDrawALL(doc);
    Graph1 = nullptr;
    image = canvas.Image();
    return true;
}

// Whether the input is a regular file that this process may open for reading; otherwise the
// reason: the readers themselves only tell that a file could not be read.
bool CanBeRead(const Text& input, std::string& message) {
    std::filesystem::path path;
    struct stat st {};
    if (!ToExactPath(input, path)) {
        message = "no such file";
        return false;
    }
    if (::stat(path.c_str(), &st) != 0) {
        message = errno == ENOENT ? std::string("no such file")
                                  : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        message = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        message = "not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

bool DrawDocumentFile(const Text& input, const TDrawOptions& options, QImage& image,
                      std::string& message) {
    if (options.Width < 1 || options.Height < 1 || options.Width > kMaxPicturePixels ||
        options.Height > kMaxPicturePixels) {
        message =
            "the picture must be 1 to " + std::to_string(kMaxPicturePixels) + " pixels each way";
        return false;
    }
    Text ext;
    try {
        ext = SystemLowerExtOf(input);
    } catch (const EFileError&) {
        message = "the name cannot name a file";
        return false;
    }
    if (!CanBeRead(input, message)) return false;
    TKeptHostState kept;
    TWorkFolder work;
    if (!work.Made()) {
        message = "no work folder could be made";
        return false;
    }
    TempFolder = work.Folder();

    // The table with its defaults, and the pens and line types of a new drawing, which a drawing
    // document replaces by its own.
    TGraAtt att;
    GAtt = &att;
    {
        auto pens = std::make_unique<TJwwData>();
        pens->DataDefaultSet();
        pens->FileColorSet();
        pens->FileLtypeSet();
    }
    att.DispMode = options.LineTypes ? 1 : 0;
    att.ShowAuxiliary = options.Auxiliary ? 1 : 0;
    att.ShowBasePoint = options.BasePoint ? 1 : 0;

    if (ext == u".jws") {
        auto doc = std::make_unique<TJwsData>();
        return ReadDocument(*doc, input, work.Folder(), ".jws", message) &&
               Draw(*doc, input, options, image, message);
    }
    if (ext == u".jww") {
        auto doc = std::make_unique<TJwwData>();
        // The reader takes the image tail and writes its pictures into the work folder.
        doc->BindImageExp = true;
        doc->BindImageExr = true;
        if (!ReadDocument(*doc, input, work.Folder(), ".jww", message)) return false;
        // The pictures the file carries, packed, unpacked beside themselves in the work folder.
        // A list entry whose name cannot name a file ends the unpacking; its pictures and those
        // after it are then not drawn.
        try {
            doc->BindImageExplode();
        } catch (const EFileError&) {
        }
        doc->FileColorSet();
        doc->FileLtypeSet();
        return Draw(*doc, input, options, image, message);
    }
    if (ext == u".jcf") {
        auto doc = std::make_unique<TJcfData>();
        return ReadDocument(*doc, input, work.Folder(), ".jcf", message) &&
               Draw(*doc, input, options, image, message);
    }
    if (ext == u".jwk") {
        auto doc = std::make_unique<TJwkData>();
        return ReadDocument(*doc, input, work.Folder(), ".jwk", message) &&
               Draw(*doc, input, options, image, message);
    }
    if (ext == u".jwc") {
        auto doc = std::make_unique<TJwcData>();
        return ReadDocument(*doc, input, work.Folder(), ".jwc", message) &&
               Draw(*doc, input, options, image, message);
    }
    message = "not one of the five kinds (.jws, .jww, .jcf, .jwk, .jwc)";
    return false;
}

} // namespace tarnuk::examples
