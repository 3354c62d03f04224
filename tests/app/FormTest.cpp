#include "app/Form1.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include <unistd.h>

#include "app/ShellServices.h"
#include "core/Files.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/TextUtil.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

class FakeShell : public TShellServices {
public:
    Text desktop, documents;
    std::deque<bool> escapes; // one answer per poll; false when empty
    bool browseAccepts = false;
    Text browseFolder;
    int browseCalls = 0;
    std::vector<Text> openFiles;
    bool openAccepts = false;
    int32_t openIndex = 1;
    TOpenFileRequest lastRequest;
    std::vector<Text> messages;
    int batches = 0;
    bool inBatch = false;
    std::function<void()> onPoll; // run at each escape poll, as events reach the window there
    std::function<bool(QWidget*)> browseDialog; // stands in for the folder dialog when set

    Text DesktopFolder() override { return desktop; }
    Text DocumentsFolder() override { return documents; }
    bool EscapeDown() override {
        EXPECT_TRUE(inBatch);
        if (onPoll) onPoll();
        if (escapes.empty()) return false;
        const bool e = escapes.front();
        escapes.pop_front();
        return e;
    }
    void BatchStarted() override {
        ++batches;
        inBatch = true;
    }
    void BatchEnded() override { inBatch = false; }
    bool BrowseForFolder(QWidget* parent, const Text&, const Text&, Text& folder) override {
        ++browseCalls;
        if (browseDialog && !browseDialog(parent)) return false;
        if (!browseAccepts) return false;
        folder = browseFolder;
        return true;
    }
    bool OpenFiles(QWidget*, const TOpenFileRequest& request, std::vector<Text>& files,
                   int32_t& index) override {
        lastRequest = request;
        if (!openAccepts) return false;
        files = openFiles;
        index = openIndex;
        return true;
    }
    void ShowMessage(QWidget*, const Text& text) override { messages.push_back(text); }
};

Text T(const fs::path& p) {
    return FromPath(p);
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A symbol file with a line, an arc, a point, a text, a dimension and a block with one member.
void MakeJws(const fs::path& path, bool utf16 = false, int32_t ver = 600) {
    InitJwwDefaults();
    TJwsData d;
    d.DataDefaultSet();
    d.Enthd.jwVer = ver;
    auto attr = [](uint32_t group) { return TEntJwwAttr{group, 1, 2, 0, 1, 2, 0}; };
    d.EntLine = {TEntJwwLine{attr(5), 0, 0, 10, 0}};
    d.EntLineN = 1;
    TEntJwwEnko arc;
    arc.att = attr(7);
    arc.dHankei = 3;
    arc.dHenpeiRitsu = 1;
    arc.bZenEnFlg = 1;
    d.EntEnko = {arc};
    d.EntEnkoN = 1;
    TEntJwwTen pt;
    pt.att = attr(0);
    d.EntTen = {pt};
    d.EntTenN = 1;
    TEntJwwMoji text;
    text.att = attr(9);
    text.str = utf16 ? u"\u00E9文字" : u"文字";
    text.dSizeX = text.dSizeY = 2.5;
    d.EntMoji = {text};
    d.EntMojiN = 1;
    TEntJwwSunpo dim;
    dim.att = attr(3);
    dim.Sen = TEntJwwLine{attr(3), 0, 0, 10, 0};
    dim.Moji = text;
    dim.Moji.str = u"10";
    d.EntSunpo = {dim};
    d.EntSunpoN = 1;
    TEntJwwBlock ins;
    ins.att = attr(4);
    ins.dBairitsuX = ins.dBairitsuY = 1;
    ins.nNumber = 1;
    d.EntBlock = {ins};
    d.EntBlockN = 1;
    TEntJwwBlockDef def;
    def.att = attr(8);
    def.nNumber = 1;
    def.strName = u"部品";
    def.mLine = {TEntJwwLine{attr(6), 0, 0, 1, 1}};
    def.mLineN = 1;
    def.mNo = {{EntTypeLine, 0}};
    def.N = 1;
    d.EntBlockDef = {def};
    d.EntBlockDefN = d.Enthd.n2 = 1;
    d.EntNo = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}};
    d.Enthd.n1 = 6;
    d.MakeBlockTree();
    d.SetFileOutOption(utf16 ? 32 : 0);
    ASSERT_TRUE(d.FileOut(T(path), ver));
}

void MakeJwk(const fs::path& path) {
    InitJwcDefaults();
    TJwkData k;
    k.DataDefaultSet();
    ASSERT_TRUE(k.AddEntPre());
    ASSERT_TRUE(k.AddEntLine(1, 2, 3, 1, 0, 0, 0, 100, 50));
    ASSERT_TRUE(k.AddEntArc(0, 0, 2, 1, 0, 10, 10, 5, 1, 0, 90, 0));
    ASSERT_TRUE(k.AddEntMoji(0, 1, 3, 0, 0, 0, 20, 0, u"文字"));
    ASSERT_TRUE(k.AddEntTen(0, 0, 1, 0, 5, 5));
    ASSERT_TRUE(k.AddEntPost());
    ASSERT_TRUE(k.FileOut(T(path)));
}

class Form : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.Path();
        fs::create_directories(root / "prog");
        fs::create_directories(root / "docs");
        fs::create_directories(root / "src");
        program = root / "prog" / "tarnuk";
        shell.desktop = T(root / "Desktop");
        shell.documents = T(root / "docs");
    }
    void TearDown() override { form.reset(); }

    TForm1& Open(std::vector<Text> args = {}) {
        form = std::make_unique<TForm1>(shell, T(program), std::move(args));
        form->show();
        return *form;
    }

    fs::path Dat() const { return root / "prog" / "tarnuk.dat"; }

    void WriteSettings(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines)
            s += l + "\r\n";
        WriteBytes(Dat(), s);
    }

    std::vector<std::string> SettingsLines() { return SettingsLines(Dat()); }
    std::vector<std::string> SettingsLines(const fs::path& file) {
        const std::string s = ReadText(file);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i; (i = s.find("\r\n", start)) != std::string::npos; start = i + 2)
            lines.push_back(s.substr(start, i - start));
        return lines;
    }

    int Selected() const {
        for (int i = 0; i < 5; ++i)
            if (form->RadioButtonFl[i]->isChecked()) return i;
        return -1;
    }

    testing::TTestFolder folder;
    fs::path root, program;
    FakeShell shell;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form, ControlsAndTheirStartStates) {
    TForm1& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tarnuk Ver.1.10"));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.GroupBoxFold->title(), QStringLiteral("保存先(&F)"));
    const char16_t* radios[5] = {u"デスクトップ", u"マイドキュメント", u"元ファイルのフォルダ",
                                 u"指定フォルダ", u"毎回指定"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.RadioButtonFl[i]->text(), ToQString(radios[i]));
    EXPECT_EQ(f.RadioButtonFl[0]->geometry(), QRect(3, 19, 113, 31));
    EXPECT_EQ(f.EditFl1->geometry(), QRect(118, 53, 288, 26));
    EXPECT_EQ(f.ButtonFl1->geometry(), QRect(412, 54, 47, 26));
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(f.EditFl1->isEnabled());
    EXPECT_FALSE(f.ButtonFl1->isEnabled());
    EXPECT_EQ(f.ButtonFl1->text(), QStringLiteral("参照"));
    EXPECT_EQ(f.Label3->text(),
              QStringLiteral("ここをクリックして変換するファイルを選択して下さい。"));
    EXPECT_FALSE(f.Label1->isVisible());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_EQ(f.PageControl1->tabPosition(), QTabWidget::South);
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("設定(&S)"));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("ログ(&L)"));
    EXPECT_EQ(
        f.StatusBar1->currentMessage(),
        QStringLiteral("※保存先フォルダに同じ名前のファイルが存在する場合は名前に枝番が付きます"));
    EXPECT_EQ(f.ComboBoxSc1->itemText(0), QStringLiteral("Windows"));
    EXPECT_EQ(f.ComboBoxSc1->currentText(), QStringLiteral("Windows"));
    EXPECT_EQ(FromQString(f.LabelPreFolder->text()), T(root / "prog") + u"/");
    EXPECT_TRUE(fs::is_directory(root / "prog" / "TEMP"));
    EXPECT_EQ(f.size(), QSize(464, 442));

    // The fixed-folder button enables the edit field and the browse button.
    f.RadioButtonFl[3]->click();
    EXPECT_TRUE(f.EditFl1->isEnabled());
    EXPECT_TRUE(f.ButtonFl1->isEnabled());
    f.RadioButtonFl[4]->click();
    EXPECT_FALSE(f.EditFl1->isEnabled());
    EXPECT_EQ(Selected(), 4);
}

std::string Ascii(const Text& t) {
    return std::string(t.begin(), t.end());
}

