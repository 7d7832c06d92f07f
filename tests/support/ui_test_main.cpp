// Runs the window tests inside a QApplication.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    // Window tests never need a display, and test discovery at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
