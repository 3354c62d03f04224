#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"

// The leak check's tracking of dynamic thread-local storage crashes it at exit once a library
// loaded at run time has such storage (Qt's JPEG plugin and libjpeg, in the JPEG picture test,
// when Qt has a runtime folder). Without that tracking the leak check has fewer roots: it can
// report more leaks, never fewer. ASAN_OPTIONS can still set it.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnuk::SetUpRuntimeFolder();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