TEST_F(Form, SettingsAreReadBack) {
    const Text folder = u"/tmp/\u00E9\U0001F600フォルダ/";
    fs::create_directories(root / "pre");
    WriteSettings({"10", "20", "600", "500", "0", "0", "0", "1", "0", Ascii(TextToUtf8Hex(folder)),
                   Ascii(TextToUtf8Hex(T(root / "src") + u"/")),
                   Ascii(TextToUtf8Hex(T(root / "pre") + u"/")), "3", "NoSuchStyle"});
    TForm1& f = Open();
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(f.EditFl1->isEnabled());
    EXPECT_EQ(FromQString(f.EditFl1->text()), folder);
    EXPECT_EQ(FromQString(f.Label1->text()), T(root / "src") + u"/");
    EXPECT_EQ(FromQString(f.LabelPreFolder->text()), T(root / "pre") + u"/");
    EXPECT_EQ(f.FilterIndex(), 3);
    EXPECT_EQ(f.StyleName(), u"Windows"); // an unknown style falls back
    EXPECT_EQ(f.size(), QSize(600 - 16, 500 - 38));

    // Written back from the live state: the folder outside the code page survives as hexadecimal.
    form->close();
    const auto lines = SettingsLines();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[7], "1");
    EXPECT_EQ(lines[4], "0");
    EXPECT_EQ(lines[9], Ascii(TextToUtf8Hex(folder)));
    EXPECT_EQ(lines[12], "3");
    EXPECT_EQ(lines[13], "Windows");
    EXPECT_EQ(Utf8HexToText(Text(lines[9].begin(), lines[9].end())), folder);
}

TEST_F(Form, BadSettingLinesGiveTheDefaults) {
    fs::create_directories(root / "pre");
    WriteSettings(
        {"left", "", "12px", "$1F4", "0", "1", "0", "0", "0", "41ZZ", "4", "", "many", ""});
    TForm1& f = Open();
    // The file states the outer rectangle of a nominal 8 + 8 by 30 + 8 frame.
    EXPECT_EQ(f.geometry(), QRect(50 + 8, 50 + 30, 480 - 16, 500 - 38)); // "$1F4" is 500
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(f.EditFl1->text().isEmpty()); // not wholly hexadecimal: not "A"
    EXPECT_TRUE(f.Label1->text().isEmpty());
    EXPECT_EQ(FromQString(f.LabelPreFolder->text()), T(root / "prog") + u"/");
    EXPECT_EQ(f.FilterIndex(), 1);
    EXPECT_EQ(f.StyleName(), u"Windows");
    form.reset();

    // A folder line with a zero byte names nothing; one that is not UTF-8 names a folder by its
    // bytes. Numbers out of range.
    WriteSettings(
        {"0", "0", "-7", "0", "0", "0", "1", "0", "0", "00", "C328", "2f746d70", "5", ""});
    Open();
    EXPECT_EQ(form->size(), QSize(480 - 16, 480 - 38));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(form->EditFl1->text().isEmpty());
    EXPECT_EQ(FromQString(form->Label1->text()), NameFromBytes("\xC3\x28"));
    EXPECT_EQ(FromQString(form->LabelPreFolder->text()), u"/tmp"); // lower or upper case alike
    EXPECT_EQ(form->FilterIndex(), 1);
}

TEST_F(Form, EverySettingsFileGivesOneDestinationAndUsableValues) {
    const Text app = T(root / "prog") + u"/";
    const Text fixed = T(root / "fixed") + u"/";
    const std::string hex = Ascii(TextToUtf8Hex(fixed));
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> lines; // none: no settings file
        int selected;
        QSize size;
        Text editText;
        Text preFolder;
        int32_t filter;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0, {464, 442}, u"", app, 1},
        {"empty", std::vector<std::string>{}, 0, {464, 442}, u"", app, 1},
        {"empty destination lines",
         std::vector<std::string>{"50", "50", "480", "480", "", "", "", "", "", "", "", "", "2"},
         0,
         {464, 442},
         u"",
         app,
         2},
        {"garbage",
         std::vector<std::string>{"x", "-", "0", "-500", "yes", "no", "2", "?", "1 ", "QQ", "Z",
                                  "G0", "0", "\x01"},
         0,
         {464, 442},
         u"",
         app,
         1},
        {"none chosen",
         std::vector<std::string>{"50", "50", "480", "480", "0", "0", "0", "0", "0"},
         0,
         {464, 442},
         u"",
         app,
         1},
        {"two chosen: the first",
         std::vector<std::string>{"50", "50", "480", "480", "0", "1", "0", "1", "0", hex},
         1,
         {464, 442},
         fixed,
         app,
         1},
        {"valid",
         std::vector<std::string>{"50", "50", "500", "500", "0", "0", "0", "1", "0", hex, "", hex,
                                  "4", "Windows"},
         3,
         {484, 462},
         fixed,
         fixed,
         4},
    };
    for (const Case& c : cases) {
        fs::remove(Dat());
        if (c.lines) WriteSettings(*c.lines);
        TForm1& f = Open();
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(f.EditFl1->isEnabled(), c.selected == 3) << c.name;
        EXPECT_EQ(f.ButtonFl1->isEnabled(), c.selected == 3) << c.name;
        EXPECT_EQ(f.size(), c.size) << c.name;
        EXPECT_EQ(FromQString(f.EditFl1->text()), c.editText) << c.name;
        EXPECT_EQ(FromQString(f.LabelPreFolder->text()), c.preFolder) << c.name;
        EXPECT_EQ(f.FilterIndex(), c.filter) << c.name;
        EXPECT_EQ(f.StyleName(), u"Windows") << c.name;
        // Written back as one choice.
        form->close();
        form.reset();
        const auto lines = SettingsLines();
        ASSERT_EQ(lines.size(), 14u) << c.name;
        std::vector<std::string> flags(5, "0");
        flags[static_cast<size_t>(c.selected)] = "1";
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 9), flags) << c.name;
    }
}

// The window's outer rectangle with the nominal frame the settings file speaks of.
QRect NominalOuter(const QWidget& w) {
    return w.geometry().adjusted(-8, -30, 8, 8);
}

TEST_F(Form, GeometryRoundTripsWhateverTheFrame) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> saved;
    } cases[] = {
        {{"120", "70", "500", "470"}, {"120", "70", "500", "470"}},
        {{"0", "0", "480", "480"}, {"0", "0", "480", "480"}},
        // Off the screen's top left: moved onto it, then kept there.
        {{"-300", "-20", "480", "480"}, {"0", "0", "480", "480"}},
    };
    for (const auto& c : cases) {
        WriteSettings(c.lines);
        for (int cycle = 0; cycle < 3; ++cycle) {
            TForm1& f = Open();
            QCoreApplication::processEvents();
            // The platform's frame is not the nominal one, so a save of the frame would drift.
            EXPECT_NE(f.frameGeometry().size() - f.geometry().size(), QSize(16, 38));
            EXPECT_TRUE(area.contains(NominalOuter(f)));
            form->close();
            form.reset();
            const auto lines = SettingsLines();
            ASSERT_EQ(lines.size(), 14u);
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), c.saved)
                << c.lines[0] << " cycle " << cycle;
        }
    }
}

TEST_F(Form, AnySettingsNumbersGiveAnOnScreenWindowOfLegalSize) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::mt19937 random(21);
    std::string noise;
    for (int i = 0; i < 300; ++i)
        noise += static_cast<char>(random() & 0xFF);
    const std::vector<std::string> files = {
        "-2147483648\r\n-2147483648\r\n-2147483648\r\n-2147483648\r\n",
        "2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n",
        "$7FFFFFFF\r\n$80000000\r\n$FFFFFFFF\r\n$80000001\r\n",
        "-50\r\n-5000\r\n-1\r\n-480\r\n",
        "0\r\n0\r\n0\r\n0\r\n",
        "30000\r\n30000\r\n30000\r\n30000\r\n",
        "790\r\n590\r\n1\r\n1\r\n",
        noise,
    };
    for (const std::string& file : files) {
        WriteBytes(Dat(), file);
        TForm1& f = Open();
        const QSize minimum = f.minimumSizeHint();
        EXPECT_TRUE(area.contains(NominalOuter(f))) << file.substr(0, 40);
        EXPECT_GE(f.width(), minimum.width());
        EXPECT_GE(f.height(), minimum.height());
        EXPECT_GE(f.FilterIndex(), 1);
        EXPECT_LE(f.FilterIndex(), 4);
        form.reset();
    }
}

// The controls that are not inside the settings page's scroll area, each of which must be shown
// whole.
std::vector<QWidget*> PlacedControls(TForm1& f) {
    std::vector<QWidget*> controls = {f.GroupBoxFold,   f.EditFl1,      f.ButtonFl1,
                                      f.LabelPreFolder, f.Panel1,       f.Label2,
                                      f.Label3,         f.PageControl1, f.StatusBar1};
    controls.insert(controls.end(), f.RadioButtonFl.begin(), f.RadioButtonFl.end());
    return controls;
}

