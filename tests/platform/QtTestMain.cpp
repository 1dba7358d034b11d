// GoogleTest under a QGuiApplication, so that tests can spin the Qt event
// loop (D-Bus replies) and reach QDesktopServices.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "PrivateXServer.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<nachtwerk::testing::PrivateXServer> xServer;
#ifdef NACHTWERK_TEST_ON_X_SERVER
    // The desktop services (xdg-open) exist only on a real display's platform.
    if (!::testing::GTEST_FLAG(list_tests)) {
        xServer = std::make_unique<nachtwerk::testing::PrivateXServer>();
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
    // Also when ctest lists the tests at build time, without a display.
    if (!xServer) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
