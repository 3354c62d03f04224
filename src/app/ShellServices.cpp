#include "app/ShellServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Files.h"
#include "core/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {

QString ToQString(const Text& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Text FromQString(const QString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

namespace {

// The bytes of a URI's percent-encoded part; false for a "%" without two hexadecimal digits.
bool PercentDecoded(std::string_view part, std::string& bytes) {
    bytes.clear();
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            bytes.push_back(part[i]);
            continue;
        }
        if (part.size() - i < 3) return false;
        const int value = HexByteValue(part[i + 1], part[i + 2]);
        if (value < 0) return false;
        bytes.push_back(static_cast<char>(value));
        i += 2;
    }
    return true;
}

// A name that is there, whatever it is (a dangling link too).
bool NameIsThere(const Text& name) {
    std::filesystem::path path;
    std::error_code ec;
    return ToExactPath(name, path) &&
           std::filesystem::symlink_status(path, ec).type() !=
               std::filesystem::file_type::not_found &&
           !ec;
}

} // namespace

std::vector<Text> LocalFilesOfUriList(std::string_view list) {
    std::vector<Text> names;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view uri = list.substr(start, end - start);
        start = end + 1;
        if (uri.empty() || uri.front() == '#') continue;
        // The scheme's letters in any case. The path begins after the authority ("file:///path",
        // "file://localhost/path") or, without one, right after the scheme ("file:/path").
        constexpr std::string_view kScheme = "file:";
        if (uri.size() < kScheme.size()) continue;
        bool fileScheme = true;
        for (size_t i = 0; i < kScheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) fileScheme = false;
        if (!fileScheme) continue;
        uri.remove_prefix(kScheme.size());
        if (uri.starts_with("//")) {
            uri.remove_prefix(2);
            const size_t slash = uri.find('/');
            if (slash == std::string_view::npos) continue;
            const std::string_view host = uri.substr(0, slash);
            if (!host.empty() && host != "localhost") continue;
            uri.remove_prefix(slash);
        } else if (!uri.starts_with('/')) {
            continue;
        }
        std::string path = std::string(uri);
        // A query or fragment is no part of a file's name (a "#" or "?" in a name is encoded).
        path = path.substr(0, path.find_first_of("?#"));
        std::string bytes;
        if (!PercentDecoded(path, bytes) || bytes.find('\0') != std::string::npos) continue;
        names.push_back(NameFromBytes(bytes));
    }
    return names;
}

namespace {

// A dialog's URL keeps the bytes of a name that is not UTF-8 when the dialog gave them (a desktop
// portal does); Qt's own dialog gives the name decoded.
Text NameOfUrl(const QUrl& url) {
    const std::vector<Text> names = LocalFilesOfUriList(url.toEncoded().toStdString());
    return names.size() == 1 ? names.front() : FromQString(url.toLocalFile());
}

} // namespace

Text ExactName(const Text& shown) {
    if (shown.empty() || shown.front() != u'/' || NameIsThere(shown)) return shown;
    Text exact = u"/";
    size_t start = 1;
    while (start < shown.size()) {
        size_t end = shown.find(u'/', start);
        if (end == Text::npos) end = shown.size();
        const Text part = shown.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (!NameIsThere(exact + part)) {
            // The parts resolved so far keep their bytes; from a part that matches no entry on
            // (one not made yet, such as a desktop folder to be made inside the home folder) the
            // rest stays as given.
            const Text rest = shown.substr(end - part.size());
            std::vector<Text> entries;
            if (!FolderEntries(exact, entries)) return exact + rest;
            const Text* match = nullptr;
            for (const Text& entry : entries) {
                std::string bytes;
                if (!NameToBytes(entry, bytes)) continue;
                const Text byQt = FromQString(QFile::decodeName(QByteArray::fromStdString(bytes)));
                if (byQt != part && ShownName(entry) != part) continue;
                // Two show the same: neither is guessed.
                if (match != nullptr) return exact + rest;
                match = &entry;
            }
            if (match == nullptr) return exact + rest;
            exact += *match;
        } else {
            exact += part;
        }
        if (end < shown.size()) exact += u'/';
    }
    return exact;
}

Text DialogStartFolder(const Text& folder) {
    if (folder.empty()) return folder;
    Text start = folder;
    // "/" is always there and always shown.
    while (start != u"/" && !(IsUtf8Name(start) && IsFolder(start))) {
        const Text parent = SystemFolderOf(
            start.size() > 1 && start.back() == u'/' ? start.substr(0, start.size() - 1) : start);
        if (parent.empty() || parent == start) return u"/";
        start = parent;
    }
    return start;
}

QTranslator* InstallQtTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

TQtShell::TQtShell() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TQtShell::~TQtShell() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

namespace {

// A user folder: the environment variable's absolute path first, as users who set
// XDG_DESKTOP_DIR or XDG_DOCUMENTS_DIR expect; else what Qt finds (the entry in user-dirs.dirs,
// else the folder's default under the home folder).
// The variable is taken as bytes, so that a folder whose name is not UTF-8 keeps it; Qt's
// folder comes decoded and is found again by ExactName.
Text UserFolder(const char* variable, QStandardPaths::StandardLocation location) {
    const char* raw = std::getenv(variable);
    const QString given = ToQString(NameFromBytes(raw != nullptr ? raw : ""));
    if (!given.isEmpty() && QDir::isAbsolutePath(given)) return FromQString(QDir::cleanPath(given));
    return ExactName(FromQString(QStandardPaths::writableLocation(location)));
}

} // namespace

Text TQtShell::DesktopFolder() {
    return UserFolder("XDG_DESKTOP_DIR", QStandardPaths::DesktopLocation);
}

Text TQtShell::DocumentsFolder() {
    return UserFolder("XDG_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation);
}

bool TQtShell::EscapeDown() {
    // Let the key events that arrived meanwhile reach the filter; everything else is held off.
    QCoreApplication::processEvents();
    return escapeDown_;
}

void TQtShell::BatchStarted() {
    batchRunning_ = true;
}

void TQtShell::BatchEnded() {
    batchRunning_ = false;
}

bool TQtShell::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            escapeDown_ = event->type() == QEvent::KeyPress;
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        escapeDown_ = false;
        break;
    default:
        break;
    }
    if (!batchRunning_) return QObject::eventFilter(watched, event);
    // While a batch runs the window takes no input, as if it were busy.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool TQtShell::BrowseForFolder(QWidget* parent, const Text& caption, const Text& start,
                               Text& folder) {
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(
        parent, ToQString(caption), QUrl::fromLocalFile(ToQString(DialogStartFolder(start))),
        QFileDialog::ShowDirsOnly, {QStringLiteral("file")});
    if (chosen.isEmpty()) return false;
    folder = NameOfUrl(chosen);
    return !folder.empty();
}

bool TQtShell::OpenFiles(QWidget* parent, const TOpenFileRequest& request, std::vector<Text>& files,
                         int32_t& filterIndex) {
    QFileDialog dialog(parent, ToQString(request.title),
                       ToQString(DialogStartFolder(request.folder)));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    const int32_t index =
        request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    dialog.selectNameFilter(filters.value(index - 1));
    dialog.selectFile(ToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted) return false;
    files.clear();
    for (const QUrl& url : dialog.selectedUrls())
        files.push_back(NameOfUrl(url));
    filterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex < 1) filterIndex = 1;
    return true;
}

void TQtShell::ShowMessage(QWidget* parent, const Text& text) {
    QMessageBox::information(parent, QApplication::applicationName(), ToQString(text));
}

} // namespace tarnuk