void ExpectEveryControlShown(TForm1& f, const std::string& what) {
    for (QWidget* w : PlacedControls(f)) {
        const QRect inWindow(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_TRUE(f.rect().contains(inWindow))
            << what << ": " << w->metaObject()->className() << " "
            << FromQString(w->objectName()).size() << " at " << inWindow.x() << "," << inWindow.y()
            << " " << inWindow.width() << "x" << inWindow.height() << " in " << f.width() << "x"
            << f.height();
        // Not cut by the control that holds it either.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << what << ": " << w->metaObject()->className() << " at " << w->x() << "," << w->y()
            << " " << w->width() << "x" << w->height();
        EXPECT_FALSE(w->geometry().isEmpty()) << what;
    }
}

TEST_F(Form, TheSmallestWindowShowsEveryControl) {
    for (const char* size : {"-2147483648", "-500", "1", "200", "$80000000"}) {
        WriteSettings({"50", "50", size, size});
        TForm1& f = Open();
        QCoreApplication::processEvents();
        ExpectEveryControlShown(f, std::string("restored from ") + size);
        EXPECT_GE(f.width(), f.GroupBoxFold->minimumWidth());
        // Resized by the user as small as it goes.
        f.resize(1, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.size(), f.minimumSize());
        ExpectEveryControlShown(f, std::string("resized from ") + size);
        form.reset();
    }
}

// Another copy of the program saves its settings (a new file renamed over the name) while they
// are read, twice over: they are read again and give the last copy's settings, not the defaults
// that the close would then save over them.
TEST_F(Form, SettingsSavedByAnotherCopyWhileReadAreReadAgain) {
    TForm1& f = Open();
    WriteSettings({"50", "50", "480", "480", "0", "1", "0", "0", "0", "", "", "", "2", "Windows"});
    const auto save = [&](const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        struct stat st {};
        ASSERT_EQ(::stat(Dat().c_str(), &st), 0);
        testing::WaitPastTheChangeOf(st);
        const fs::path next = root / "prog" / "tarnuk.dat.new";
        WriteBytes(next, text);
        fs::rename(next, Dat());
    };
    int readings = 0;
    const TReadHook hook = [&](uint64_t offset, size_t asked) {
        if (offset == 0 && ++readings <= 2)
            save({"50", "50", "480", "480", "0", "0", readings == 1 ? "1" : "0",
                  readings == 1 ? "0" : "1", "0", "", "", "", readings == 1 ? "3" : "4",
                  "Windows"});
        return asked;
    };
    f.OpenDatFile(T(Dat()), hook);
    EXPECT_EQ(readings, 3);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(f.FilterIndex(), 4);
}

TEST_F(Form, AReadOnlySettingsFileIsLeftAsItIs) {
    WriteSettings({"60", "60", "480", "480", "1", "0", "0", "0", "0", "", "", "", "1", "Windows"});
    const std::string before = ReadText(Dat());
    fs::permissions(Dat(), fs::perms::owner_read | fs::perms::group_read);
    MakeJws(root / "src" / "a.jws");
    TForm1& f = Open();
    f.RadioButtonFl[2]->click();
    f.DropFiles({T(root / "src" / "a.jws")}); // a batch saves the settings at its start
    EXPECT_EQ(f.LogLines().at(2), u"\u3000…… 変換完了");
    form->close();
    EXPECT_EQ(ReadText(Dat()), before);
    EXPECT_EQ(fs::status(Dat()).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(shell.messages.empty());
}

// A settings file kept elsewhere and reached through a link (or a chain of links) is read through
// it and saved to the file it leads to, and every link stays as it was. A link that leads to
// nothing is a missing file: the close makes the file where it leads when that folder is there;
// otherwise, for a loop of links and for a read-only file, nothing is saved.
TEST_F(Form, ASettingsFileReachedThroughALinkIsSavedWhereItLeadsAndTheLinkStays) {
    const std::string settings = "60\r\n60\r\n480\r\n480\r\n0\r\n0\r\n1\r\n0\r\n0\r\n"
                                 "\r\n\r\n\r\n2\r\nWindows\r\n";
    const fs::path store = root / "store";
    enum class Outcome { Saved, Kept, Nothing };
    struct Case {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links; // name, what it leads to
        fs::path file;                                    // the file at the end of the links
        bool there, readOnly;
        Outcome outcome;
    } cases[] = {
        {"a relative link to a file elsewhere",
         {{Dat(), "../store/tarnuk.dat"}},
         store / "tarnuk.dat",
         true,
         false,
         Outcome::Saved},
        {"a link to a link to a file",
         {{Dat(), store / "link.dat"}, {store / "link.dat", "tarnuk.dat"}},
         store / "tarnuk.dat",
         true,
         false,
         Outcome::Saved},
        {"a link to a read-only file",
         {{Dat(), store / "tarnuk.dat"}},
         store / "tarnuk.dat",
         true,
         true,
         Outcome::Kept},
        {"a link to nothing in a folder that is there",
         {{Dat(), store / "new.dat"}},
         store / "new.dat",
         false,
         false,
         Outcome::Saved},
        {"a link to nothing in a missing folder",
         {{Dat(), root / "gone" / "tarnuk.dat"}},
         root / "gone" / "tarnuk.dat",
         false,
         false,
         Outcome::Nothing},
        {"a loop of links",
         {{Dat(), store / "b.dat"}, {store / "b.dat", Dat()}},
         {},
         false,
         false,
         Outcome::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store);
        fs::create_directories(store);
        fs::remove(Dat());
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, name);
        if (c.there) WriteBytes(c.file, settings);
        if (c.readOnly) fs::permissions(c.file, fs::perms::owner_read);
        TForm1& f = Open();
        EXPECT_EQ(Selected(), c.there ? 2 : 0); // read through the links
        f.RadioButtonFl[3]->click();
        form->close();
        form.reset();
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(name)) << name;
            EXPECT_EQ(fs::read_symlink(name), to) << name;
        }
        switch (c.outcome) {
        case Outcome::Saved: {
            const auto lines = SettingsLines(c.file);
            ASSERT_EQ(lines.size(), 14u);
            EXPECT_EQ(lines[7], "1");
            EXPECT_EQ(lines[12], c.there ? "2" : "1");
            break;
        }
        case Outcome::Kept:
            EXPECT_EQ(ReadText(c.file), settings);
            break;
        case Outcome::Nothing:
            if (!c.file.empty()) {
                EXPECT_FALSE(fs::exists(c.file.parent_path()));
            }
            break;
        }
        // Nothing else is left where the links lead nor beside the program: no temporary file.
        for (const auto& e : fs::directory_iterator(store)) {
            const bool link = std::any_of(c.links.begin(), c.links.end(),
                                          [&](const auto& l) { return l.first == e.path(); });
            EXPECT_TRUE(link || e.path() == c.file) << e.path();
        }
        for (const auto& e : fs::directory_iterator(root / "prog"))
            EXPECT_EQ(e.path(), Dat());
    }
}

// A settings file that is there but whose every reading fails gives the defaults, and neither a
// batch (which saves the settings at its start) nor the close writes them over it.
TEST_F(Form, ASettingsFileWhoseReadingsAllFailIsKeptThroughACloseAndMissingOneIsMade) {
    const std::vector<std::string> settings = {"70", "80", "500", "520", "0", "0", "1",
                                               "0",  "0",  "",    "",    "",  "3", "Windows"};
    struct Case {
        const char* what;
        // Gives the bytes to ask for, as the reading hook does; `size` is the file's.
        std::function<size_t(const fs::path& dat, uint64_t offset, size_t asked, size_t size)> hook;
    } cases[] = {
        {"every reading meets the end at once",
         [](const fs::path&, uint64_t, size_t, size_t) -> size_t { return 0; }},
        {"every reading ends a byte before the size the file shows",
         [](const fs::path&, uint64_t offset, size_t asked, size_t size) -> size_t {
             return offset + 1 >= size ? 0 : std::min<size_t>(asked, size - 1 - offset);
         }},
        {"the file's inode changes at every reading (its mode set again)",
         [](const fs::path& dat, uint64_t offset, size_t asked, size_t) -> size_t {
             if (offset == 0) {
                 struct stat st {};
                 if (::stat(dat.c_str(), &st) == 0) {
                     testing::WaitPastTheChangeOf(st);
                     ::chmod(dat.c_str(), st.st_mode & 07777);
                 }
             }
             return asked;
         }},
    };
    MakeJws(root / "src" / "a.jws");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(settings);
        const std::string before = ReadText(Dat());
        TForm1& f = Open();
        ASSERT_EQ(Selected(), 2); // the constructor's reading took the file
        int readings = 0;
        f.OpenDatFile(T(Dat()), [&](uint64_t offset, size_t asked) {
            if (offset == 0) ++readings;
            return c.hook(Dat(), offset, asked, before.size());
        });
        EXPECT_EQ(readings, 5);
        EXPECT_EQ(Selected(), 0);
        EXPECT_EQ(f.FilterIndex(), 1);
        f.DropFiles({T(root / "src" / "a.jws")});
        EXPECT_EQ(f.LogLines().at(2), u"\u3000…… 変換完了");
        form->close();
        form.reset();
        EXPECT_EQ(ReadText(Dat()), before);
    }
    // A file that is not there is made by the close, and one read whole is saved.
    fs::remove(Dat());
    Open().RadioButtonFl[3]->click();
    form->close();
    form.reset();
    ASSERT_EQ(SettingsLines().size(), 14u);
    EXPECT_EQ(SettingsLines()[7], "1");
    Open().RadioButtonFl[1]->click();
    form->close();
    form.reset();
    EXPECT_EQ(SettingsLines()[5], "1");
}

