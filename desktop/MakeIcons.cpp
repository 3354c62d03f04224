// Writes Tarnuk's icon (app/ProgramIcon.h) into the folder given: as SVG (tarnuk.svg) and as PNG
// at the sizes of the hicolor theme (tarnuk-N.png):
//
//   tarnuk_icons FOLDER

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnuk_icons FOLDER\n");
        return 2;
    }
    // QPainter on an image needs the GUI application, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    std::ofstream svg(folder + "/tarnuk.svg", std::ios::binary);
    svg << tarnuk::ProgramIconSvg();
    if (!svg.flush()) {
        std::fprintf(stderr, "tarnuk_icons: cannot write %s/tarnuk.svg\n", folder.c_str());
        return 1;
    }
    for (const int size : tarnuk::ProgramIconSizes()) {
        const QString name =
            QString::fromStdString(folder) + QStringLiteral("/tarnuk-%1.png").arg(size);
        if (!tarnuk::ProgramIconImage(size).save(name, "PNG")) {
            std::fprintf(stderr, "tarnuk_icons: cannot write %s\n", name.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
