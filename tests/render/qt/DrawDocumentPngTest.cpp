// The example host draws documents of every kind, written by the library's own builders and
// writers, and the samples of examples/, each left as a picture in the build folder; the
// pictures must show the figure, not only the background. The program itself is run on a
// sample and on files it cannot read.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "DrawDocument.h"

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"
#include "render/Graph1.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

fs::path Dir() {
    const fs::path dir = fs::path(TARNUK_RENDER_PNG_DIR) / "documents";
    fs::create_directories(dir);
    return dir;
}

const Text Gothic = u"ＭＳ ゴシック";

// A frame with a diagonal, a circle with a point at its centre, a text, a green solid, a
// dimension and two instances of a cross, one of them doubled and turned.
template <class Doc>
bool BuildArchive(Doc& d) {
    bool ok = d.AddEntPre();
    const double frame[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ok = ok && d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[i + 1][0],
                                frame[i + 1][1]);
    ok = ok && d.AddEntLine(0, 0, 1, 3, 2, 0, 0, 0.0, 0.0, 100.0, 60.0) &&
         d.AddEntArc(0, 0, 0, 2, 1, 0, 0, 50.0, 30.0, 20.0, 1.0, 0.0, 360.0, 0.0) &&
         d.AddEntTen(0, 0, 0, 4, 0, 0, 0, 50.0, 30.0, 0.0, 1.0) &&
         d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 5.0, 64.0, 45.0, 64.0, 5.0, 5.0, 0.5, 0.0, Gothic,
                      u"曲線属性の見本") &&
         d.AddEntSolid(0, 0, 0, 10, 1, 0, 0, 0x00C000, 60.0, 40.0, 90.0, 40.0, 90.0, 55.0, 60.0,
                       55.0) &&
         d.AddEntSunpo(0, 0, 0, 1, 1, 0, 0, 0.0, -10.0, 100.0, -10.0, 1, 1, 0, 0, 0, 45.0, -9.0,
                       55.0, -9.0, 2.5, 2.5, 0.0, 0.0, Gothic, u"100") &&
         d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"十字") &&
         d.AddBlkLine(0, 0, 0, 0, 5, 1, 0, 0, -3.0, 0.0, 3.0, 0.0) &&
         d.AddBlkLine(0, 0, 0, 0, 5, 1, 0, 0, 0.0, -3.0, 0.0, 3.0) &&
         d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 20.0, 30.0, 1.0, 1.0, 0.0) &&
         d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 80.0, 30.0, 2.0, 2.0, 45.0);
    return ok && d.AddEntPost();
}

bool WriteJws(const Text& name) {
    TJwsData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}
bool WriteJww(const Text& name) {
    TJwwData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}
bool WriteJcf(const Text& name) {
    TJcfData d;
    d.DataDefaultSet();
    return BuildArchive(d) && d.FileOut(name, 600);
}

// A drawing of version 700 carrying a picture, packed, which a text shows 30 x 15 from (10, 10)
// inside a frame of 100 x 60: a picture of a red left half and a blue right half.
bool WriteJwwWithPicture(const Text& name) {
    const fs::path folder = Dir() / "picture-folder";
    fs::create_directories(folder);
    QImage halves(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    if (!halves.save(QString::fromStdString((folder / "halves.png").string()), "PNG")) return false;
    TJwwData d;
    d.DataDefaultSet();
    d.BindImageFolder = FromPath(folder) + u"/";
    bool ok = d.AddEntPre();
    const double frame[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ok = ok && d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[i + 1][0],
                                frame[i + 1][1]);
    ok = ok &&
         d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 10.0, 10.0, 40.0, 10.0, 1.0, 1.0, 0.0, 0.0, Gothic,
                      u"^@BM%temp%halves.png,30,15") &&
         d.AddEntPost();
    d.BindImageExr = true;
    d.BindImage = {{u"halves.png", 0, false}};
    d.BindImageN = 1;
    d.BindImagePack();
    return ok && d.BindImage[0].Fname == u"halves.png.gz" && d.FileOut(name, 700);
}

