#pragma once

// What the window needs of the desktop beyond its own widgets: the shell's folders, the escape
// key's state, the file and folder dialogs and the message box. The program uses the Qt
// implementation; tests put fakes in its place.

#include <QObject>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Text.h"

class QCoreApplication;
class QTranslator;
class QWidget;

namespace tarnuk {

struct TOpenFileRequest {
    Text title;
    Text folder;   // where the dialog starts
    Text fileName; // what the name box shows
    QString filter;
    int32_t filterIndex = 1; // 1-based
};

class TShellServices {
public:
    virtual ~TShellServices() = default;

    // The user's desktop and documents folders; empty when the platform names none.
    virtual Text DesktopFolder() = 0;
    virtual Text DocumentsFolder() = 0;

    // True while the escape key is held down, as last seen.
    virtual bool EscapeDown() = 0;
    // A batch runs between these two calls: all other input is held off meanwhile.
    virtual void BatchStarted() = 0;
    virtual void BatchEnded() = 0;

    // The folder dialog; true with the chosen folder when the user accepts. The dialogs give names
    // as they show them: one that is not UTF-8 comes back decoded (ExactName finds its file).
    virtual bool BrowseForFolder(QWidget* parent, const Text& caption, const Text& start,
                                 Text& folder) = 0;
    // The open-file dialog; true with the chosen files and the filter index in use on acceptance.
    virtual bool OpenFiles(QWidget* parent, const TOpenFileRequest& request,
                           std::vector<Text>& files, int32_t& filterIndex) = 0;
    virtual void ShowMessage(QWidget* parent, const Text& text) = 0;
};

// The shell of a real desktop session: QStandardPaths, QFileDialog, QMessageBox and an
// application-wide event filter that watches the escape key.
class TQtShell : public QObject, public TShellServices {
public:
    TQtShell();
    ~TQtShell() override;

    Text DesktopFolder() override;
    Text DocumentsFolder() override;
    bool EscapeDown() override;
    void BatchStarted() override;
    void BatchEnded() override;
    bool BrowseForFolder(QWidget* parent, const Text& caption, const Text& start,
                         Text& folder) override;
    bool OpenFiles(QWidget* parent, const TOpenFileRequest& request, std::vector<Text>& files,
                   int32_t& filterIndex) override;
    void ShowMessage(QWidget* parent, const Text& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escapeDown_ = false;
    bool batchRunning_ = false;
};

// Installs Qt's own Japanese translations, so that the standard dialogs' buttons and labels are
// Japanese like the window's texts. The translator belongs to the application; nullptr when the
// translation file is not there.
QTranslator* InstallQtTranslations(QCoreApplication& app);

QString ToQString(const Text& text);
Text FromQString(const QString& text);

// The local files of a drop's URI list (text/uri-list: one URI a line, lines that begin with "#"
// are comments), each percent-decoded to its exact bytes, in the list's order. Only file URIs of
// this host give names ("file:///path", "file://localhost/path", "file:/path"); the others are
// left out.
std::vector<Text> LocalFilesOfUriList(std::string_view list);

// The exact name of a file or folder whose name came back decoded (a dialog, Qt's standard
// paths): Qt shows each byte of a name that is not UTF-8 as U+FFFD, and the name it gives then
// names nothing. Each part of an absolute `shown` that names nothing is matched with the one
// entry of its folder that shows as that part (as Qt shows it, or as ShownName does); when none
// does, or more than one, the parts before it keep the bytes they were matched with and the rest
// stays as `shown` gives it. A name that is there is given back as it is.
Text ExactName(const Text& shown);

// Where Qt's dialogs start for a starting folder: the folder itself when Qt can show it (a folder
// whose whole name is UTF-8), else its nearest parent folder that Qt can show. Qt's listing
// passes over names that are not UTF-8, and its dialogs start in the working directory or the
// last folder they visited when given a folder they cannot reach. An empty folder stays empty.
Text DialogStartFolder(const Text& folder);

} // namespace tarnuk