TEST_F(Form, SourcesWithLongNamesAreConverted) {
    // 250 bytes: the output's name, "~1" included, is still within the 255-byte limit.
    const std::string stem(246, 'L');
    MakeJws(root / "src" / (stem + ".jws"));
    MakeJwk(root / "src" / (stem + ".jwk"));
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / (stem + ".jws"))});
    EXPECT_EQ(f.LogLines().at(2), u"\u3000…… 変換完了");
    EXPECT_TRUE(fs::exists(root / "Desktop" / (stem + ".jws")));
    f.RadioButtonFl[2]->click(); // next to the source: the .jwk becomes <stem>~1.jws
    f.DropFiles({T(root / "src" / (stem + ".jwk"))});
    EXPECT_EQ(f.LogLines().at(2), u"\u3000…… 変換完了");
    TJwsData out;
    EXPECT_TRUE(out.FileIn(T(root / "src" / (stem + "~1.jws"))));
    EXPECT_EQ(out.EntLineN, 1);
}

TEST_F(Form, DestinationLinesGiveExactlyOneChoice) {
    struct Case {
        std::vector<std::string> flags;
        int selected;
    };
    const Case cases[] = {
        {{"0", "0", "0", "0", "0"}, 0},    {{"0", "0", "1", "1", "1"}, 2}, // the first line wins
        {{"0", "0", "0", "0", "true"}, 4}, {{"0", "ON", "0", "0", "0"}, 1},
        {{"0", "0", "○", "0", "0"}, 2},    {{"0", "0", "0", "１", "0"}, 3},
        {{"0", "yes", "0", "0", "0"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"50", "50", "480", "480"};
        for (const auto& fl : c.flags) {
            // The settings file is in the system code page.
            const Bytes b = TextToAnsiBytes(FromQString(QString::fromStdString(fl)));
            lines.push_back(std::string(b.begin(), b.end()));
        }
        WriteSettings(lines); // a short file: the rest reads as empty
        TForm1& f = Open();
        EXPECT_EQ(Selected(), c.selected) << c.flags[0] << c.flags[1];
        EXPECT_EQ(f.StyleName(), u"Windows");
        EXPECT_EQ(f.FilterIndex(), 1);
        form.reset();
    }
}

TEST_F(Form, AskEachTimeAsksForAFolder) {
    WriteSettings({"50", "50", "480", "480", "0", "0", "0", "0", "1"});
    MakeJws(root / "src" / "a.jws");
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / "a.jws")});
    EXPECT_EQ(shell.browseCalls, 1);
    EXPECT_TRUE(f.LogLines().empty()); // cancelled: nothing at all
    EXPECT_EQ(shell.batches, 0);
    shell.browseAccepts = true;
    shell.browseFolder = T(root / "docs");
    f.DropFiles({T(root / "src" / "a.jws")});
    EXPECT_TRUE(fs::exists(root / "docs" / "a.jws"));
    EXPECT_EQ(FromQString(f.LabelPreFolder->text()), T(root / "docs") + u"/");
}

TEST_F(Form, AChoiceThatGivesNoFolderAsksForOne) {
    MakeJws(root / "src" / "a.jws");
    fs::create_directories(root / "asked");
    const Text asked = T(root / "asked") + u"/";
    struct Case {
        const char* name;
        int button;
        Text fixed, desktop, documents;
    };
    const Case cases[] = {
        {"empty fixed folder", 3, u"", shell.desktop, shell.documents},
        {"blank fixed folder", 3, u" \u3000 ", shell.desktop, shell.documents},
        {"no desktop folder", 0, u"", u"", shell.documents},
        {"blank documents folder", 1, u"", shell.desktop, u"  "},
    };
    for (const Case& c : cases) {
        shell.desktop = c.desktop;
        shell.documents = c.documents;
        shell.browseCalls = 0;
        shell.browseAccepts = false;
        TForm1& f = Open();
        f.RadioButtonFl[static_cast<size_t>(c.button)]->click();
        f.EditFl1->setText(ToQString(c.fixed));
        fs::remove(Dat());

        // Cancelled: nothing converted, nothing saved, and the log says why.
        f.DropFiles({T(root / "src" / "a.jws")});
        EXPECT_EQ(shell.browseCalls, 1) << c.name;
        EXPECT_EQ(f.LogLines(),
                  std::vector<Text>{u"保存先フォルダが指定されていないため、変換しませんでした。"})
            << c.name;
        EXPECT_EQ(f.PageControl1->currentIndex(), 1) << c.name;
        EXPECT_TRUE(shell.messages.empty()) << c.name;
        EXPECT_EQ(shell.batches, 0) << c.name;
        EXPECT_FALSE(fs::exists(Dat())) << c.name;

        // Accepted: the asked folder is the destination, as for 毎回指定.
        shell.browseAccepts = true;
        shell.browseFolder = T(root / "asked");
        f.DropFiles({T(root / "src" / "a.jws")});
        EXPECT_EQ(shell.batches, 1) << c.name;
        ASSERT_EQ(f.LogLines().size(), 3u) << c.name;
        EXPECT_EQ(f.LogLines()[1], u"→ " + asked + u"a.jws") << c.name;
        EXPECT_EQ(f.LogLines()[2], u"\u3000…… 変換完了") << c.name;
        EXPECT_EQ(FromQString(f.LabelPreFolder->text()), asked) << c.name;
        EXPECT_EQ(Selected(), c.button) << c.name; // the choice itself stays
        fs::remove(root / "asked" / "a.jws");
        form.reset();
        shell.batches = 0;
    }
}

TEST_F(Form, IntakeTakesOnlyExistingSymbolFiles) {
    MakeJws(root / "src" / "B.JWS");
    MakeJwk(root / "src" / "c.jwk");
    WriteBytes(root / "src" / "x.txt", "x");
    fs::create_directories(root / "src" / "folder.jws");
    TForm1& f = Open();
    f.PickupFile(T(root / "src" / "folder.jws"));
    f.PickupFile(T(root / "src" / "x.txt"));
    f.PickupFile(T(root / "src" / "missing.jws"));
    f.PickupFile(u"");
    f.PickupFile(Text(u"/tmp/bad") + char16_t(0xD800) + u".jws");
    EXPECT_TRUE(f.Files().empty());
    f.DropFiles({T(root / "src" / "x.txt"), T(root / "src" / "folder.jws")});
    EXPECT_EQ(shell.batches, 0);
    EXPECT_TRUE(f.LogLines().empty());
    f.DropFiles({T(root / "src" / "folder.jws"), T(root / "src" / "x.txt"),
                 T(root / "src" / "B.JWS"), T(root / "src" / "c.jwk")});
    ASSERT_EQ(f.Files().size(), 2u);
    EXPECT_EQ(shell.batches, 1);
    EXPECT_TRUE(fs::exists(root / "Desktop" / "B.jws"));
    EXPECT_TRUE(fs::exists(root / "Desktop" / "c.jws"));
}

TEST_F(Form, BatchLogAndFreeNames) {
    MakeJws(root / "src" / "a.jws");
    fs::create_directories(root / "src" / "other");
    MakeJws(root / "src" / "other" / "a.jws");
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / "a.jws"), T(root / "src" / "other" / "a.jws")});
    const Text d = T(root / "Desktop") + u"/";
    const std::vector<Text> expected = {
        T(root / "src" / "a.jws"),           u"→ " + d + u"a.jws",   u"\u3000…… 変換完了",
        T(root / "src" / "other" / "a.jws"), u"→ " + d + u"a~1.jws", u"\u3000…… 変換完了",
    };
    EXPECT_EQ(f.LogLines(), expected);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    // The settings were saved at the start of the batch.
    EXPECT_EQ(SettingsLines().size(), 14u);
}

