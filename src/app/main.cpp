#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CloseSignals.h"
#include "app/DisplayLoss.h"
#include "app/Form1.h"
#include "app/ProgramIcon.h"
#include "app/ShellServices.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"
#include "platform/NameBytes.h"
#include "platform/RuntimeFolder.h"

int main(int argc, char** argv) {
    tarnuk::KeepHeapRoom();
    tarnuk::SetUpRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnuk"));
    // The window carries the program's icon, and the desktop finds its entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tarnuk::kApplicationId));
    QApplication::setWindowIcon(tarnuk::ProgramIcon());
    tarnuk::InstallQtTranslations(app);
    tarnuk::TQtShell shell;
    // The names as the system gave them, byte for byte (QApplication has taken out the arguments
    // that were its own): a name that is not UTF-8 names its file only so.
    std::vector<tarnuk::Text> files;
    for (int i = 1; i < argc; ++i)
        files.push_back(tarnuk::NameFromBytes(argv[i]));
    // The stop signals are caught before the window makes the work folder and reads the settings
    // file (which can take long): a signal meanwhile closes the window once it is made.
    tarnuk::TForm1* window = nullptr;
    const tarnuk::TCloseSignals closeSignals([&window] {
        if (window) window->CloseOnRequest();
    });
    tarnuk::Text program = tarnuk::ProgramFile();
    if (program.empty()) program = tarnuk::FromQString(QApplication::applicationFilePath());
    tarnuk::TForm1 form(shell, program, std::move(files));
    window = &form;
    if (closeSignals.Stopped()) {
        form.CloseOnRequest();
        return 0;
    }
    // On X11 a broken display connection ends the program (exit code 1): before it does, the
    // settings are saved and the work folder goes, as a close would, and so do the temporary
    // files of the results being written. The program then ends at once with that code: the
    // destructors that exit would run might pull the shared tables from under the converting
    // threads of a batch, which are still at work.
    const tarnuk::TDisplayLoss displayLoss([&form] {
        form.CloseWithoutDisplay();
        std::fflush(nullptr);
        std::_Exit(1);
    });
    form.show();
    return QApplication::exec();
}