// The old formats: the frame, a circle, a point and a text; .jwk stores world values times its
// scale.
template <class Doc>
bool BuildOldFormat(Doc& d, double scale) {
    const auto s = [scale](double v) { return v * scale; };
    return d.AddEntPre() && d.AddEntLine(0, 0, 1, 1, 0, s(0), s(0), s(100), s(0)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(100), s(0), s(100), s(60)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(100), s(60), s(0), s(60)) &&
           d.AddEntLine(0, 0, 1, 1, 0, s(0), s(60), s(0), s(0)) &&
           d.AddEntArc(0, 0, 2, 1, 0, s(50), s(30), s(20), 1, 0, 360, 0) &&
           d.AddEntTen(0, 0, 4, 0, s(50), s(30)) &&
           d.AddEntMoji(0, 0, 5, 0, s(5), s(65), s(45), s(65), u"見本") && d.AddEntPost();
}
bool WriteJwk(const Text& name) {
    TJwkData d;
    d.DataDefaultSet();
    d.Enthd.scale = 10;
    return BuildOldFormat(d, 10) && d.FileOut(name);
}
bool WriteJwc(const Text& name) {
    TJwcData d;
    d.DataDefaultSet();
    return BuildOldFormat(d, 1) && d.AddEntVten(0, 0, 30, 30) && d.AddEntPost() && d.FileOut(name);
}

// Forty definitions, each inserting the next twice, inserted once: 2^40 instances in a small
// file, past the block tree's limits. The building's end refuses the tree; the writer still
// writes every definition.
bool WriteNestingPastTheLimits(const Text& name) {
    TJwsData d;
    d.DataDefaultSet();
    bool ok = d.AddEntPre();
    for (int i = 0; i < 40; ++i)
        ok = ok && d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"d");
    for (int i = 0; i < 39; ++i)
        ok = ok && d.AddBlkBlock(i, 0, 0, 0, 1, 1, 0, 0, i + 1, 0.0, 0.0, 1.0, 1.0, 0.0) &&
             d.AddBlkBlock(i, 0, 0, 0, 1, 1, 0, 0, i + 1, 1.0, 0.0, 1.0, 1.0, 0.0);
    ok = ok && d.AddBlkLine(39, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0) &&
         d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0);
    return ok && !d.AddEntPost() && d.FileOut(name, 600);
}

// The colours of the picture other than that of its top-left corner (the background), with
// the number of pixels that have one of them.
std::set<QRgb> Colours(const QImage& image, size_t& pixels) {
    std::set<QRgb> colours;
    pixels = 0;
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); p != background) {
                colours.insert(p);
                ++pixels;
            }
    return colours;
}

class DrawDocumentPng : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        SetStartValues();
    }

    // Draws the file with the host at 400 x 300 and saves the picture as `name`.png.
    QImage DrawAndSave(const Text& file, const std::string& name) {
        examples::TDrawOptions options;
        options.Width = 400;
        options.Height = 300;
        QImage image;
        std::string message;
        EXPECT_TRUE(examples::DrawDocumentFile(file, options, image, message)) << message;
        if (!image.isNull()) {
            EXPECT_TRUE(image.save(QString::fromStdString((Dir() / (name + ".png")).string())));
        }
        return image;
    }
};

TEST_F(DrawDocumentPng, GeneratedDocumentsOfEveryKind) {
    struct Case {
        const char* name;
        bool (*write)(const Text&);
    };
    for (const Case& c : {Case{"generated.jws", WriteJws}, Case{"generated.jww", WriteJww},
                          Case{"generated.jcf", WriteJcf}, Case{"generated.jwk", WriteJwk},
                          Case{"generated.jwc", WriteJwc}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = Dir() / c.name;
        ASSERT_TRUE(c.write(file.u16string()));
        const QImage image = DrawAndSave(file.u16string(), c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 400);
        EXPECT_EQ(image.height(), 300);
        size_t pixels = 0;
        const std::set<QRgb> colours = Colours(image, pixels);
        // The frame alone, fitted into 85 % of the width, is some 1000 pixels long; the pens of
        // a new drawing give the parts more than one colour.
        EXPECT_GT(pixels, 1000u);
        EXPECT_GT(colours.size(), 1u);
        // The figure is fitted: nothing of it on the picture's outer rows and columns.
        size_t edge = 0;
        for (int x = 0; x < image.width(); ++x)
            edge += (image.pixel(x, 0) != image.pixel(0, 0)) +
                    (image.pixel(x, image.height() - 1) != image.pixel(0, 0));
        EXPECT_EQ(edge, 0u);
    }
}

TEST_F(DrawDocumentPng, DrawingWithItsOwnPicture) {
    const fs::path file = Dir() / "picture.jww";
    ASSERT_TRUE(WriteJwwWithPicture(file.u16string()));
    const QImage image = DrawAndSave(file.u16string(), "picture.jww");
    ASSERT_FALSE(image.isNull());
    // The picture, unpacked from the file, fills 30 x 15 of the 100 x 60 frame: some 5000
    // pixels at 3.4 pixels per unit, half of them red, half blue.
    size_t red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 2000u);
    EXPECT_GT(blue, 2000u);
}