// A batch of many files, several converted at once, logs them in the order given, each file's
// three lines together; a file that fails leaves its name to the next that wants it, and names
// that meet in another case of their letters go on counting as one after another.
TEST_F(Form, ALargeBatchLogsInTheOrderGivenWithTheNamesOfOneAfterAnother) {
    std::vector<Text> drop;
    std::vector<std::pair<std::string, std::string>> expected; // source, result ("" failed)
    for (int i = 0; i < 20; ++i) {
        const std::string name = "s" + std::to_string(i);
        if (i == 5) {
            // Fails (not a symbol file), so B.jwk after it takes b.jws.
            std::ofstream(root / "src" / "b.jws") << "not a symbol file";
            drop.push_back(T(root / "src" / "b.jws"));
            expected.push_back({"b.jws", ""});
            MakeJwk(root / "src" / "B.jwk");
            drop.push_back(T(root / "src" / "B.jwk"));
            expected.push_back({"B.jwk", "B.jws"});
        }
        MakeJws(root / "src" / (name + ".jws"));
        drop.push_back(T(root / "src" / (name + ".jws")));
        expected.push_back({name + ".jws", name + ".jws"});
        if (i % 4 == 0) {
            MakeJwk(root / "src" / ("S" + std::to_string(i) + ".JWK"));
            drop.push_back(T(root / "src" / ("S" + std::to_string(i) + ".JWK")));
            expected.push_back(
                {"S" + std::to_string(i) + ".JWK", "S" + std::to_string(i) + "~1.jws"});
        }
    }
    TForm1& f = Open();
    f.DropFiles(drop);
    const Text d = T(root / "Desktop") + u"/";
    std::vector<Text> lines;
    for (const auto& [source, result] : expected) {
        lines.push_back(T(root / "src" / source));
        lines.push_back(u"→ " + d + T(result.empty() ? fs::path(source) : fs::path(result)));
        lines.push_back(result.empty() ? u"\u3000…… 変換失敗" : u"\u3000…… 変換完了");
    }
    EXPECT_EQ(f.LogLines(), lines);
    for (const auto& [source, result] : expected) {
        if (!result.empty()) {
            EXPECT_TRUE(fs::is_regular_file(root / "Desktop" / result)) << result;
        }
    }
    EXPECT_FALSE(fs::exists(root / "Desktop" / "b.jws"));
    EXPECT_FALSE(shell.inBatch);
}

// An output name held by a link is taken whatever the link leads to (a file, a folder, nothing):
// the result goes to the next free name and the links stay as they were. A folder of the output's
// name takes no number: that file fails.
TEST_F(Form, AnOutputNameHeldByALinkIsTakenAndTheLinkStays) {
    MakeJws(root / "src" / "a.jws");
    MakeJws(root / "src" / "b.jws");
    const fs::path desk = root / "Desktop";
    fs::create_directories(desk / "b.jws");
    const std::pair<fs::path, fs::path> links[] = {
        {desk / "a.jws", root / "nowhere" / "a.jws"},
        {desk / "a~1.jws", root / "docs"},
        {desk / "a~2.jws", root / "src" / "b.jws"},
    };
    for (const auto& [name, to] : links)
        fs::create_symlink(to, name);
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / "a.jws"), T(root / "src" / "b.jws")});
    const Text d = T(desk) + u"/";
    const std::vector<Text> expected = {
        T(root / "src" / "a.jws"), u"→ " + d + u"a~3.jws", u"\u3000…… 変換完了",
        T(root / "src" / "b.jws"), u"→ " + d + u"b.jws",   u"\u3000…… 変換失敗",
    };
    EXPECT_EQ(f.LogLines(), expected);
    for (const auto& [name, to] : links) {
        EXPECT_TRUE(fs::is_symlink(name)) << name;
        EXPECT_EQ(fs::read_symlink(name), to) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(desk / "a~3.jws")));
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    EXPECT_TRUE(fs::is_empty(desk / "b.jws"));
}

// A line wider than the log (a source deep in folders) is shown whole, between shorter ones
// before and after it: the list scrolls sideways as far as that line.
TEST_F(Form, TheLogScrollsSidewaysAsFarAsItsLongestLine) {
    fs::path deep = root / "src";
    for (char c = 'a'; c < 'i'; ++c)
        deep /= std::string(40, c);
    fs::create_directories(deep);
    MakeJws(root / "src" / "a.jws");
    MakeJws(deep / "b.jws");
    MakeJws(root / "src" / "c.jws");
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / "a.jws"), T(deep / "b.jws"), T(root / "src" / "c.jws")});
    ASSERT_EQ(f.LogLines().size(), 9u);
    ASSERT_EQ(f.PageControl1->currentIndex(), 1);
    QCoreApplication::processEvents(); // the list is laid out again as events are handled

    QListWidget* list = f.ListBox1;
    const QString line = ToQString(T(deep / "b.jws"));
    const QList<QListWidgetItem*> found = list->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const int width = list->fontMetrics().horizontalAdvance(line);
    const int viewport = list->viewport()->width();
    ASSERT_GT(width, viewport);
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    // The line's row holds the whole line beside the margins the style draws its text within.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    EXPECT_GE(list->visualItemRect(found[0]).width(), width + 2 * margin);
    const QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->maximum() + viewport, width + 2 * margin);
    // Scrolled to the end, the line's last character is in view.
    list->horizontalScrollBar()->setValue(bar->maximum());
    EXPECT_LE(list->visualItemRect(found[0]).left() + margin + width, viewport);
}

TEST_F(Form, EscapeStopsBeforeTheNextFile) {
    MakeJws(root / "src" / "a.jws");
    MakeJws(root / "src" / "b.jws");
    TForm1& f = Open();
    shell.escapes = {true};
    f.DropFiles({T(root / "src" / "a.jws"), T(root / "src" / "b.jws")});
    EXPECT_EQ(f.LogLines(), std::vector<Text>{u"[ESC]を押しましたので中断します。"});
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_FALSE(fs::exists(root / "Desktop" / "a.jws"));
    shell.escapes = {false, true};
    f.DropFiles({T(root / "src" / "a.jws"), T(root / "src" / "b.jws")});
    const auto log = f.LogLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], u"[ESC]を押しましたので中断します。");
    EXPECT_TRUE(fs::exists(root / "Desktop" / "a.jws"));
    EXPECT_FALSE(fs::exists(root / "Desktop" / "b.jws"));
    EXPECT_FALSE(shell.inBatch);
}

TEST_F(Form, EveryDestination) {
    MakeJws(root / "src" / "a.jws");
    fs::create_directories(root / "fixed");
    TForm1& f = Open();
    const Text src = T(root / "src" / "a.jws");

    // Desktop, made when it is not there yet.
    EXPECT_FALSE(fs::exists(root / "Desktop"));
    f.DropFiles({src});
    EXPECT_TRUE(fs::exists(root / "Desktop" / "a.jws"));
    // Documents, made when not there yet, as on a fresh account.
    fs::remove_all(root / "docs");
    f.RadioButtonFl[1]->click();
    f.DropFiles({src});
    EXPECT_TRUE(fs::exists(root / "docs" / "a.jws"));
    // Next to the source: never over the source itself.
    f.RadioButtonFl[2]->click();
    const auto before = ReadText(root / "src" / "a.jws");
    f.DropFiles({src});
    EXPECT_TRUE(fs::exists(root / "src" / "a~1.jws"));
    EXPECT_EQ(ReadText(root / "src" / "a.jws"), before);
    // A fixed folder.
    f.RadioButtonFl[3]->click();
    f.EditFl1->setText(ToQString(T(root / "fixed")));
    f.DropFiles({src});
    EXPECT_TRUE(fs::exists(root / "fixed" / "a.jws"));
    // A fixed folder that is gone: one message, nothing logged, nothing saved.
    fs::remove(Dat());
    f.ListBox1->clear();
    f.EditFl1->setText(ToQString(T(root / "gone")));
    f.DropFiles({src});
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0],
              u"指定したフォルダが見つかりません。\r\n" + T(root / "gone") + u"/");
    EXPECT_TRUE(f.LogLines().empty());
    EXPECT_FALSE(fs::exists(Dat()));
}

TEST_F(Form, JwkRoadWritesVersion420WithTheCurveAttribute) {
    MakeJwk(root / "src" / "Fig.JWK");
    TForm1& f = Open();
    f.DropFiles({T(root / "src" / "Fig.JWK")});
    ASSERT_EQ(f.LogLines().at(2), u"\u3000…… 変換完了");
    TJwsData out;
    ASSERT_TRUE(out.FileIn(T(root / "Desktop" / "Fig.jws")));
    EXPECT_EQ(out.Enthd.jwVer, 420);
    EXPECT_EQ(out.EntLineN, 1);
    EXPECT_EQ(out.EntEnkoN, 1);
    EXPECT_EQ(out.EntMojiN, 1);
    EXPECT_EQ(out.EntTenN, 1);
    EXPECT_EQ(out.EntLine[0].att.lGroup, 1u);
    EXPECT_EQ(out.EntLine[0].att.nLayer, 2);
    EXPECT_EQ(out.EntLine[0].att.nGLayer, 1);
    EXPECT_EQ(out.EntLine[0].end_x, 100);
    EXPECT_EQ(out.EntEnko[0].att.lGroup, 1u);
    EXPECT_EQ(out.EntMoji[0].att.lGroup, 1u);
    EXPECT_EQ(out.EntMoji[0].str, u"文字");
    EXPECT_EQ(out.EntTen[0].att.lGroup, 1u);
}

