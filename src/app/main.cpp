#include <QApplication>

#include <vector>

#include "app/CloseSignals.h"
#include "app/Form1.h"
#include "app/ShellServices.h"
#include "platform/RuntimeFolder.h"

int main(int argc, char** argv) {
    tarnuk::SetUpRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnuk"));
    tarnuk::InstallQtTranslations(app);
    tarnuk::TQtShell shell;
    std::vector<tarnuk::Text> files;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        files.push_back(tarnuk::FromQString(args[i]));
    tarnuk::TForm1 form(shell, tarnuk::FromQString(QApplication::applicationFilePath()),
                        std::move(files));
    const tarnuk::TCloseSignals closeSignals([&form] { form.CloseOnRequest(); });
    form.show();
    return QApplication::exec();
}
