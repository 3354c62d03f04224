// Saves a rectangle of the X11 screen as a PNG picture, for scripts/pictures:
//   screenshot X Y WIDTH HEIGHT OUTPUT.png
// It runs on the display in DISPLAY (Xvfb there), as a Qt program on the xcb platform.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT OUTPUT.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1;
    const QPixmap shot = screen->grabWindow(0, std::atoi(argv[1]), std::atoi(argv[2]),
                                            std::atoi(argv[3]), std::atoi(argv[4]));
    return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[5]), "PNG") ? 0 : 1;
}