TEST_F(Form, JwsRoadSetsOnlyTheCurveAttribute) {
    for (bool utf16 : {false, true}) {
        const fs::path src = root / "src" / (utf16 ? "u.jws" : "s.jws");
        MakeJws(src, utf16, 351);
        TForm1& f = Open();
        f.DropFiles({T(src)});
        TJwsData in, out;
        ASSERT_TRUE(in.FileIn(T(src)));
        ASSERT_TRUE(out.FileIn(T(root / "Desktop" / src.filename())));
        EXPECT_EQ(out.Enthd.jwVer, 351);
        EXPECT_EQ(out.MojiEncode, utf16);
        EXPECT_EQ(out.EntMoji[0].str, in.EntMoji[0].str);
        // Give the source the curve attribute by hand: then the two agree field by field.
        for (auto* d : {&in}) {
            d->EntLine[0].att.lGroup = d->EntEnko[0].att.lGroup = d->EntTen[0].att.lGroup = 1;
            d->EntMoji[0].att.lGroup = d->EntBlock[0].att.lGroup = 1;
            TEntJwwSunpo& s = d->EntSunpo[0];
            for (TEntJwwAttr* a : {&s.att, &s.Sen.att, &s.Moji.att, &s.Ho1.att, &s.Ho2.att,
                                   &s.Te1.att, &s.Te2.att, &s.Kt1.att, &s.Kt2.att})
                a->lGroup = 1;
            d->EntBlockDef[0].att.lGroup = 1;
            d->EntBlockDef[0].mLine[0].att.lGroup = 1;
        }
        EXPECT_EQ(out.EntLine, in.EntLine);
        EXPECT_EQ(out.EntEnko, in.EntEnko);
        EXPECT_EQ(out.EntTen, in.EntTen);
        EXPECT_EQ(out.EntMoji, in.EntMoji);
        EXPECT_EQ(out.EntSunpo, in.EntSunpo);
        EXPECT_EQ(out.EntBlock, in.EntBlock);
        EXPECT_EQ(out.EntBlockDef, in.EntBlockDef);
        EXPECT_EQ(out.EntNo, in.EntNo);
        form.reset();
    }
}

TEST_F(Form, DamagedFilesFailWithoutOutput) {
    WriteBytes(root / "src" / "notes.jws", "not a symbol file");
    MakeJws(root / "src" / "cut.jws");
    const std::string whole = ReadText(root / "src" / "cut.jws");
    // Cut inside the first object's tag, and short of the end by 40 bytes and by one: files that
    // stopped early, whose records before the cut all read.
    WriteBytes(root / "src" / "cut.jws", whole.substr(0, 457));
    WriteBytes(root / "src" / "short.jws", whole.substr(0, whole.size() - 40));
    WriteBytes(root / "src" / "last.jws", whole.substr(0, whole.size() - 1));
    MakeJwk(root / "src" / "last.jwk");
    const std::string jwk = ReadText(root / "src" / "last.jwk");
    WriteBytes(root / "src" / "last.jwk", jwk.substr(0, jwk.size() - 1));
    WriteBytes(root / "src" / "bad.jwk", "jw_cad(c)sym");
    TForm1& f = Open();
    const char* names[] = {"notes.jws", "cut.jws", "short.jws", "last.jws", "last.jwk", "bad.jwk"};
    std::vector<Text> files;
    for (const char* name : names)
        files.push_back(T(root / "src" / name));
    f.DropFiles(files);
    const auto log = f.LogLines();
    ASSERT_EQ(log.size(), 3 * std::size(names));
    for (size_t i = 2; i < log.size(); i += 3)
        EXPECT_EQ(log[i], u"\u3000…… 変換失敗") << i;
    for (const char* name : {"notes", "cut", "short", "last", "last~1", "bad"})
        EXPECT_FALSE(fs::exists(root / "Desktop" / (std::string(name) + ".jws"))) << name;
}

TEST_F(Form, CommandLineFilesRunOnceTheWindowIsShown) {
    MakeJwk(root / "src" / "a.jwk");
    MakeJwk(root / "src" / "b.jwk");
    TForm1& f = Open(
        {T(root / "src" / "a.jwk"), T(root / "src" / "missing.jwk"), T(root / "src" / "b.jwk")});
    EXPECT_EQ(f.Files().size(), 2u);
    EXPECT_EQ(shell.batches, 0); // not yet: the batch waits for the window to be up
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.batches, 1);
    EXPECT_TRUE(fs::exists(root / "Desktop" / "a.jws"));
    EXPECT_TRUE(fs::exists(root / "Desktop" / "b.jws"));
}

TEST_F(Form, ACloseRequestClosesAsTheCloseButtonDoes) {
    MakeJws(root / "src" / "a.jws");
    MakeJws(root / "src" / "b.jws");
    // While idle: at once.
    TForm1& f = Open();
    f.CloseOnRequest();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(fs::exists(root / "prog" / "TEMP"));
    EXPECT_EQ(SettingsLines().size(), 14u);
    form.reset();
    fs::remove(Dat());

    // During a batch: it stops before the next file, then the window closes.
    Open({T(root / "src" / "a.jws"), T(root / "src" / "b.jws")});
    int polls = 0;
    shell.onPoll = [&] {
        if (++polls != 2) return;
        fs::remove(Dat()); // saved at the batch's start: the close saves it again
        form->CloseOnRequest();
    };
    EXPECT_TRUE(fs::exists(root / "prog" / "TEMP"));
    QCoreApplication::processEvents(); // the command-line batch
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(shell.inBatch);
    const auto log = form->LogLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], u"\u3000…… 変換完了");
    EXPECT_EQ(log[3], u"終了の指示がありましたので中断します。");
    EXPECT_TRUE(fs::exists(root / "Desktop" / "a.jws"));
    EXPECT_FALSE(fs::exists(root / "Desktop" / "b.jws"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(fs::exists(root / "prog" / "TEMP"));
    EXPECT_EQ(SettingsLines().size(), 14u);
    form.reset();
    fs::remove(Dat());

    // While a dialog is open: the dialog is cancelled, then the window closes.
    WriteSettings({"50", "50", "480", "480", "0", "0", "0", "0", "1"});
    shell.onPoll = nullptr;
    shell.browseAccepts = true;
    bool dialogShown = false;
    shell.browseDialog = [&](QWidget* parent) {
        QDialog dialog(parent);
        QTimer::singleShot(0, &dialog, [&] {
            dialogShown = dialog.isVisible();
            form->CloseOnRequest();
        });
        return dialog.exec() == QDialog::Accepted;
    };
    Open({T(root / "src" / "a.jws")});
    fs::remove(Dat());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(shell.browseCalls, 1);
    EXPECT_EQ(shell.batches, 1); // the one before: this batch never started
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(fs::exists(root / "prog" / "TEMP"));
    EXPECT_EQ(SettingsLines().size(), 14u);
}

TEST_F(Form, OpenFileDialogTakesTheChosenFiles) {
    MakeJws(root / "src" / "a.jws");
    TForm1& f = Open();
    f.Label3Click(); // cancelled
    EXPECT_EQ(shell.lastRequest.title, u"変換元ファイルを指定");
    EXPECT_EQ(shell.lastRequest.fileName, u"\u3000");
    EXPECT_EQ(shell.lastRequest.filterIndex, 1);
    EXPECT_EQ(shell.batches, 0);
    shell.openAccepts = true;
    shell.openFiles = {T(root / "src" / "a.jws")};
    shell.openIndex = 2;
    f.Label3Click();
    EXPECT_EQ(f.FilterIndex(), 2);
    EXPECT_EQ(FromQString(f.Label1->text()), T(root / "src") + u"/");
    EXPECT_TRUE(fs::exists(root / "Desktop" / "a.jws"));
}

// Names as a zip archive from Japanese Windows unpacks them: Shift JIS bytes, and a Latin-1 byte.
const std::string kSjisName = "\x83\x65\x83\x58\x83\x67"; // テスト
const std::string kSjisFolder = "\x90\x7D\x8C\x60";       // 図形

// The hexadecimal form of bytes, as a folder line of the settings file holds them.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<uint8_t>(c) >> 4];
        hex += kDigits[static_cast<uint8_t>(c) & 0x0F];
    }
    return hex;
}

// A file URI of the path's bytes, every byte outside the unreserved ASCII percent-encoded.
std::string FileUri(const fs::path& p) {
    std::string uri = "file://";
    for (const char c : p.native()) {
        const auto b = static_cast<uint8_t>(c);
        if (std::isalnum(b) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            uri += '%';
            uri += kDigits[b >> 4];
            uri += kDigits[b & 0x0F];
        }
    }
    return uri;
}

