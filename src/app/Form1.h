#pragma once

// The program's one window: destination choice, file intake (drop, dialog, command line), the
// screen style, the log and the settings file; and the batch that converts the files taken.

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/StopRemoval.h"
#include "platform/Text.h"

class QButtonGroup;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace tarnuk {

class TJwkData;
class TJwsData;
class TJwTrans;
class TShellServices;

// Result texts of one file.
inline constexpr const char16_t* kConverted = u"変換完了";
inline constexpr const char16_t* kFailed = u"変換失敗";

class TForm1 : public QWidget {
public:
    // programFile: the running program's path; its folder holds the settings file and the work
    // folder. args: the files named on the command line.
    TForm1(TShellServices& shell, const Text& programFile, std::vector<Text> args);
    ~TForm1() override;

    std::unique_ptr<TJwsData> JWS;
    std::unique_ptr<TJwkData> JWK;
    std::unique_ptr<TJwTrans> JWT;

    // Intake and the batch.
    void DropFiles(const std::vector<Text>& names);
    void PickupFile(const Text& fn);
    void RunProc();
    // Converts src into dst, put in place as `placement` says.
    Text RunProc1(const Text& src, const Text& dst, const TPlacement& placement = {});
    void DataTransJWS();

    // Reads the settings file; `hook` is passed to each reading of it (a test changes the file
    // there). A file that is there but cannot be read gives the defaults, and from then on
    // SaveDatFile leaves that file as it is.
    void OpenDatFile(const Text& fn, const TReadHook& hook = {});
    void SaveDatFile(const Text& fn);

    // Closes the window as its close button does. While a handler runs (a batch, a dialog) the
    // close waits for it: an open dialog is cancelled, a batch stops before its next file.
    void CloseOnRequest();
    // What the close does that needs no display, for a program about to end without one (its
    // display connection broke): the settings are saved, the work folder goes, and so do the
    // temporary files of the results being written, as at a stop signal (RemoveListedOnStop):
    // from then on no write puts a file in place. The window and a batch that runs are left as
    // they are; the program is to end at once after it.
    void CloseWithoutDisplay();

    // The handlers of the controls, callable as a click would.
    void Label3Click();
    void ButtonFl1Click();
    void RadioButtonFl1Click();
    void ComboBoxSc1Select(int index);

    // The controls, under their names.
    QGroupBox* GroupBoxFold = nullptr;
    std::array<QRadioButton*, 5> RadioButtonFl{}; // RadioButtonFl1 .. RadioButtonFl5
    QLineEdit* EditFl1 = nullptr;
    QPushButton* ButtonFl1 = nullptr;
    QLabel* LabelPreFolder = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBoxSc1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The fixed destination folder (EditFl1) and the folder last chosen for 毎回指定
    // (LabelPreFolder), by their exact names: the controls show them as a user reads them
    // (ShownName). A text typed into EditFl1 that names no folder is matched back, part by part,
    // to the one entry shown so (ExactName); one that matches none, or two, stays as typed.
    Text FixedFolder() const;
    void SetFixedFolder(const Text& folder);
    Text PreFolder() const;
    void SetPreFolder(const Text& folder);

    const std::vector<Text>& Files() const { return FList; }
    int32_t FilterIndex() const { return Fidx; }
    const Text& StyleName() const { return gstyle; }
    std::vector<Text> LogLines() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormCreate();
    void FormShow();
    void FormClose();
    void InitDocuments();
    void FreeDocuments();
    void SelectDestination(int index);
    // The client rectangle for the outer rectangle read from the settings file, within the
    // window's minimum size and the free area of the screen it lands on.
    QRect ClientRectOnScreen(int32_t left, int32_t top, int32_t width, int32_t height) const;
    void Log(const Text& line);
    // Gives the log's line `row` the text.
    void SetLog(int row, const Text& line);
    // Runs a handler; an exception that reaches it is shown and the window goes on.
    template <class F>
    void Guarded(F handler);

    TShellServices& shell_;
    Text programFile_;
    std::vector<Text> args_;
    bool shown_ = false;

    Text gstyle;
    int32_t Fm1x = 0, Fm1y = 0, Fm1w = 0, Fm1h = 0;
    int32_t FListN = 0;
    std::vector<Text> FList;
    int32_t Fidx = 1;
    Text browseStart1_, browseStart2_;
    Text fixedFolder_, preFolder_;
    // Where the settings are saved (SettingsPlacesFor).
    Text settingsFile_;
    // The settings file that was there but could not be read: the defaults in the window are not
    // the user's settings, so they are never saved over it.
    Text unreadableDat_;
    // Handlers (and batches) running, nested; a close asked for meanwhile waits for them.
    int busy_ = 0;
    bool closeRequested_ = false;
    // The work folder, listed for a stop (a second stop signal removes it) while it is there.
    TStopListing workFolder_{true};
};

// The style names the window offers: "Windows" first, then the others Qt provides.
std::vector<Text> StyleNames();

} // namespace tarnuk
