/*
 * Reports the primary screen's geometry in Qt's device-independent pixels, or a value-initialized
 * ScreenSize when there is no screen.
 */
#include "QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace nachtwerk {

ScreenSize QtScreen::primaryScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return ScreenSize{};
    const QSize size = screen->geometry().size();
    return ScreenSize{size.width(), size.height()};
}

}  // namespace nachtwerk