// Drops the files on the window as a file manager does: a URI list of their bytes, taken once
// the window has accepted the drag's entry.
void DropOn(QWidget& window, const std::vector<fs::path>& files) {
    std::string list = "# dropped\r\n";
    for (const fs::path& p : files)
        list += FileUri(p) + "\r\n";
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(list));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

// What Qt's dialogs give for such a name: each byte that is not UTF-8 as U+FFFD.
Text AsQtShows(const fs::path& p) {
    return FromQString(QFile::decodeName(QByteArray::fromStdString(p.native())));
}

// Each intake takes files whose names are not UTF-8 (also in a folder so named), by their bytes;
// each result is the source's bytes with ".jws", beside its source; the log shows the names as a
// user reads them.
TEST_F(Form, NamesThatAreNotUtf8ConvertThroughEveryIntakeAndKeepTheirBytes) {
    const fs::path src = root / "src";
    fs::create_directories(root / kSjisFolder);
    const std::vector<fs::path> files = {src / (kSjisName + ".jws"), src / "caf\xE9.jwk",
                                         root / kSjisFolder / "a.jws"};
    const std::vector<fs::path> outputs = {src / (kSjisName + "~1.jws"), src / "caf\xE9.jws",
                                           root / kSjisFolder / "a~1.jws"};
    MakeJws(files[0]);
    MakeJwk(files[1]);
    MakeJws(files[2]);
    const Text done = u"\u3000…… 変換完了";
    const std::vector<Text> log = {
        T(src) + u"/テスト.jws",    u"→ " + T(src) + u"/テスト~1.jws",  done,
        T(src) + u"/caf\uFFFD.jwk", u"→ " + T(src) + u"/caf\uFFFD.jws", done,
        T(root) + u"/図形/a.jws",   u"→ " + T(root) + u"/図形/a~1.jws", done,
    };
    std::vector<Text> exact;
    for (const fs::path& f : files)
        exact.push_back(NameFromBytes(f.native()));

    const struct {
        const char* intake;
        std::function<void()> run;
    } intakes[] = {
        {"command line",
         [&] {
             Open(exact);
             QCoreApplication::processEvents();
         }},
        {"drop",
         [&] {
             TForm1& f = Open();
             DropOn(f, files);
         }},
        {"dialog",
         [&] {
             TForm1& f = Open();
             shell.openAccepts = true;
             shell.openFiles.clear();
             for (const fs::path& p : files)
                 shell.openFiles.push_back(AsQtShows(p));
             f.Label3Click();
             EXPECT_EQ(FromQString(f.Label1->text()), NameFromBytes(src.native()) + u"/");
         }},
    };
    for (const auto& intake : intakes) {
        SCOPED_TRACE(intake.intake);
        WriteSettings({"50", "50", "480", "480", "0", "0", "1", "0", "0", "", "", "", "1", ""});
        intake.run();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Files(), exact);
        EXPECT_EQ(form->LogLines(), log);
        for (const fs::path& out : outputs) {
            EXPECT_TRUE(fs::is_regular_file(out)) << out;
            TJwsData read;
            EXPECT_TRUE(read.FileIn(NameFromBytes(out.native()))) << out;
            fs::remove(out);
        }
        form.reset();
    }
}

// A folder whose name is not UTF-8, chosen in the folder dialog (which gives it decoded), is the
// fixed folder and the one last chosen for 毎回指定 by its bytes: results go into it, the window
// shows it as a user reads it, and the settings file keeps its bytes through the close.
TEST_F(Form, AFolderWhoseNameIsNotUtf8IsKeptByItsBytes) {
    const fs::path folder = root / kSjisFolder;
    fs::create_directories(folder);
    const Text exact = NameFromBytes(folder.native()) + u"/";
    const Text shown = T(root) + u"/図形/";
    const fs::path source = root / "src" / (kSjisName + ".jws");
    MakeJws(source);
    shell.browseAccepts = true;
    shell.browseFolder = AsQtShows(folder);

    TForm1& f = Open();
    f.RadioButtonFl[3]->setChecked(true);
    f.RadioButtonFl1Click();
    f.ButtonFl1Click();
    EXPECT_EQ(FromQString(f.EditFl1->text()), shown);
    EXPECT_EQ(f.FixedFolder(), exact);
    f.DropFiles({NameFromBytes(source.native())});
    EXPECT_TRUE(fs::is_regular_file(folder / (kSjisName + ".jws")));
    EXPECT_EQ(f.LogLines()[1], u"→ " + shown + u"テスト.jws");
    form->close();
    EXPECT_EQ(SettingsLines()[9], Hex(folder.native() + "/"));
    form.reset();

    // Read back: the same folder, and the next result beside the first.
    TForm1& again = Open();
    EXPECT_EQ(again.FixedFolder(), exact);
    EXPECT_EQ(FromQString(again.EditFl1->text()), shown);
    again.DropFiles({NameFromBytes(source.native())});
    EXPECT_TRUE(fs::is_regular_file(folder / (kSjisName + "~1.jws")));
    // A text typed in its place is taken as it stands.
    again.EditFl1->setText(ToQString(T(root / "docs") + u"/"));
    EXPECT_EQ(again.FixedFolder(), T(root / "docs") + u"/");
    again.EditFl1->setText(ToQString(shown));
    EXPECT_EQ(again.FixedFolder(), exact);
    // A fixed folder that is gone is named in the message as a user reads it.
    fs::rename(folder, root / "gone");
    again.DropFiles({NameFromBytes(source.native())});
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], u"指定したフォルダが見つかりません。\r\n" + shown);
    fs::rename(root / "gone", folder);

    // 毎回指定: the folder chosen each time.
    again.RadioButtonFl[4]->setChecked(true);
    again.RadioButtonFl1Click();
    again.DropFiles({NameFromBytes(source.native())});
    EXPECT_TRUE(fs::is_regular_file(folder / (kSjisName + "~2.jws")));
    EXPECT_EQ(again.PreFolder(), exact);
    EXPECT_EQ(FromQString(again.LabelPreFolder->text()), shown);
    form->close();
    EXPECT_EQ(SettingsLines()[11], Hex(folder.native() + "/"));
    form.reset();
    EXPECT_EQ(Open().PreFolder(), exact);
}

