#include "app/Form1.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "app/SettingsPlaces.h"
#include "app/ShellServices.h"
#include "convert/BatchFile.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/Files.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/NumberText.h"
#include "core/SharedState.h"
#include "core/TextUtil.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {

namespace {

constexpr int kClientWidth = 464;
constexpr int kClientHeight = 442;
// The settings file states the window as the outer rectangle of a window whose frame has these
// sizes (the default 480 x 480 is the 464 x 442 client area). Whatever the real frame, only the
// client rectangle is saved and restored, so a start and a close never move or resize the window.
constexpr int kFrameLeft = 8;
constexpr int kFrameTop = 30;
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 38;
// Window numbers from the settings file are held within this bound (far beyond any screen) before
// anything is computed with them; the screen then places the window.
constexpr int32_t kCoordinateLimit = 1 << 20;
// The filters of the open-file dialog.
constexpr int32_t kFilterCount = 4;
// A settings file that changed while it was read is read this many times in all, with this
// pause between (a save by rename is over at once; one written in place takes a moment).
constexpr int kSettingsReadings = 5;
constexpr std::chrono::milliseconds kSettingsPause{10};

const char16_t* const kBrowseCaption = u"変換後のファイルを保存するフォルダを指定して下さい";

QFont GothicFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                      QStringLiteral("monospace")});
    font.setPixelSize(pixels);
    return font;
}

QString Q(const char16_t* text) {
    return ToQString(Text(text));
}

// A folder line of the settings file: the bytes of the folder's name as upper-case hexadecimal
// pairs (for a name in UTF-8, its UTF-8 bytes). A text that names no bytes is written as the
// hexadecimal form of its UTF-8 text.
Text NameToHex(const Text& name) {
    std::string bytes;
    if (!NameToBytes(name, bytes)) return TextToUtf8Hex(name);
    return BytesToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The name of a folder line, when it is exactly hexadecimal pairs (in either case) of bytes
// without a zero byte; else nothing.
std::optional<Text> NameOfHex(const Text& hex) {
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int value = HexByteValue(hex[i], hex[i + 1]);
        if (value <= 0) return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return NameFromBytes(bytes);
}

// Makes or removes the folder as a change of its listing: listed afterwards, by its absolute path,
// when it is there. Nothing is done once a stop has taken the listing (the stop removes the
// folder).
template <class F>
void ChangeListedFolder(TStopListing& listing, const Text& folder, F change) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(ToPath(folder), ec).string();
    if (!listing.Begin()) return;
    try {
        change();
    } catch (...) {
        listing.End(nullptr);
        throw;
    }
    listing.End(IsFolder(folder) ? path.c_str() : nullptr);
}

} // namespace

std::vector<Text> StyleNames() {
    std::vector<Text> names{u"Windows"};
    for (const QString& key : QStyleFactory::keys()) {
        const Text name = FromQString(key);
        if (name != u"Windows") names.push_back(name);
    }
    return names;
}

TForm1::TForm1(TShellServices& shell, const Text& programFile, std::vector<Text> args)
    : shell_(shell), programFile_(programFile), args_(std::move(args)) {
    BuildControls();
    Guarded([&] { FormCreate(); });
}

TForm1::~TForm1() {
    if (JWS) FreeDocuments();
}