TEST_F(DrawDocumentPng, SamplesOfTheExamples) {
    for (const char* name : {"sample.jws", "sample.jwk"}) {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(TARNUK_EXAMPLES_DIR) / name;
        const QImage image = DrawAndSave(file.u16string(), name);
        ASSERT_FALSE(image.isNull());
        size_t pixels = 0;
        Colours(image, pixels);
        EXPECT_GT(pixels, 1000u);
    }
}

TEST_F(DrawDocumentPng, FilesThatCannotBeReadGiveMessages) {
    const fs::path dir = Dir();
    ASSERT_TRUE(WriteJws((dir / "whole.jws").u16string()));
    // The same bytes under the name of another kind and under a name of no kind, and damaged.
    fs::copy_file(dir / "whole.jws", dir / "symbol-named.jww",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "whole.jws", dir / "symbol-named.txt",
                  fs::copy_options::overwrite_existing);
    {
        // A class name the reader does not know ends the read.
        std::ifstream in(dir / "whole.jws", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find("CDataEnko");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 5] = 'X';
        std::ofstream out(dir / "unknown-class.jws", std::ios::binary);
        out << bytes;
    }
    fs::create_directories(dir / "folder.jws");
    fs::remove(dir / "locked.jws");
    fs::copy_file(dir / "whole.jws", dir / "locked.jws");
    fs::permissions(dir / "locked.jws", fs::perms::none);
    ASSERT_TRUE(WriteNestingPastTheLimits((dir / "past-the-limits.jws").u16string()));
    // The superuser opens any file: a file without permissions is then no refused one.
    const bool permissionsBind = ::geteuid() != 0;
    struct Case {
        const char* name;
        Text file;
        int32_t width;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing", (dir / "missing.jws").u16string(), 400, "no such file"},
        {"a folder", (dir / "folder.jws").u16string(), 400, "is a folder, not a file"},
        {"may not be read", (dir / "locked.jws").u16string(), 400,
         "cannot be opened: Permission denied"},
        {"nesting past the limits", (dir / "past-the-limits.jws").u16string(), 400,
         "the block nesting is too large to lay out"},
        {"another kind", (dir / "symbol-named.jww").u16string(), 400, "not a .jww file"},
        {"no kind", (dir / "symbol-named.txt").u16string(), 400,
         "not one of the five kinds (.jws, .jww, .jcf, .jwk, .jwc)"},
        {"an unknown class", (dir / "unknown-class.jws").u16string(), 400,
         "the file could not be read whole"},
        {"no width", (dir / "whole.jws").u16string(), 0,
         "the picture must be 1 to 20000 pixels each way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!permissionsBind && c.file == (dir / "locked.jws").u16string()) continue;
        examples::TDrawOptions options;
        options.Width = c.width;
        QImage image(2, 2, QImage::Format_RGB32);
        std::string message;
        TGraAtt* const gatt = GAtt;
        TGraph1* const graph1 = Graph1;
        EXPECT_FALSE(examples::DrawDocumentFile(c.file, options, image, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(image.width(), 2); // left as it was
        EXPECT_EQ(GAtt, gatt);
        EXPECT_EQ(Graph1, graph1);
    }
}

// Runs the program in a folder of its own, the way a user does from a shell: without
// XDG_RUNTIME_DIR (as in a session without a desktop login), in the C locale so that the system's
// reasons read as written here, with stderr kept.
class TProgramRun {
public:
    explicit TProgramRun(const fs::path& folder) : folder_(folder) {
        fs::create_directories(folder_ / "tmp");
        // Sticky and open to all, as /tmp is: another user's run makes its runtime folder too.
        fs::permissions(folder_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    }

    // The exit code (-1 when it did not exit), with stderr in Stderr(). With `otherUser`, the
    // superuser runs the program as the user nobody, for whom permissions bind.
    int Run(const std::string& args, bool otherUser = false) {
        const std::string command = "cd '" + folder_.string() + "' && env -u XDG_RUNTIME_DIR " +
                                    "LC_ALL=C TMPDIR='" + (folder_ / "tmp").string() + "' " +
                                    (otherUser ? kAsNobody : "") + "'" + TARNUK_DRAW_PROGRAM +
                                    "' " + args + " 2>'" + (folder_ / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(folder_ / "stderr.txt");
        stderr_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Stderr() const { return stderr_; }

    // Whether the user nobody can run the program here (the build folder, the sanitizers' files
    // and this folder must be open to them).
    bool OtherUserCanRun() { return Run("", true) == 2 && Stderr().find("usage:") == 0; }

private:
    static constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::path folder_;
    std::string stderr_;
};

std::string Content(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program's outcomes for good and wrong command lines: the exit code and the one line it
// prints on stderr (nothing for a picture written). It never writes over its input, leaves no
// temporary file behind, and writes nothing where it refuses.
TEST_F(DrawDocumentPng, TheProgram) {
    const fs::path dir = Dir() / "program";
    if (fs::exists(dir / "read-only")) fs::permissions(dir / "read-only", fs::perms::owner_all);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string sample = Content(fs::path(TARNUK_EXAMPLES_DIR) / "sample.jws");
    std::ofstream(dir / "v.jws", std::ios::binary) << sample;
    // A name as a Windows archive unpacks it: Shift JIS bytes (テスト.jws), not UTF-8.
    std::ofstream(dir / "\x83\x65\x83\x58\x83\x67.jws", std::ios::binary) << sample;
    fs::create_symlink("v.jws", dir / "link.png");
    fs::create_hard_link(dir / "v.jws", dir / "hard.png");
    fs::create_directories(dir / "folder.jws");
    fs::create_directories(dir / "folder.png");
    fs::create_directories(dir / "read-only");
    fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(dir / "locked.jws", std::ios::binary) << sample;
    fs::permissions(dir / "locked.jws", fs::perms::none);
    ASSERT_TRUE(WriteNestingPastTheLimits((dir / "past-the-limits.jws").u16string()));
    // What a run that refuses must not leave behind.
    const std::set<std::string> laidOut = {"v.jws",      "link.png",
                                           "hard.png",   "folder.jws",
                                           "folder.png", "read-only",
                                           "locked.jws", "past-the-limits.jws",
                                           "tmp",        "\x83\x65\x83\x58\x83\x67.jws"};

    TProgramRun program(dir);
    const std::string programPath = TARNUK_DRAW_PROGRAM;
    // Permissions bind the superuser only as another user.
    const bool root = ::geteuid() == 0;
    const bool otherUser = root && program.OtherUserCanRun();

    struct Case {
        const char* name;
        std::string args;
        int exit;
        std::string message;           // the end of the line on stderr; empty: stderr stays empty
        const char* written = nullptr; // the picture made
        int width = 0, height = 0;
        bool permissions = false; // needs a user for whom permissions bind
    };
    const std::string range = "WIDTH and HEIGHT must each be 1 to 20000 pixels";
    const std::string png = "the picture is written as PNG only: OUTPUT must end in .png";
    const std::string unwritten = "the picture could not be written: ";
    const std::vector<Case> cases = {
        {"a picture", "v.jws out.png 320 200", 0, "", "out.png", 320, 200},
        {"the default size", "v.jws default.png", 0, "", "default.png", 1200, 900},
        {"names that are not UTF-8", "'\x83\x65\x83\x58\x83\x67.jws' '\x90\x7D\x8C\x60.png' 32 20",
         0, "", "\x90\x7D\x8C\x60.png", 32, 20},
        {"the largest width, the smallest height", "v.jws edge.PNG 20000 1", 0, "", "edge.PNG",
         20000, 1},
        {"the same name", "v.jws v.jws", 2, "v.jws: the output is the input file"},
        {"the same file by ./", "v.jws ./v.jws", 2, "./v.jws: the output is the input file"},
        {"the same file by its whole path", "v.jws '" + (dir / "v.jws").string() + "'", 2,
         (dir / "v.jws").string() + ": the output is the input file"},
        {"a link to the input", "v.jws link.png", 2, "link.png: the output is the input file"},
        {"a hard link of the input", "v.jws hard.png", 2, "hard.png: the output is the input file"},
        {"a width of 0", "v.jws out0.png 0 200", 2, range},
        {"a negative width", "v.jws out0.png -5 200", 2, range},
        {"a height past the largest", "v.jws out0.png 200 20001", 2, range},
        {"a number past any", "v.jws out0.png 99999999999999999999 200", 2, range},
        {"no number", "v.jws out0.png 12px 200", 2,
         "WIDTH and HEIGHT must be whole numbers of pixels"},
        {"another picture format", "v.jws out.jpg", 2, "out.jpg: " + png},
        {"no extension", "v.jws out", 2, "out: " + png},
        {"a missing input", "missing.jws out0.png", 1, "missing.jws: no such file"},
        {"a folder as input", "folder.jws out0.png", 1, "folder.jws: is a folder, not a file"},
        {"an input that may not be read", "locked.jws out0.png", 1,
         "locked.jws: cannot be opened: Permission denied", nullptr, 0, 0, true},
        {"nesting past the limits", "past-the-limits.jws out0.png", 1,
         "past-the-limits.jws: the block nesting is too large to lay out"},
        {"an output in a missing folder", "v.jws missing/out.png", 1,
         "missing/out.png: " + unwritten + "No such file or directory"},
        {"an output that is a folder", "v.jws folder.png", 1,
         "folder.png: " + unwritten + "Is a directory"},
        {"an output under a file", "v.jws v.jws/out.png", 1,
         "v.jws/out.png: " + unwritten + "Not a directory"},
        {"an output in a read-only folder", "v.jws read-only/out.png", 1,
         "read-only/out.png: " + unwritten + "Permission denied", nullptr, 0, 0, true},
        {"no output", "v.jws", 2, "usage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.permissions && root && !otherUser) {
            std::printf("[ SKIPPED  ] %s: the user nobody cannot run the program here\n", c.name);
            continue;
        }
        EXPECT_EQ(program.Run(c.args, c.permissions && root), c.exit);
        // The one line of the message, nothing beside it (nothing at all for a picture written).
        const std::string line = c.message.empty()        ? ""
                                 : c.message == "usage: " ? "usage: " + programPath +
                                                                " INPUT OUTPUT.png [WIDTH HEIGHT]\n"
                                                          : programPath + ": " + c.message + "\n";
        EXPECT_EQ(program.Stderr(), line);
        EXPECT_EQ(Content(dir / "v.jws"), sample);
        EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            if (!laidOut.count(e.path().filename().string()) && e.path().filename() != "stderr.txt")
                left.insert(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(dir / "read-only"))
            left.insert(e.path().filename().string());
        if (c.written) {
            EXPECT_TRUE(left.count(c.written)) << c.written;
            QImage image;
            ASSERT_TRUE(
                image.loadFromData(QByteArray::fromStdString(Content(dir / c.written)), "PNG"));
            EXPECT_EQ(image.width(), c.width);
            EXPECT_EQ(image.height(), c.height);
            fs::remove(dir / c.written);
            left.erase(c.written);
        }
        EXPECT_EQ(left, std::set<std::string>{});
    }
    // The runs made their runtime folder, closed to others, and Qt had nothing to say of it.
    const fs::path runtime = dir / "tmp" / ("tarnuk-runtime-" + std::to_string(::geteuid()));
    EXPECT_EQ(fs::status(runtime).permissions(), fs::perms::owner_all);
}

} // namespace
} // namespace tarnuk