// A folder typed or pasted into the 指定フォルダ field as the window shows it is that folder, when
// the batch starts and when the settings are saved: a Shift JIS folder keeps its bytes. A text
// that matches two entries, or none, stays as typed, and the batch says the folder is not found.
TEST_F(Form, AFolderTypedAsTheWindowShowsItIsThatFolder) {
    fs::create_directories(root / kSjisFolder);
    fs::create_directories(root / "部品");
    fs::create_directories(root / "twin\x81");
    fs::create_directories(root / "twin\x82");
    const fs::path source = root / "src" / "part.jws";
    MakeJws(source);
    const struct {
        const char* what;
        Text typed;
        std::string folder; // where the result goes; empty: not found
    } cases[] = {
        {"Shift JIS, as shown", T(root) + u"/図形/", kSjisFolder},
        {"Shift JIS, without the delimiter at its end", T(root) + u"/図形", kSjisFolder},
        {"UTF-8", T(root) + u"/部品/", "部品"},
        {"two entries that show alike", T(root) + u"/twin\uFFFD/", ""},
        {"no entry", T(root) + u"/図形2/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = Open();
        f.RadioButtonFl[3]->click();
        f.EditFl1->setText(ToQString(c.typed));
        shell.messages.clear();
        f.DropFiles({T(source)});
        if (c.folder.empty()) {
            ASSERT_EQ(shell.messages.size(), 1u);
            EXPECT_EQ(shell.messages[0],
                      u"指定したフォルダが見つかりません。\r\n" + SystemWithTrailingDelim(c.typed));
        } else {
            EXPECT_TRUE(shell.messages.empty());
            EXPECT_TRUE(fs::is_regular_file(root / c.folder / "part.jws"));
            fs::remove(root / c.folder / "part.jws");
        }
        form->close();
        // Line 10: the folder's bytes, or the text as typed.
        EXPECT_EQ(SettingsLines()[9], c.folder.empty() ? Hex(ToPath(c.typed).native())
                                                       : Hex((root / c.folder).native() +
                                                             (c.typed.back() == u'/' ? "/" : "")));
        form.reset();
    }
}

// Shift JIS names whose characters end in the byte 0x5C, the byte of "\".
const std::string kSjisSo = "\x83\x5C";                     // ソ
const std::string kSjisSofa = kSjisSo + "\x83\x74\x83\x40"; // ソファ
const std::string kSjisTable = "\x95\x5C";                  // 表
const std::string kSjisKozo = "\x8D\x5C\x91\xA2";           // 構造

// The names of a folder's entries, as bytes.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

// A name holding the byte 0x5C (the second byte of ソ, 表 and 構 in Shift JIS, or a "\" of its
// own) is one name, from the command line and from a drop alike: each result keeps the whole
// name, in a fixed folder whose own name ends in ソ however it is given (with or without a
// trailing "/") and beside its source in a folder named 表. Nothing lands beside those folders,
// and the log shows the names as a user reads them.
TEST_F(Form, NamesHoldingTheByteOfABackslashAreKeptWhole) {
    const fs::path from = root / kSjisTable; // 表
    const fs::path out = root / ("out" + kSjisSo);
    fs::create_directories(from);
    fs::create_directories(out);
    const Text shownFrom = T(root) + u"/表/", shownOut = T(root) + u"/outソ/";
    const struct {
        std::string name; // in `from`
        Text shown;
    } sources[] = {
        {kSjisSofa + ".jws", u"ソファ.jws"},
        {kSjisTable + ".jws", u"表.jws"},
        {kSjisKozo + ".jwk", u"構造.jwk"},
        {"a\\b.jws", u"a\\b.jws"},
    };
    std::vector<fs::path> files;
    std::vector<Text> exact;
    for (const auto& s : sources) {
        files.push_back(from / s.name);
        exact.push_back(NameFromBytes(files.back().native()));
        if (s.name.ends_with(".jwk"))
            MakeJwk(files.back());
        else
            MakeJws(files.back());
    }

    // Lines 5 to 9 choose the destination; line 10 is the fixed folder's bytes in hexadecimal.
    const auto settings = [](int button, const std::string& folderHex) {
        std::vector<std::string> lines = {"50", "50", "480", "480"};
        for (int i = 0; i < 5; ++i)
            lines.push_back(i == button ? "1" : "0");
        lines.insert(lines.end(), {folderHex, "", "", "1"});
        return lines;
    };
    const struct {
        const char* name;
        std::vector<std::string> settings;
        std::function<void(TForm1&)> give; // after the window opens, before the batch
        bool beside;
    } destinations[] = {
        {"fixed folder in the settings with \"/\"",
         settings(3, Hex(out.native() + "/")),
         {},
         false},
        {"fixed folder in the settings without \"/\"", settings(3, Hex(out.native())), {}, false},
        {"fixed folder set without \"/\"", settings(3, ""),
         [&](TForm1& f) { f.SetFixedFolder(NameFromBytes(out.native())); }, false},
        {"fixed folder chosen in the dialog", settings(3, ""),
         [&](TForm1& f) {
             shell.browseAccepts = true;
             shell.browseFolder = AsQtShows(out);
             f.ButtonFl1Click();
         },
         false},
        {"beside the source", settings(2, ""), {}, true},
    };
    const struct {
        const char* name;
        std::function<void(const std::function<void(TForm1&)>&)> run;
    } intakes[] = {
        {"command line",
         [&](const std::function<void(TForm1&)>& give) {
             TForm1& f = Open(exact);
             if (give) give(f);
             QCoreApplication::processEvents();
         }},
        {"drop",
         [&](const std::function<void(TForm1&)>& give) {
             TForm1& f = Open();
             if (give) give(f);
             DropOn(f, files);
         }},
    };

    for (const auto& d : destinations)
        for (const auto& intake : intakes) {
            SCOPED_TRACE(std::string(d.name) + ", " + intake.name);
            const fs::path to = d.beside ? from : out;
            const std::set<std::string> rootBefore = Entries(root);
            std::set<std::string> expected = Entries(to);
            WriteSettings(d.settings);
            intake.run(d.give);
            ASSERT_TRUE(form);
            EXPECT_EQ(form->Files(), exact);
            std::vector<Text> log;
            std::vector<fs::path> results;
            for (const auto& s : sources) {
                // Beside its source a .jws result takes "~1": the source holds its name.
                const size_t stem = s.name.size() - 4, shownStem = s.shown.size() - 4;
                const bool numbered = d.beside && s.name.ends_with(".jws");
                const fs::path result =
                    to / (s.name.substr(0, stem) + (numbered ? "~1" : "") + ".jws");
                log.push_back(shownFrom + s.shown);
                log.push_back(u"→ " + (d.beside ? shownFrom : shownOut) +
                              s.shown.substr(0, shownStem) + (numbered ? u"~1" : u"") + u".jws");
                log.push_back(u"\u3000…… 変換完了");
                expected.insert(result.filename().native());
                results.push_back(result);
                EXPECT_TRUE(fs::is_regular_file(result)) << Hex(result.native());
                TJwsData read;
                EXPECT_TRUE(read.FileIn(NameFromBytes(result.native()))) << Hex(result.native());
                EXPECT_EQ(read.EntLineN, 1) << Hex(result.native());
                EXPECT_EQ(read.EntMojiN, 1) << Hex(result.native());
                if (read.EntLineN == 1) {
                    EXPECT_EQ(read.EntLine[0].att.lGroup, 1u); // the curve attribute
                }
            }
            EXPECT_EQ(form->LogLines(), log);
            EXPECT_EQ(Entries(to), expected);
            EXPECT_EQ(Entries(root), rootBefore);
            form.reset();
            for (const fs::path& result : results)
                fs::remove(result);
        }
}

// A result's name is taken when an entry of its folder holds it in another case of its ASCII
// letters, as on a FAT stick or a Windows share: beside its source, in the destination, numbered
// names too, and a result placed earlier in the batch. The second byte of a Shift JIS character
// is no letter, and a folder takes no name.
TEST_F(Form, ANameTakenInAnotherCaseOfItsLettersIsTaken) {
    const std::string a = "\x83\x41";   // ア
    const std::string dji = "\x83\x61"; // ヂ: ア's bytes with the second in lower case
    struct Case {
        const char* name;
        std::vector<std::string> sources; // under src/, in the order given
        std::vector<std::string> files;   // already in the destination
        std::vector<std::string> folders; // already in the destination
        bool beside;                      // else into a fixed folder
        std::vector<std::string> results; // one per source, in the destination
    };
    const Case cases[] = {
        {"beside itself", {"UP.JWS"}, {}, {}, true, {"UP~1.jws"}},
        {"beside itself and its twin", {"x.jws", "X.JWK"}, {}, {}, true, {"x~1.jws", "X~2.jws"}},
        {"in the destination", {"part.jws"}, {"PART.JWS"}, {}, false, {"part~1.jws"}},
        {"numbered names", {"b.jws"}, {"B.JWS", "B~1.Jws"}, {}, false, {"b~2.jws"}},
        {"placed earlier in the batch",
         {"a.jws", "other/A.JWS"},
         {},
         {},
         false,
         {"a.jws", "A~1.jws"}},
        {"a second byte is no letter", {a + ".jws"}, {dji + ".jws"}, {}, false, {a + ".jws"}},
        {"a folder takes no name", {"q.jws"}, {}, {"Q.JWS"}, false, {"q.jws"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = root / ("case" + std::to_string(n++));
        const fs::path dest = c.beside ? base / "src" : base / "dest";
        fs::create_directories(base / "src" / "other");
        fs::create_directories(dest);
        std::vector<Text> names;
        for (const std::string& s : c.sources) {
            if (s.ends_with(".JWK"))
                MakeJwk(base / "src" / s);
            else
                MakeJws(base / "src" / s);
            names.push_back(NameFromBytes((base / "src" / s).native()));
        }
        for (const std::string& file : c.files)
            WriteBytes(dest / file, "theirs");
        for (const std::string& folderName : c.folders)
            fs::create_directories(dest / folderName);
        std::set<std::string> expected = Entries(dest);

        TForm1& f = Open();
        f.RadioButtonFl[c.beside ? 2 : 3]->click();
        f.SetFixedFolder(T(dest) + u"/");
        f.DropFiles(names);
        const std::vector<Text> log = f.LogLines();
        ASSERT_EQ(log.size(), 3 * c.results.size());
        for (size_t i = 0; i < c.results.size(); ++i) {
            const fs::path result = dest / c.results[i];
            EXPECT_EQ(log[3 * i + 1], u"→ " + ShownName(NameFromBytes(result.native())));
            EXPECT_EQ(log[3 * i + 2], u"\u3000…… 変換完了");
            TJwsData read;
            EXPECT_TRUE(read.FileIn(NameFromBytes(result.native()))) << c.results[i];
            expected.insert(c.results[i]);
        }
        EXPECT_EQ(Entries(dest), expected);
        for (const std::string& file : c.files)
            EXPECT_EQ(ReadText(dest / file), "theirs") << file;
        form.reset();
    }
}

TEST(QtTranslations, TheStandardDialogsSpeakJapanese) {
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
    for (const char* text : {"Look in:", "&Open", "File &name:", "Files of type:"})
        EXPECT_NE(QCoreApplication::translate("QFileDialog", text), QString::fromLatin1(text))
            << text;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
} // namespace tarnuk