template <class F>
void TForm1::Guarded(F handler) {
    ++busy_;
    try {
        handler();
    } catch (const std::exception& e) {
        shell_.ShowMessage(this, FromQString(QString::fromUtf8(e.what())));
    } catch (...) {
        shell_.ShowMessage(this, u"Unexpected error");
    }
    --busy_;
    if (busy_ == 0 && closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void TForm1::CloseOnRequest() {
    if (busy_ == 0) {
        close();
        return;
    }
    closeRequested_ = true;
    // The handler that opened a dialog goes on as if the user had cancelled it.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

void TForm1::CloseWithoutDisplay() {
    // The settings first: once the stop's removal has begun, no write puts its file in place.
    SaveDatFile(settingsFile_);
    ChangeListedFolder(workFolder_, TempFolder, [] { RemoveFolder(TempFolder); });
    // The converting threads may be writing results: their temporary files go, and what they
    // write from now on is never put in place.
    const TStopSignalsHeld held;
    RemoveListedOnStop();
}

// ---- the controls

void TForm1::BuildControls() {
    setWindowTitle(QStringLiteral("Tarnuk Ver.1.10"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(GothicFont(13));
    resize(kClientWidth, kClientHeight);
    setAcceptDrops(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window is never smaller than what its controls need, whether restored or resized.
    outer->setSizeConstraint(QLayout::SetMinimumSize);

    GroupBoxFold = new QGroupBox(Q(u"保存先(&F)"), this);
    GroupBoxFold->setFixedHeight(113);
    const struct {
        const char16_t* text;
        int x, y, w, h;
    } radios[5] = {{u"デスクトップ", 3, 19, 113, 31},
                   {u"マイドキュメント", 138, 19, 142, 31},
                   {u"元ファイルのフォルダ", 292, 19, 169, 31},
                   {u"指定フォルダ", 3, 50, 113, 31},
                   {u"毎回指定", 3, 80, 89, 31}};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(Q(radios[i].text), GroupBoxFold);
        b->setGeometry(radios[i].x, radios[i].y, radios[i].w, radios[i].h);
        connect(b, &QRadioButton::clicked, this,
                [this] { Guarded([&] { RadioButtonFl1Click(); }); });
        RadioButtonFl[static_cast<size_t>(i)] = b;
    }
    EditFl1 = new QLineEdit(GroupBoxFold);
    EditFl1->setGeometry(118, 53, 288, 26);
    EditFl1->setEnabled(false);
    EditFl1->setAcceptDrops(false); // file drops go to the window
    ButtonFl1 = new QPushButton(Q(u"参照"), GroupBoxFold);
    ButtonFl1->setGeometry(412, 54, 47, 26);
    ButtonFl1->setFont(GothicFont(12));
    ButtonFl1->setEnabled(false);
    connect(ButtonFl1, &QPushButton::clicked, this, [this] { Guarded([&] { ButtonFl1Click(); }); });
    LabelPreFolder = new QLabel(GroupBoxFold);
    LabelPreFolder->setGeometry(115, 90, 340, LabelPreFolder->sizeHint().height());
    // The group box places its controls itself: it is as wide as they reach, with the margin on
    // the right that they keep on the left.
    const QRect placed = GroupBoxFold->childrenRect();
    GroupBoxFold->setMinimumWidth(placed.right() + 1 + placed.left());
    outer->addWidget(GroupBoxFold);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    Label2 = new QLabel(Q(u"エクスプローラ等からドラッグ＆ドロップするか、または、"), Panel1);
    Label3 = new QLabel(Q(u"ここをクリックして変換するファイルを選択して下さい。"), Panel1);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->installEventFilter(this);
    panelLayout->addWidget(Label2);
    panelLayout->addWidget(Label3, 1);
    outer->addWidget(Panel1);

    Label1 = new QLabel(this);
    Label1->setVisible(false);
    Label1->setEnabled(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setTabPosition(QTabWidget::South);
    TabSheet1 = new QWidget;
    auto* scroll = new QScrollArea(TabSheet1);
    auto* settings = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settings);
    auto* styleRow = new QHBoxLayout;
    Label7 = new QLabel(Q(u"画面スタイル："), settings);
    ComboBoxSc1 = new QComboBox(settings);
    ComboBoxSc1->setEditable(false);
    Label8 = new QLabel(Q(u"※次回起動時に有効"), settings);
    styleRow->addWidget(Label7);
    styleRow->addWidget(ComboBoxSc1);
    styleRow->addWidget(Label8);
    styleRow->addStretch(1);
    settingsLayout->addLayout(styleRow);
    Label4 = new QLabel(Q(u"※変換対象は JWS/JWK のみ"), settings);
    Label5 = new QLabel(Q(u"※JWKファイルを指定すると JWSファイルに変換します。"), settings);
    settingsLayout->addWidget(Label4);
    settingsLayout->addWidget(Label5);
    settingsLayout->addStretch(1);
    scroll->setWidget(settings);
    scroll->setWidgetResizable(true);
    auto* sheet1Layout = new QVBoxLayout(TabSheet1);
    sheet1Layout->setContentsMargins(0, 0, 0, 0);
    sheet1Layout->addWidget(scroll);
    connect(ComboBoxSc1, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { Guarded([&] { ComboBoxSc1Select(index); }); });

    TabSheet2 = new QWidget;
    auto* sheet2Layout = new QVBoxLayout(TabSheet2);
    sheet2Layout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(TabSheet2);
    ListBox1->setFont(GothicFont(12));
    // A long line (a result's path in a deep folder) is shown whole, never cut: the list scrolls
    // sideways, pixel by pixel, as far as its widest line. One size for every line would be the
    // size of one of them, so each line keeps its own (see Log).
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setUniformItemSizes(false);
    ListBox1->setAcceptDrops(false);
    sheet2Layout->addWidget(ListBox1);
    PageControl1->addTab(TabSheet1, Q(u"設定(&S)"));
    PageControl1->addTab(TabSheet2, Q(u"ログ(&L)"));
    PageControl1->setCurrentIndex(0);
    outer->addWidget(PageControl1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(
        Q(u"※保存先フォルダに同じ名前のファイルが存在する場合は名前に枝番が付きます"));
    outer->addWidget(StatusBar1);
}

void TForm1::SelectDestination(int index) {
    RadioButtonFl[static_cast<size_t>(index)]->setChecked(true); // the group deselects the others
    RadioButtonFl1Click();
}

void TForm1::RadioButtonFl1Click() {
    EditFl1->setEnabled(false);
    ButtonFl1->setEnabled(false);
    if (RadioButtonFl[3]->isChecked()) {
        EditFl1->setEnabled(true);
        ButtonFl1->setEnabled(true);
    }
}

void TForm1::ButtonFl1Click() {
    Text folder;
    if (shell_.BrowseForFolder(this, kBrowseCaption, browseStart1_, folder))
        SetFixedFolder(SystemWithTrailingDelim(ExactName(folder)));
}

namespace {

// A control that shows a name (a line edit, a label) shows it as a user reads it, and the exact
// name is kept beside it: that is the control's name while it shows it, else what it shows
// (typed in its place).
template <class W>
Text NameIn(const W* control, const Text& kept) {
    const Text shown = FromQString(control->text());
    return shown == ShownName(kept) ? kept : shown;
}

template <class W>
void ShowName(W* control, Text& kept, const Text& name) {
    kept = name;
    control->setText(ToQString(ShownName(name)));
}

} // namespace

Text TForm1::FixedFolder() const {
    const Text name = NameIn(EditFl1, fixedFolder_);
    if (name == fixedFolder_) return name;
    // Typed or pasted as the window shows it: a folder whose name is not UTF-8 is found again
    // part by part, as a dialog's name is. A text that finds no folder so stays as typed.
    const Text exact = ExactName(name);
    return IsFolder(exact) ? exact : name;
}

void TForm1::SetFixedFolder(const Text& folder) {
    ShowName(EditFl1, fixedFolder_, folder);
}

Text TForm1::PreFolder() const {
    return NameIn(LabelPreFolder, preFolder_);
}

void TForm1::SetPreFolder(const Text& folder) {
    ShowName(LabelPreFolder, preFolder_, folder);
}

void TForm1::ComboBoxSc1Select(int index) {
    if (index >= 0) gstyle = FromQString(ComboBoxSc1->itemText(index));
}

// ---- life cycle

void TForm1::FormCreate() {
    AppFolder = SystemFolderOf(programFile_);
    DatFileName = SystemReplaceExt(programFile_, u".dat");
    // Beside the program, or the user's own where the program's folder may not be written.
    const TSettingsPlaces places = SettingsPlacesFor(programFile_);
    settingsFile_ = places.save;
    TempFolder = places.workFolder;
    ChangeListedFolder(workFolder_, TempFolder, [] { MakeFolder(TempFolder); });
    OpenDatFile(places.read);

    auto startFolder = [](const Text& folder) {
        return !folder.empty() && IsFolder(folder) ? folder : AppFolder;
    };
    browseStart1_ = startFolder(FixedFolder());
    browseStart2_ = startFolder(PreFolder());

    ComboBoxSc1->clear();
    const std::vector<Text> styles = StyleNames();
    for (const Text& s : styles)
        ComboBoxSc1->addItem(ToQString(s));
    if (std::find(styles.begin(), styles.end(), gstyle) == styles.end()) gstyle = u"Windows";
    if (!QApplication::setStyle(ToQString(gstyle))) gstyle = u"Windows";
    ComboBoxSc1->setCurrentIndex(ComboBoxSc1->findText(ToQString(gstyle)));

    layout()->activate(); // the minimum size under the style now in use
    setGeometry(ClientRectOnScreen(Fm1x, Fm1y, Fm1w, Fm1h));
}

QRect TForm1::ClientRectOnScreen(int32_t left, int32_t top, int32_t width, int32_t height) const {
    const QSize minimum = minimumSize() + QSize(kFrameWidth, kFrameHeight);
    int w = std::max(width, minimum.width());
    int h = std::max(height, minimum.height());
    int x = left;
    int y = top;
    QScreen* screen = QGuiApplication::screenAt(QRect(x, y, w, h).center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The whole window, its nominal frame included, lies on the screen's free area; a screen
        // smaller than the window's minimum size gets it at its top left corner.
        const QRect area = screen->availableGeometry();
        w = std::max(std::min(w, area.width()), minimum.width());
        h = std::max(std::min(h, area.height()), minimum.height());
        x = std::max(std::min(x, area.x() + area.width() - w), area.x());
        y = std::max(std::min(y, area.y() + area.height() - h), area.y());
    }
    return QRect(x + kFrameLeft, y + kFrameTop, w - kFrameWidth, h - kFrameHeight);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    Guarded([&] { FormShow(); });
}

void TForm1::FormShow() {
    InitDocuments();
    FListN = 0;
    FList.clear();
    for (const Text& a : args_)
        PickupFile(a);
    // The batch runs once the window is on the screen.
    if (FListN > 0) QTimer::singleShot(0, this, [this] { Guarded([&] { RunProc(); }); });
}

void TForm1::InitDocuments() {
    InitJwcDefaults();
    InitJwwDefaults();
    JWS = std::make_unique<TJwsData>();
    JWK = std::make_unique<TJwkData>();
    JWT = std::make_unique<TJwTrans>();
    SetStartValues();
    JWS->BindImageFolder = TempFolder;
    JWS->BindImageExp = false;
    JWS->BindImageExr = false;
}

void TForm1::FreeDocuments() {
    TextVarList.clear();
    TextVarCount = 0;
    JWK->DataFree();
    JWS->DataFree();
    JWT.reset();
    JWK.reset();
    JWS.reset();
}

void TForm1::closeEvent(QCloseEvent* event) {
    Guarded([&] { FormClose(); });
    QWidget::closeEvent(event);
}

void TForm1::FormClose() {
    if (JWS) FreeDocuments();
    ChangeListedFolder(workFolder_, TempFolder, [] { RemoveFolder(TempFolder); });
    FList.clear();
    FListN = 0;
    SaveDatFile(settingsFile_);
}

// ---- the settings file

void TForm1::OpenDatFile(const Text& fn, const TReadHook& hook) {
    Fm1x = 50;
    Fm1y = 50;
    Fm1w = 480;
    Fm1h = 480;
    SelectDestination(0);
    SetFixedFolder(Text());
    Label1->clear();
    SetPreFolder(AppFolder);
    Fidx = 1;
    gstyle = u"Windows";
    unreadableDat_.clear();
    // A reading fails when the file changes while it is read: another copy of the program that
    // saves its settings then (a new file renamed over the name) takes the name from the file
    // being read. Read again, the file is that copy's. A file that keeps failing (it changes at
    // every reading, its reads fail, it may not be read) gives the defaults, and is kept: the
    // user's settings may still be in it.
    Bytes bytes;
    for (int reading = 1;; ++reading) {
        if (!FileThere(fn)) return;
        if (ReadFileBytes(fn, bytes, hook)) break;
        if (reading == kSettingsReadings) {
            unreadableDat_ = fn;
            return;
        }
        std::this_thread::sleep_for(kSettingsPause);
    }

    // Lines end with CR LF (a lone CR or LF ends one too); missing lines read as empty.
    std::vector<Text> lines;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size() && lines.size() < 14; ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (i == bytes.size() && start == i) break;
        lines.push_back(AnsiBytesToText(std::span<const uint8_t>(bytes.data() + start, i - start)));
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.resize(14);
    // Every line that is missing, empty or not a usable value gives its setting's default, as a
    // missing file does.
    const auto number = [&](size_t line, int32_t fallback) {
        int32_t value = 0;
        return TryTextToInt(lines[line], value) ? value : fallback;
    };
    // A place is held within the range the window can take; the screen then moves it onto itself.
    Fm1x = std::clamp(number(0, 50), -kCoordinateLimit, kCoordinateLimit);
    Fm1y = std::clamp(number(1, 50), -kCoordinateLimit, kCoordinateLimit);
    // A size below the window's minimum gives the minimum; one of zero or less is no size at all.
    const auto size = [&](size_t line) {
        const int32_t value = number(line, 480);
        return value > 0 ? std::min(value, kCoordinateLimit) : 480;
    };
    Fm1w = size(2);
    Fm1h = size(3);
    // Exactly one destination: the first line that selects one (the batch, too, goes by the first
    // selected button); none keeps the default.
    for (int i = 0; i < 5; ++i) {
        if (TextToBool(lines[static_cast<size_t>(4 + i)])) {
            SelectDestination(i);
            break;
        }
    }
    // A folder line is usable when it is exactly the hexadecimal form of a name's bytes.
    const auto folder = [&](size_t line, const Text& fallback) {
        return NameOfHex(lines[line]).value_or(fallback);
    };
    SetFixedFolder(folder(9, Text()));
    Label1->setText(ToQString(folder(10, Text())));
    SetPreFolder(folder(11, AppFolder));
    const int32_t filter = number(12, 1);
    Fidx = filter >= 1 && filter <= kFilterCount ? filter : 1;
    gstyle = lines[13]; // an empty or unknown name becomes "Windows" once the styles are listed
}

void TForm1::SaveDatFile(const Text& fn) {
    if (!unreadableDat_.empty() && fn == unreadableDat_) return;
    // The client rectangle, as the outer rectangle of the nominal frame (see kFrameLeft).
    QRect client = normalGeometry();
    if (client.isEmpty()) client = geometry();
    const std::vector<Text> lines = {
        IntToText(client.x() - kFrameLeft),
        IntToText(client.y() - kFrameTop),
        IntToText(client.width() + kFrameWidth),
        IntToText(client.height() + kFrameHeight),
        BoolToText(RadioButtonFl[0]->isChecked()),
        BoolToText(RadioButtonFl[1]->isChecked()),
        BoolToText(RadioButtonFl[2]->isChecked()),
        BoolToText(RadioButtonFl[3]->isChecked()),
        BoolToText(RadioButtonFl[4]->isChecked()),
        NameToHex(FixedFolder()),
        NameToHex(FromQString(Label1->text())),
        NameToHex(PreFolder()),
        IntToText(Fidx),
        gstyle,
    };
    Bytes bytes;
    for (const Text& line : lines) {
        const Bytes b = TextToAnsiBytes(line);
        bytes.insert(bytes.end(), b.begin(), b.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    // The user's own configuration folder may not be there yet.
    const Text folder = SystemFolderOf(fn);
    if (!folder.empty() && !IsFolder(folder)) MakeFolder(folder);
    // Written beside and renamed over the old file: a failed save keeps the settings there were,
    // and a settings file that the user made read-only is left as it is. A link at the name (the
    // file kept elsewhere, out of a folder a rebuild empties) stays: the file it leads to is
    // written, made when it is missing and its folder is there.
    WriteFileReplacing(fn, bytes, AtLink::Follow);
}

// ---- intake

void TForm1::PickupFile(const Text& fn) {
    if (fn.empty()) return;
    Text ext;
    try {
        ext = SystemLowerExtOf(fn);
    } catch (const EFileError&) {
        return;
    }
    if (ext != u".jwk" && ext != u".jws") return;
    if (!FileThere(fn)) return;
    FList.push_back(fn);
    ++FListN;
}

void TForm1::DropFiles(const std::vector<Text>& names) {
    FListN = 0;
    FList.clear();
    for (const Text& n : names)
        PickupFile(n);
    if (FListN > 0) RunProc();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    // The URI list's own bytes: through QUrl a name that is not UTF-8 would come back decoded.
    const QByteArray list = event->mimeData()->data(QStringLiteral("text/uri-list"));
    const std::vector<Text> names = LocalFilesOfUriList(std::string_view(list.data(), list.size()));
    event->acceptProposedAction();
    Guarded([&] { DropFiles(names); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([&] { Label3Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Label3Click() {
    TOpenFileRequest request;
    request.title = u"変換元ファイルを指定";
    request.folder = FromQString(Label1->text());
    request.fileName = u"\u3000";
    request.filter =
        QStringLiteral("Jw_cad 図形ファイル (*.jws *.jwk);;Jw_cad 図形ファイル(win) (*.jws);;"
                       "Jw_cad 図形ファイル(dos) (*.jwk);;全てのファイル(*.*) (*)");
    request.filterIndex = Fidx;
    std::vector<Text> files;
    int32_t index = Fidx;
    if (!shell_.OpenFiles(this, request, files, index) || files.empty()) return;
    for (Text& f : files)
        f = ExactName(f);
    Label1->setText(ToQString(SystemFolderOf(files.front())));
    Fidx = index;
    FListN = 0;
    FList.clear();
    for (const Text& f : files)
        PickupFile(f);
    if (FListN > 0) RunProc();
}

// ---- the batch

void TForm1::Log(const Text& line) {
    ListBox1->addItem(QString());
    SetLog(ListBox1->count() - 1, line);
}

void TForm1::SetLog(int row, const Text& line) {
    ListBox1->item(row)->setText(ToQString(line));
    // The line's size is measured once and kept on it: the list lays itself out again at each
    // poll of a batch, and measuring every line of a long log each time (as it does for lines
    // that keep no size) takes about a hundred times as long.
    QStyleOptionViewItem option;
    option.initFrom(ListBox1);
    option.font = ListBox1->font();
    option.fontMetrics = ListBox1->fontMetrics();
    option.widget = ListBox1;
    ListBox1->item(row)->setSizeHint(
        ListBox1->itemDelegate()->sizeHint(option, ListBox1->model()->index(row, 0)));
}

std::vector<Text> TForm1::LogLines() const {
    std::vector<Text> lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines.push_back(FromQString(ListBox1->item(i)->text()));
    return lines;
}

void TForm1::RunProc() {
    if (FListN == 0) return;
    // An empty or blank folder text names no folder (never the root folder).
    const auto folderIn = [](const Text& text) {
        return StripBlanks(text).empty() ? Text() : SystemWithTrailingDelim(text);
    };
    Text dest;
    bool nextToSource = false;
    bool makeDest = false;
    bool askEachTime = false;
    if (RadioButtonFl[0]->isChecked()) {
        dest = folderIn(shell_.DesktopFolder());
        makeDest = true;
    } else if (RadioButtonFl[1]->isChecked()) {
        dest = folderIn(shell_.DocumentsFolder());
        makeDest = true;
    } else if (RadioButtonFl[2]->isChecked()) {
        nextToSource = true;
    } else if (RadioButtonFl[3]->isChecked()) {
        dest = folderIn(FixedFolder());
        if (!dest.empty() && !IsFolder(dest)) {
            shell_.ShowMessage(this, u"指定したフォルダが見つかりません。\r\n" + ShownName(dest));
            return;
        }
    } else {
        askEachTime = true;
    }
    // A choice that gives no folder asks for one, as 毎回指定 does.
    if (!nextToSource && dest.empty()) {
        Text folder;
        if (!shell_.BrowseForFolder(this, kBrowseCaption, browseStart2_, folder) ||
            StripBlanks(folder).empty()) {
            // Cancelling 毎回指定 does nothing at all; for the other choices the log says why
            // nothing was converted.
            if (!askEachTime) {
                ListBox1->clear();
                Log(u"保存先フォルダが指定されていないため、変換しませんでした。");
                PageControl1->setCurrentIndex(1);
            }
            return;
        }
        SetPreFolder(SystemWithTrailingDelim(ExactName(folder)));
        dest = PreFolder();
        makeDest = false;
    }

    SaveDatFile(settingsFile_);
    ListBox1->clear();
    // A desktop or documents folder that is not there yet (a fresh account) is made before the
    // first file goes into it.
    if (makeDest && !IsFolder(dest)) MakeFolder(dest);

    shell_.BatchStarted();
    ++busy_;
    struct TBatchEnd {
        TShellServices& shell;
        int& busy;
        ~TBatchEnd() {
            --busy;
            shell.BatchEnded();
        }
    } batchEnd{shell_, busy_};
    // The names taken in the folders results go to: each folder is read once a batch, and a
    // name taken there in another case of its letters is taken. Several files are converted at
    // once, each thread with documents of its own; the log gives each file's lines together once
    // it is done, in the list's order. Names are shown as a user reads them; the files keep their
    // names' bytes. Without a free name nothing is written: nothing is ever overwritten, also not
    // a file that another program puts at the name while this one is written (the result then
    // takes the next free name, which the arrow line gives).
    const std::vector<Text> sources(
        FList.begin(), FList.begin() + std::min<size_t>(static_cast<size_t>(FListN), FList.size()));
    const Text* stopLine = nullptr;
    static const Text kEscapeLine = u"[ESC]を押しましたので中断します。";
    static const Text kCloseLine = u"終了の指示がありましたので中断します。";
    TBatchReports reports;
    reports.stop = [&] {
        if (shell_.EscapeDown()) {
            stopLine = &kEscapeLine;
        } else if (closeRequested_) {
            // The escape poll lets a close request through (a signal to end the program).
            stopLine = &kCloseLine;
        }
        return stopLine != nullptr;
    };
    reports.done = [&](size_t index, const TBatchFileResult& done) {
        Log(ShownName(sources[index]));
        Log(u"→ " + ShownName(done.placed.empty() ? done.named : done.placed));
        Log(u"\u3000…… " + Text(done.converted ? kConverted : kFailed));
        // The result is in place, but its temporary name stayed beside it as a second name.
        if (!done.strayName.empty())
            Log(u"\u3000（一時ファイル " + ShownName(done.strayName) +
                u" を削除できませんでした。変換結果と同じファイルです）");
    };
    const Text tempFolder = TempFolder;
    const TBatchSummary batch = ConvertBatch(
        sources, nextToSource ? Text() : dest, [&tempFolder] { return SymbolFileRoad(tempFolder); },
        reports, TBatchRun::Parallel);
    if (stopLine != nullptr) Log(*stopLine);
    // Each result's bytes are on the disk when it has its name; the names are, once their folders
    // are synced at the batch's end.
    for (const Text& folder : batch.unsynced)
        Log(u"フォルダ " + ShownName(folder) + u" の変更をディスクに書き込めませんでした。");
    PageControl1->setCurrentIndex(1);
}

Text TForm1::RunProc1(const Text& src, const Text& dst, const TPlacement& placement) {
    return ConvertSymbolFile(*JWS, *JWK, *JWT, src, dst, TRoadPath::Streamed, placement)
               ? kConverted
               : kFailed;
}

void TForm1::DataTransJWS() {
    SetCurveAttribute(*JWS);
}

} // namespace tarnuk
