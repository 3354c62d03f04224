/*
 * Runs the GoogleTest tests inside one QApplication that needs no display.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnuk::SetUpRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnuk"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
