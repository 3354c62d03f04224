#include "app/ShellServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>

namespace tarnuk {

QString ToQString(const Text& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Text FromQString(const QString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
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
Text UserFolder(const char* variable, QStandardPaths::StandardLocation location) {
    const QString given = qEnvironmentVariable(variable);
    if (!given.isEmpty() && QDir::isAbsolutePath(given)) return FromQString(QDir::cleanPath(given));
    return FromQString(QStandardPaths::writableLocation(location));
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
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, ToQString(caption), ToQString(start));
    if (chosen.isEmpty()) return false;
    folder = FromQString(chosen);
    return true;
}

bool TQtShell::OpenFiles(QWidget* parent, const TOpenFileRequest& request, std::vector<Text>& files,
                         int32_t& filterIndex) {
    QFileDialog dialog(parent, ToQString(request.title), ToQString(request.folder));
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
    for (const QString& f : dialog.selectedFiles())
        files.push_back(FromQString(f));
    filterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex < 1) filterIndex = 1;
    return true;
}

void TQtShell::ShowMessage(QWidget* parent, const Text& text) {
    QMessageBox::information(parent, QApplication::applicationName(), ToQString(text));
}

} // namespace tarnuk
