// Writes Tarnuk's icon (app/ProgramIcon.h) into the folder given, named by the application ID: as
// SVG (org.tarnuk.Tarnuk.svg) and as PNG at the sizes of the hicolor theme
// (org.tarnuk.Tarnuk-N.png):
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
    const std::string base = std::string(argv[1]) + "/" + tarnuk::kApplicationId;
    std::ofstream svg(base + ".svg", std::ios::binary);
    svg << tarnuk::ProgramIconSvg();
    if (!svg.flush()) {
        std::fprintf(stderr, "tarnuk_icons: cannot write %s.svg\n", base.c_str());
        return 1;
    }
    for (const int size : tarnuk::ProgramIconSizes()) {
        const QString name = QString::fromStdString(base) + QStringLiteral("-%1.png").arg(size);
        if (!tarnuk::ProgramIconImage(size).save(name, "PNG")) {
            std::fprintf(stderr, "tarnuk_icons: cannot write %s\n", name.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
