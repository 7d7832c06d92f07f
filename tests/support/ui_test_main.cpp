// Runs the window tests inside a QApplication.
#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char* argv[]) {
    // As in the program: an office killed in the middle of a call makes the call fail.
    std::signal(SIGPIPE, SIG_IGN);
    // Window tests never need a display, and test discovery at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
